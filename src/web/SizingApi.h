#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace kesu::web {

// Cases one request may size: a hundred lines of a spreadsheet at a time,
// each costing about as much as a new session's sizing page.
inline constexpr std::size_t kMaxApiCases = 100;

// An answer of the JSON sizing interface.
struct TApiAnswer {
  int Status = 200;
  std::string ContentType = "application/json";
  std::string Body;
};

// POST /api/v1/size. The body is one sizing case (a JSON object) or
// {"cases": [...]}. Each case is sized as a new user would size it on the
// sizing page (the same page, its handlers and its checks; nothing is kept
// afterwards), and answered with what the page shows: the settings it used,
// named as the page names them, the unrounded calculated Cv or flow, the
// flow warning and the rows of the results. A case the page would not size
// as asked (a name it does not list, a setting it would not take, an entry
// it refuses or corrects) is answered with an RFC 9457 problem naming the
// field, never with results of other inputs. One case: the result, or the
// problem with its status. A list: 200 with {"results": [...]}, each entry
// {"result": ...} or {"problem": ...}; a malformed request as a whole is a
// problem.
TApiAnswer SizeByApi(std::string_view body, const std::filesystem::path& filesFolder);

// One case (the text of a JSON object), answered as an entry of a list's
// answer: {"result": ...} or {"problem": ...}, as one line of JSON text.
// `pointer` is where the case stands in its request, for the problem's field.
struct TCaseAnswer {
  bool Sized = false;
  std::string Entry;
};
TCaseAnswer SizeCase(std::string_view caseJson, const std::filesystem::path& filesFolder,
                     std::string_view pointer = {});

}  // namespace kesu::web
