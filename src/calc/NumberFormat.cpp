#include "calc/NumberFormat.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "calc/TextLists.h"

namespace kesu {
namespace {

// Significant digits that fixed(n) keeps.
constexpr int kFixedPrecision = 8;

// general() switches to exponent notation below 10^-4, that is when the
// decimal exponent (digits before the point, negative for leading zeros after
// it) falls below this.
constexpr int kGeneralMinExponent = -3;

// 767 significant digits represent every double exactly, so rounding below
// works on the true binary value and never on an already rounded text.
constexpr int kExactDigits = 767;

// A value as decimal digits: value = 0.digits x 10^exponent. No digits means 0.
struct Decimal {
  bool negative = false;
  std::string digits;
  int exponent = 0;
  bool IsZero() const { return digits.empty(); }
};

// Rounds |value| half away from zero to at most maxSignificant digits and at
// most maxDecimals digits after the decimal point.
Decimal RoundDecimal(double value, int maxSignificant, int maxDecimals) {
  Decimal d;
  d.negative = std::signbit(value);
  if (value == 0.0) return d;
  std::array<char, kExactDigits + 16> buf{};
  const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), std::fabs(value),
                                 std::chars_format::scientific, kExactDigits - 1);
  const std::string_view text(buf.data(), static_cast<std::size_t>(res.ptr - buf.data()));
  const auto e = text.find('e');
  std::string all;
  all.reserve(kExactDigits);
  all += text[0];
  all.append(text.substr(2, e - 2));
  int exp10 = 0;
  std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(), exp10);
  d.exponent = exp10 + 1;

  const long keepLong = std::min<long>(maxSignificant, static_cast<long>(d.exponent) + maxDecimals);
  if (keepLong < 0) return Decimal{d.negative, {}, 0};
  const auto keep = static_cast<std::size_t>(keepLong);
  const bool roundUp = keep < all.size() && all[keep] >= '5';
  d.digits = all.substr(0, keep);
  if (roundUp) {
    std::size_t i = d.digits.size();
    while (i > 0 && d.digits[i - 1] == '9') d.digits[--i] = '0';
    if (i == 0) {
      d.digits.insert(d.digits.begin(), '1');
      d.exponent += 1;
    } else {
      d.digits[i - 1] = static_cast<char>(d.digits[i - 1] + 1);
    }
  }
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  if (d.digits.empty()) return Decimal{d.negative, {}, 0};
  return d;
}

// Digit i of the decimal (0 = first significant), '0' past the end.
char DigitAt(const Decimal& d, long i) {
  return i >= 0 && i < static_cast<long>(d.digits.size()) ? d.digits[static_cast<std::size_t>(i)]
                                                          : '0';
}

std::string NonFiniteText(double value) {
  if (std::isnan(value)) return "NAN";
  return value < 0 ? "-INF" : "INF";
}

std::string ExponentText(const Decimal& d) {
  std::string out;
  if (d.negative) out += '-';
  out += d.digits[0];
  if (d.digits.size() > 1) {
    out += '.';
    out.append(d.digits, 1);
  }
  out += 'E';
  out += std::to_string(d.exponent - 1);
  return out;
}

// Plain notation of d with exactly `decimals` decimals (padding with zeros).
std::string PlainText(const Decimal& d, int decimals) {
  std::string out;
  if (d.negative && !d.IsZero()) out += '-';
  if (d.exponent <= 0 || d.IsZero()) {
    out += '0';
  } else {
    for (long i = 0; i < d.exponent; ++i) out += DigitAt(d, i);
  }
  if (decimals > 0) {
    out += '.';
    for (long i = 0; i < decimals; ++i) out += d.IsZero() ? '0' : DigitAt(d, d.exponent + i);
  }
  return out;
}

}  // namespace

std::string FormatFixed(double value, int decimals) {
  if (!std::isfinite(value)) return NonFiniteText(value);
  decimals = std::max(decimals, 0);
  const Decimal d = RoundDecimal(value, kFixedPrecision, decimals);
  if (d.exponent > kFixedPrecision) return FormatGeneral(value, kFixedPrecision);
  return PlainText(d, decimals);
}

std::string FormatGeneral(double value, int precision) {
  if (!std::isfinite(value)) return NonFiniteText(value);
  const Decimal d = RoundDecimal(value, precision, std::numeric_limits<int>::max() / 2);
  if (d.IsZero()) return "0";
  if (d.exponent > precision || d.exponent < kGeneralMinExponent) return ExponentText(d);
  const long decimals = std::max<long>(0, static_cast<long>(d.digits.size()) - d.exponent);
  return PlainText(d, static_cast<int>(decimals));
}

std::string FormatPattern(double value, std::string_view pattern) {
  if (!std::isfinite(value)) return NonFiniteText(value);
  // Pass 1: the layout of the placeholders.
  int intPlaces = 0;      // placeholders before the decimal point
  int intZeroFrom = -1;   // index (from the left) of the first '0' before the point
  int fracPlaces = 0;     // placeholders after the decimal point
  int fracMandatory = 0;  // places up to and including the last '0' after the point
  bool seenPoint = false;
  for (char c : pattern) {
    if (c == '.') {
      seenPoint = true;
    } else if (c == '#' || c == '0') {
      if (!seenPoint) {
        if (c == '0' && intZeroFrom < 0) intZeroFrom = intPlaces;
        ++intPlaces;
      } else {
        ++fracPlaces;
        if (c == '0') fracMandatory = fracPlaces;
      }
    }
  }
  const Decimal d = RoundDecimal(value, std::numeric_limits<int>::max() / 2, fracPlaces);
  const int minIntDigits = intZeroFrom < 0 ? 0 : intPlaces - intZeroFrom;
  const int intDigits = std::max(d.IsZero() ? 0 : d.exponent, minIntDigits);
  int fracShown = fracPlaces;
  while (fracShown > fracMandatory && DigitAt(d, d.exponent + fracShown - 1) == '0') --fracShown;

  // Pass 2: emit, copying literals where they stand.
  std::string out;
  if (d.negative && !d.IsZero()) out += '-';
  int intSeen = 0;
  int fracSeen = 0;
  bool pointDone = false;
  for (char c : pattern) {
    if (c == '.') {
      if (!pointDone) {
        pointDone = true;
        if (fracShown > 0) out += '.';
      }
    } else if (c == '#' || c == '0') {
      if (!pointDone) {
        // Place value of this placeholder, counted from the decimal point.
        const int place = intPlaces - 1 - intSeen;
        if (intSeen == 0) {
          // The first placeholder takes every digit the pattern has no room for.
          for (int p = intDigits - 1; p > place; --p) out += DigitAt(d, d.exponent - 1 - p);
        }
        if (place < intDigits) out += DigitAt(d, d.exponent - 1 - place);
        ++intSeen;
      } else {
        if (fracSeen < fracShown) out += DigitAt(d, d.exponent + fracSeen);
        ++fracSeen;
      }
    } else {
      out += c;
    }
  }
  return out;
}

int DisplayDecimals(double value) {
  constexpr double kZeroStandIn = 0.0000001;
  // Past this many decimals a fixed-point text says nothing a double holds.
  constexpr int kMostDecimals = 15;
  double v = std::fabs(value);
  if (!std::isfinite(v) || v > 100.0) return 1;  // a non-finite value is written in words
  if (v == 0.0) v = kZeroStandIn;
  if (v > 1.0) return 2;
  return std::min(kMostDecimals, 1 - static_cast<int>(std::floor(std::log10(v))));
}

std::string_view BoolText(bool value) {
  return value ? kTrueText : kFalseText;
}

std::optional<bool> ParseBool(std::string_view text) {
  if (EqualsIgnoreCase(text, "true")) return true;
  if (EqualsIgnoreCase(text, "false")) return false;
  const auto number = ParseNumber(text);
  if (!number) return std::nullopt;
  return *number != 0.0;
}

std::optional<double> ParseNumber(std::string_view text) {
  const auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  // Validate the shape first: from_chars alone would accept "inf", "nan" and
  // stop silently at the first character it does not know.
  std::size_t i = 0;
  const auto digitsFrom = [&](std::size_t from) {
    std::size_t j = from;
    while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) ++j;
    return j;
  };
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  const std::size_t mantissaStart = i;
  i = digitsFrom(i);
  std::size_t digitCount = i - mantissaStart;
  if (i < text.size() && text[i] == '.') {
    const std::size_t fracStart = ++i;
    i = digitsFrom(i);
    digitCount += i - fracStart;
  }
  if (digitCount == 0) return std::nullopt;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    const std::size_t expStart = i;
    i = digitsFrom(i);
    if (i == expStart) return std::nullopt;
  }
  if (i != text.size()) return std::nullopt;

  const std::string_view body = text.substr(mantissaStart);
  double value = 0.0;
  const auto res = std::from_chars(body.data(), body.data() + body.size(), value);
  if (res.ec != std::errc() || res.ptr != body.data() + body.size()) return std::nullopt;
  return negative ? -value : value;
}

std::string NotAFloatMessage(std::string_view text) {
  std::string out = "'";
  out.append(text);
  out += "' is not a valid floating point value";
  return out;
}

}  // namespace kesu
