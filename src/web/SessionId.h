#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kesu::web {

// Characters of the random part of a session identifier (ceil(128 / 6)).
inline constexpr std::size_t kSessionIdRandomChars = 22;

// A new session identifier: 128 random bits from the operating system's
// cryptographic source, as 22 characters of URL-safe base64. With an
// instance tag the identifier is "{tag}-{22 characters}", so that a reverse
// proxy can send every request of the session to the instance that holds it
// by looking at the URL alone.
std::string NewSessionId(std::string_view instanceTag = {});

// Whether text has the form of a session identifier, with or without an
// instance tag.
bool LooksLikeSessionId(std::string_view text);

// Whether text may serve as an instance tag: 1 to kMaxInstanceTagChars
// lower-case letters and digits (no "-", which ends the tag in a URL).
inline constexpr std::size_t kMaxInstanceTagChars = 16;
bool IsInstanceTag(std::string_view text);

}  // namespace kesu::web
