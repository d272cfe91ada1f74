#pragma once

#include <string>
#include <string_view>

namespace kesu::web {

// A new session identifier: 128 random bits from the operating system's
// cryptographic source, as 22 characters of URL-safe base64.
std::string NewSessionId();

// Whether text has the form of a session identifier.
bool LooksLikeSessionId(std::string_view text);

}  // namespace kesu::web
