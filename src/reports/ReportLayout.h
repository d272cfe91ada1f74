#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// The drawing context of cairo (cairo.h), named here so that a page can carry
// code that draws into it without every user of the layout seeing cairo.
extern "C" {
typedef struct _cairo cairo_t;  // NOLINT(bugprone-reserved-identifier,modernize-use-using)
}

namespace kesu::reports {

// Any failure of the report engine: a missing or malformed layout file, a
// component or parameter the page does not have, a font that does not
// resolve, a picture or output file that cannot be read or written. The
// message is written for a person and names what failed.
class TReportError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The layout file installed in the files folder. Its format, in brief:
//   {"reports": {"Report1": {"page": {
//      "width": 612, "height": 792, "orientation": "portrait",   (points)
//      "parameters": ["Extra"],      (optional; fields declare theirs)
//      "components": [
//        {"type": "text", "name": "Subtitle", "left": 36, "top": 110,
//         "width": 540, "height": 16, "font": {"name": "Arial", "size": 12,
//         "bold": true}, "align": "center", "text": "default", "visible": true},
//        {"type": "field", "name": "P1Field", "parameter": "P1", ...},
//        {"type": "caption", "text": "Inlet Pressure:", ...},
//        {"type": "picture", "name": "PendleLH", "file": "CalderLH.png", ...},
//        {"type": "line", ..., "lineWidth": 1}, {"type": "frame", ...},
//        {"type": "drawing", "name": "LineChart", ...}]}}}}
// The page of report R is "R.Page1". Unknown members are errors, so a
// misspelt key never passes unnoticed.
inline constexpr std::string_view kReportLayoutFileName = "reports.json";

enum class TAlignment { Left, Center, Right };

enum class TComponentKind {
  Text,     // named text: the code sets its text, visibility and font
  Field,    // text that shows the value of a named report parameter
  Caption,  // static text of the layout
  Picture,  // a picture file of the files folder
  Line,     // from (Left, Top) to (Left + Width, Top + Height)
  Frame,    // the outline of the rectangle
  Drawing,  // a named rectangle whose content the code draws (letterheads, the chart)
};

// Draws the content of a drawing component into the rectangle (points, from
// the top left corner of the page) of a cairo context: a PDF page keeps it as
// vectors. Throws TReportError when it cannot draw.
using TDrawing =
    std::function<void(cairo_t* cr, double left, double top, double width, double height)>;

struct TFont {
  std::string Name = "Arial";
  double Size = 10;  // points
  bool Bold = false;
};

// One element of a page. Positions and sizes are in points from the top left
// corner of the page. Text, field and picture components carry a name unique
// on their page; captions, lines and frames may be unnamed.
struct TComponent {
  TComponentKind Kind = TComponentKind::Text;
  std::string Name;
  double Left = 0, Top = 0, Width = 0, Height = 0;
  TFont Font;
  TAlignment Alignment = TAlignment::Left;
  std::string Text;       // text and caption: the text shown
  std::string Parameter;  // field: the parameter whose value is shown
  std::string File;       // picture: file name inside the files folder
  double LineWidth = 1;   // line and frame, points
  bool Visible = true;
  TDrawing Draw;  // drawing: what the code draws into the rectangle
};

// A page of a report definition, filled for one report. Every report starts
// from a fresh copy of the page as stored (TReportProject::NewPage), so
// nothing one report sets reaches the next.
class TReportPage {
 public:
  TReportPage() = default;
  TReportPage(std::string fullName, double width, double height, std::vector<TComponent> components,
              std::vector<std::string> parameters);

  const std::string& FullName() const { return fullName_; }  // "Report1.Page1"
  double Width() const { return width_; }                    // points
  double Height() const { return height_; }
  const std::vector<TComponent>& Components() const { return components_; }

  // The named component, or nullptr when the page has none of that name.
  TComponent* FindComponent(std::string_view name);
  const TComponent* FindComponent(std::string_view name) const;

  // These throw TReportError naming the page when the component does not
  // exist or is of a kind the operation does not apply to: a report that
  // names a component its page lacks is a fault of the layout file.
  void SetText(std::string_view textComponent, std::string_view text);  // "" clears it
  void SetVisible(std::string_view component, bool visible);
  void SetFont(std::string_view textComponent, std::string_view fontName, double size);
  // The content of a drawing component; a drawing left without one cannot be
  // laid out.
  void SetDrawing(std::string_view drawingComponent, TDrawing draw);

  // Named report parameters, shown by the fields bound to them. Only the
  // parameters the page declares (or binds to a field) can be set; an unset
  // parameter reads as the empty text.
  void SetParam(std::string_view name, std::string_view value);
  std::string Param(std::string_view name) const;
  bool HasParam(std::string_view name) const;

 private:
  TComponent& Require(std::string_view name, std::string_view operation);

  std::string fullName_;
  double width_ = 612, height_ = 792;
  std::vector<TComponent> components_;
  std::map<std::string, std::string, std::less<>> params_;
};

// The report definitions of a layout file, each with its one page.
class TReportProject {
 public:
  // Reads a layout file. Throws TReportError when the file is missing,
  // unreadable, not JSON or not a valid layout.
  static TReportProject Load(const std::filesystem::path& file);
  // The same for layout text already in memory; `source` names it in errors.
  static TReportProject Parse(std::string_view jsonText, std::string_view source);

  bool HasDefinition(std::string_view name) const;
  std::vector<std::string> DefinitionNames() const;
  // A fresh copy of the definition's page as stored. Throws TReportError
  // when there is no such definition.
  TReportPage NewPage(std::string_view definition) const;

 private:
  std::map<std::string, TReportPage, std::less<>> pages_;
};

}  // namespace kesu::reports
