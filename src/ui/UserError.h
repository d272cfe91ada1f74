#pragma once

#include <stdexcept>

namespace kesu::ui {

// A mistake the user made and can put right: a number that does not parse, a
// key code that is not a number, a file or cookie that cannot be read. Its
// text is written for the user and is shown as it is. Every other exception
// that escapes a page is a fault of the program: the user sees only a short
// generic message and the details go to the server's standard error.
class TUserError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace kesu::ui
