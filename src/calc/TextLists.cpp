#include "calc/TextLists.h"

#include <algorithm>
#include <cassert>
#include <cctype>

namespace kesu {

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

std::string_view UpToFirstBlank(std::string_view text) {
  const auto blank = text.find(' ');
  return blank == std::string_view::npos ? text : text.substr(0, blank + 1);
}

void RemoveDuplicates(std::vector<std::string>& list) {
  std::vector<std::string> kept;
  kept.reserve(list.size());
  for (auto& text : list) {
    const bool seen =
        std::ranges::any_of(kept, [&](const std::string& k) { return EqualsIgnoreCase(k, text); });
    if (!seen) kept.push_back(std::move(text));
  }
  list = std::move(kept);
}

void SplitString(std::vector<std::string>& out, std::string_view text, std::string_view separator) {
  assert(!separator.empty());
  out.clear();
  std::string rest(text);
  rest += separator;
  std::string_view remainder = rest;
  while (!remainder.empty()) {
    const auto at = remainder.find(separator);
    out.emplace_back(remainder.substr(0, at));
    remainder.remove_prefix(at + separator.size());
  }
}

}  // namespace kesu
