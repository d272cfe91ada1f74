#pragma once

#include <string_view>

// The brand web sites the pages link to, in one place. Only the paths the
// links add are fixed; the addresses themselves are neutral examples.
namespace kesu::brand {

inline constexpr std::string_view kCalderSite = "https://calder.example.com";
inline constexpr std::string_view kPendleSite = "https://pendle.example.com";
inline constexpr std::string_view kQorSite = "https://qor.example.com";
inline constexpr std::string_view kVantorellSite = "https://vantorell.example.com";
inline constexpr std::string_view kMinisetSite = "https://miniset.example.com";
inline constexpr std::string_view kCleanspanSite = "https://cleanspan.example.com";

// New windows opened by links have scroll bars and can be resized; size and
// position are the browser's defaults.
inline constexpr std::string_view kLinkWindowOptions = "scrollbars=yes,resizable=yes";

}  // namespace kesu::brand
