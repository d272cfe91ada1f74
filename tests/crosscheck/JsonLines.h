#pragma once

#include <exception>
#include <iostream>
#include <string>

#include <nlohmann/json.hpp>

namespace kesu::test {

// Answers each JSON line of standard input with the JSON line `answer`
// makes of it, or {"problem": why} when the line cannot be answered; the
// answers keep the input's order, one per non-empty line.
template <typename Answer>
int AnswerJsonLines(Answer answer) {
  std::string line;
  while (std::getline(std::cin, line)) {
    if (line.empty()) continue;
    try {
      std::cout << answer(nlohmann::json::parse(line)).dump() << '\n';
    } catch (const std::exception& e) {
      std::cout << nlohmann::json{{"problem", e.what()}}.dump() << '\n';
    }
  }
  return 0;
}

}  // namespace kesu::test
