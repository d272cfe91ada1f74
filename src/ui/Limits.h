#pragma once

#include <cstddef>

// What one browser event may carry and what one answer may weigh, each with
// the reason for its value. A session keeps what its entries hold and sends
// it back with every answer that changes it, so these bound both.
// Text lengths count characters (Unicode code points), as a person does.
namespace kesu::ui::limits {

// An ordinary one-line entry (who prepared a sizing, a tag): a line of a
// report holds far fewer characters, so 256 cuts nothing anyone types.
inline constexpr std::size_t kMaxEntryChars = 256;

// A number as typed: sign, digits, decimal point and exponent of any real
// value fit in 30 characters; 64 leaves room for blanks and long decimals.
inline constexpr std::size_t kMaxNumberChars = 64;

// A name a user gives (a fluid, a saved case): a list entry and a report
// field show about 40 characters; 80 leaves room.
inline constexpr std::size_t kMaxNameChars = 80;

// A chosen file's name: the file systems in use allow 255 bytes.
inline constexpr std::size_t kMaxFileNameChars = 255;

// An event carries one value per input of the page: the sizing page has 53
// inputs and the data sheet 121. Twice the largest page leaves room for
// growth and stops a request naming thousands of values before any is
// looked up.
inline constexpr std::size_t kMaxEventValues = 256;

// Event parameters: a key event carries one ("Which"), its key code.
inline constexpr std::size_t kMaxEventParams = 8;
inline constexpr std::size_t kMaxParamChars = 64;

// The most one answer (an event's JSON or a whole page's HTML) may weigh.
// With the limits above, every entry full of characters that cost most to
// escape and the fluid lists at their caps, the sizing page renders in about
// 125 KB and its whole state is about 115 KB of JSON (a test in
// tests/persist keeps both under a quarter of this). An answer past 4 MiB
// means state grew where no limit holds it: it is not sent.
inline constexpr std::size_t kMaxAnswerBytes = std::size_t{4} * 1024 * 1024;

}  // namespace kesu::ui::limits
