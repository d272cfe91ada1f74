#pragma once

#include <optional>
#include <string>
#include <string_view>

// The one place where numbers become text and text becomes numbers. Every
// number shown on a page, in a report, a cookie or a file goes through here.
// The decimal separator is always the point. Rounding is half away from zero
// on the exact binary value (2.675 is stored as 2.67499999… and shows as
// "2.67" with two decimals; 99.995 is stored as 99.99500000000000455 and
// shows as "100.00").
namespace kesu {

// fixed(n): n decimals and at most 8 significant digits (digits beyond the
// eighth are zeros); a value with more than 8 integer digits is written in
// exponent notation as general(8) writes it.
std::string FormatFixed(double value, int decimals);

// general(p): plain notation with up to p significant digits and no trailing
// zeros, or exponent notation ("1.5E-7", "1E20") when the value has more than
// p integer digits or is below 0.0001.
std::string FormatGeneral(double value, int precision);

// general(8), as the results grid and reports use it.
inline std::string FormatGeneral8(double value) {
  return FormatGeneral(value, 8);
}

// general: up to 15 significant digits, the ordinary number-to-text conversion.
inline std::string FormatGeneral(double value) {
  return FormatGeneral(value, 15);
}

// Float pattern such as "##.00": '#' an optional digit (no leading zero below
// 1), '0' a mandatory digit, the first '.' the decimal point; further '.' are
// dropped and any other character is copied where it stands.
std::string FormatPattern(double value, std::string_view pattern);

// Decimals for showing a Cv or flow value: 1 above 100, 2 above 1 up to 100,
// otherwise 1 - floor(log10(value)), at most 15; 0 counts as 0.0000001 (8
// decimals). Negative values take the decimals of their magnitude; NaN and
// infinities take 1.
int DisplayDecimals(double value);

// Booleans in texts, cookies and files: "-1" for true, "0" for false.
inline constexpr const char* kTrueText = "-1";
inline constexpr const char* kFalseText = "0";
std::string_view BoolText(bool value);

// Reads a Boolean written as a number (0 false, anything else true) or as
// True/False in any letter case. Anything else gives no value.
std::optional<bool> ParseBool(std::string_view text);

// Reads a decimal number: optional blanks around it, an optional sign, digits
// with an optional decimal point and an optional exponent. Anything else
// (empty text, a comma, "inf", "nan", hexadecimal) gives no value.
std::optional<double> ParseNumber(std::string_view text);

// The conversion message shown when an entry is not a number.
std::string NotAFloatMessage(std::string_view text);

}  // namespace kesu
