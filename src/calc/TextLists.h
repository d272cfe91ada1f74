#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kesu {

// Keeps the first occurrence of each text, comparing without letter case;
// the order of first appearance is kept.
void RemoveDuplicates(std::vector<std::string>& list);

// Splits text at every occurrence of separator, keeping empty fields:
// "a;b" gives {"a", "b"}, "a;b;" gives {"a", "b", ""}, "" gives {""}.
// The separator must not be empty.
void SplitString(std::vector<std::string>& out, std::string_view text, std::string_view separator);

// The text up to and including its first blank, or the whole text when it
// has none: the number part of "8.00 in  Full Port" or "2.5 in".
std::string_view UpToFirstBlank(std::string_view text);

// Case-insensitive equality for ASCII letters, as the fluid lists compare names.
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

}  // namespace kesu
