#pragma once

#include <string>
#include <string_view>

namespace kesu::reports {

// The family that draws a font name of the layout: the layouts name Arial
// and Arial Narrow, which the server draws with the metric-compatible
// Liberation Sans and Liberation Sans Narrow. Other names stand for
// themselves.
std::string MappedFontFamily(std::string_view fontName);

// Checks with the system's font configuration that the mapped family of
// `fontName` is installed and is what a text in it will be drawn with.
// Throws TReportError otherwise: a report is never printed in a substitute
// family whose metrics would move every text. Results are remembered for the
// life of the process.
void RequireFont(std::string_view fontName, bool bold);

}  // namespace kesu::reports
