/*
 * Reads JSON layout files into report pages and hands each report its own copy of a page.
 * TReportProject::Load reads the file, and Parse hands the JSON to LayoutReader, which checks
 * every member, rejects unknown keys and builds one TReportPage per report name. NewPage copies a
 * stored page, whose setters all go through Require, which checks the component's existence and
 * kind before anything changes. A page's parameter names are fixed when it is built: the declared
 * list plus the parameter of every field. Only those can be set.
 */
#include "reports/ReportLayout.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <utility>

#include <nlohmann/json.hpp>

namespace kesu::reports {

using nlohmann::json;

namespace {

// Adds no escaping, so a name that holds a quote shows as it is.
std::string Quoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

// Reads one layout file; every error names the file and the place in it.
class LayoutReader {
 public:
  explicit LayoutReader(std::string_view source) : source_(source) {}

  std::map<std::string, TReportPage, std::less<>> Read(const json& root) {
    if (!root.is_object()) Fail("the file", "must be a JSON object");
    const auto reports = root.find("reports");
    // An empty "reports" object fails the same way as a missing one.
    if (reports == root.end() || !reports->is_object() || reports->empty()) {
      Fail("the file", "must hold a non-empty object \"reports\"");
    }
    std::map<std::string, TReportPage, std::less<>> pages;
    for (const auto& [name, definition] : reports->items()) {
      if (name.empty()) Fail("a report", "has an empty name");
      pages.emplace(name, ReadDefinition(name, definition));
    }
    return pages;
  }

 private:
  // Being noreturn lets the readers below go on after a Fail as if the value were valid, with no
  // return path.
  [[noreturn]] void Fail(const std::string& where, const std::string& what) const {
    throw TReportError("Report layout file " + source_ + ": " + where + " " + what);
  }

  // The pointer points into the json value and stays valid only while that value lives.
  static const json* Member(const json& object, std::string_view key) {
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
  }

  // The fallback applies only when the key is absent: "width": "12" still fails, even when a
  // fallback is given.
  double Number(const json& object, std::string_view key, const std::string& where,
                std::optional<double> fallback = std::nullopt) const {
    const json* value = Member(object, key);
    if (value == nullptr) {
      if (fallback) return *fallback;
      Fail(where, "lacks the number " + Quoted(key));
    }
    if (!value->is_number()) Fail(where, "has " + Quoted(key) + " that is not a number");
    return value->get<double>();
  }

  std::string Text(const json& object, std::string_view key, const std::string& where,
                   std::optional<std::string> fallback = std::nullopt) const {
    const json* value = Member(object, key);
    if (value == nullptr) {
      if (fallback) return *fallback;
      Fail(where, "lacks the text " + Quoted(key));
    }
    if (!value->is_string()) Fail(where, "has " + Quoted(key) + " that is not a text");
    return value->get<std::string>();
  }

  // An absent flag always takes the fallback, so no flag is ever required.
  bool Flag(const json& object, std::string_view key, const std::string& where,
            bool fallback) const {
    const json* value = Member(object, key);
    if (value == nullptr) return fallback;
    if (!value->is_boolean()) Fail(where, "has " + Quoted(key) + " that is not true or false");
    return value->get<bool>();
  }

  // Checks only that the present keys are allowed; the member readers check that required keys are
  // there.
  void OnlyKeys(const json& object, std::initializer_list<std::string_view> keys,
                const std::string& where) const {
    for (const auto& item : object.items()) {
      if (std::find(keys.begin(), keys.end(), item.key()) == keys.end()) {
        Fail(where, "has the unknown member " + Quoted(item.key()));
      }
    }
  }

  // The only member a definition may have is "page", whose page is named name + ".Page1".
  TReportPage ReadDefinition(const std::string& name, const json& definition) {
    const std::string where = "report " + Quoted(name);
    if (!definition.is_object()) Fail(where, "is not an object");
    OnlyKeys(definition, {"page"}, where);
    const json* page = Member(definition, "page");
    if (page == nullptr || !page->is_object()) Fail(where, "lacks its \"page\" object");
    const std::string fullName = name + ".Page1";
    const std::string pageWhere = "page " + Quoted(fullName);
    OnlyKeys(*page, {"width", "height", "orientation", "parameters", "components"}, pageWhere);
    const double width = Number(*page, "width", pageWhere);
    const double height = Number(*page, "height", pageWhere);
    // Checked before the orientation, which defaults to portrait: width 792 and height 612 with no
    // orientation fail as "wider than high".
    if (width <= 0 || height <= 0) Fail(pageWhere, "must have a positive width and height");
    const std::string orientation = Text(*page, "orientation", pageWhere, "portrait");
    if (orientation == "portrait") {
      // A square page passes either orientation.
      if (width > height) Fail(pageWhere, "is portrait but wider than high");
    } else if (orientation == "landscape") {
      if (width < height) Fail(pageWhere, "is landscape but higher than wide");
    } else {
      Fail(pageWhere, "has the orientation " + Quoted(orientation) +
                          " (\"portrait\" or \"landscape\" expected)");
    }

    // Declared names come first; a name given twice, here or by a field, becomes one entry in the
    // constructor's map.
    std::vector<std::string> parameters;
    if (const json* list = Member(*page, "parameters")) {
      if (!list->is_array()) Fail(pageWhere, "has \"parameters\" that is not a list");
      for (const auto& p : *list) {
        if (!p.is_string() || p.get<std::string>().empty()) {
          Fail(pageWhere, "has a parameter name that is not a non-empty text");
        }
        parameters.push_back(p.get<std::string>());
      }
    }

    std::vector<TComponent> components;
    std::set<std::string, std::less<>> names;
    if (const json* list = Member(*page, "components")) {
      if (!list->is_array()) Fail(pageWhere, "has \"components\" that is not a list");
      for (std::size_t i = 0; i < list->size(); ++i) {
        TComponent c = ReadComponent((*list)[i], pageWhere + " component " + std::to_string(i + 1));
        // Names are unique across all kinds on the page; unnamed components never collide.
        if (!c.Name.empty() && !names.insert(c.Name).second) {
          Fail(pageWhere, "has two components named " + Quoted(c.Name));
        }
        // The field's parameter joins the page's parameters even if undeclared, so SetParam
        // accepts it.
        if (c.Kind == TComponentKind::Field) parameters.push_back(c.Parameter);
        components.push_back(std::move(c));
      }
    }
    return TReportPage(fullName, width, height, std::move(components), std::move(parameters));
  }

  // The place is taken by value so that the component's name can be added to it for the rest of
  // its messages.
  TComponent ReadComponent(const json& item, std::string where) {
    if (!item.is_object()) Fail(where, "is not an object");
    TComponent c;
    c.Name = Text(item, "name", where, "");
    if (!c.Name.empty()) where += " (" + Quoted(c.Name) + ")";
    const std::string type = Text(item, "type", where);
    // Type names match exactly, with case: "Text" is an unknown type.
    static const std::pair<std::string_view, TComponentKind> kKinds[] = {
        {"text", TComponentKind::Text},       {"field", TComponentKind::Field},
        {"caption", TComponentKind::Caption}, {"picture", TComponentKind::Picture},
        {"line", TComponentKind::Line},       {"frame", TComponentKind::Frame},
        {"drawing", TComponentKind::Drawing},
    };
    const auto kind = std::find_if(std::begin(kKinds), std::end(kKinds),
                                   [&](const auto& k) { return k.first == type; });
    if (kind == std::end(kKinds)) Fail(where, "has the unknown type " + Quoted(type));
    c.Kind = kind->second;

    const bool textual = c.Kind == TComponentKind::Text || c.Kind == TComponentKind::Field ||
                         c.Kind == TComponentKind::Caption;
    switch (c.Kind) {
      case TComponentKind::Text:
        OnlyKeys(
            item,
            {"type", "name", "left", "top", "width", "height", "font", "align", "text", "visible"},
            where);
        break;
      case TComponentKind::Field:
        OnlyKeys(item,
                 {"type", "name", "left", "top", "width", "height", "font", "align", "parameter",
                  "visible"},
                 where);
        break;
      case TComponentKind::Caption:
        OnlyKeys(item, {"type", "name", "left", "top", "width", "height", "font", "align", "text"},
                 where);
        break;
      case TComponentKind::Picture:
        OnlyKeys(item, {"type", "name", "left", "top", "width", "height", "file", "visible"},
                 where);
        break;
      case TComponentKind::Drawing:
        OnlyKeys(item, {"type", "name", "left", "top", "width", "height", "visible"}, where);
        break;
      case TComponentKind::Line:
      case TComponentKind::Frame:
        OnlyKeys(item, {"type", "name", "left", "top", "width", "height", "lineWidth", "visible"},
                 where);
        break;
    }
    // Captions, lines and frames may stay unnamed.
    if ((c.Kind == TComponentKind::Text || c.Kind == TComponentKind::Field ||
         c.Kind == TComponentKind::Picture || c.Kind == TComponentKind::Drawing) &&
        c.Name.empty()) {
      Fail(where, "of type " + Quoted(type) + " needs a name");
    }

    c.Left = Number(item, "left", where);
    c.Top = Number(item, "top", where);
    c.Width = Number(item, "width", where);
    c.Height = Number(item, "height", where);
    // A line may have zero or negative width and height, since they give its end relative to
    // (Left, Top): left 10 and width -5 end at x = 5.
    if (c.Kind != TComponentKind::Line && (c.Width <= 0 || c.Height <= 0)) {
      Fail(where, "must have a positive width and height");
    }
    c.Visible = Flag(item, "visible", where, true);

    // Only these kinds allow "font" and "align" in OnlyKeys above; for the others these members
    // never get here.
    if (textual) {
      if (const json* font = Member(item, "font")) {
        if (!font->is_object()) Fail(where, "has \"font\" that is not an object");
        OnlyKeys(*font, {"name", "size", "bold"}, where + " font");
        // Absent members keep the TFont defaults (Arial, 10 points, not bold).
        c.Font.Name = Text(*font, "name", where + " font", c.Font.Name);
        c.Font.Size = Number(*font, "size", where + " font", c.Font.Size);
        c.Font.Bold = Flag(*font, "bold", where + " font", false);
      }
      // Fails only on an explicit empty name or a size of zero or less.
      if (c.Font.Name.empty() || c.Font.Size <= 0) {
        Fail(where, "needs a font name and a positive font size");
      }
      const std::string align = Text(item, "align", where, "left");
      if (align == "left") {
        c.Alignment = TAlignment::Left;
      } else if (align == "center") {
        c.Alignment = TAlignment::Center;
      } else if (align == "right") {
        c.Alignment = TAlignment::Right;
      } else {
        Fail(where, "has the alignment " + Quoted(align) + " (left, center or right expected)");
      }
    }
    if (c.Kind == TComponentKind::Text || c.Kind == TComponentKind::Caption) {
      // A missing text is the empty text.
      c.Text = Text(item, "text", where, "");
    }
    if (c.Kind == TComponentKind::Field) {
      c.Parameter = Text(item, "parameter", where);
      if (c.Parameter.empty()) Fail(where, "names no parameter");
    }
    if (c.Kind == TComponentKind::Picture) {
      c.File = Text(item, "file", where);
      const std::filesystem::path file(c.File);
      // The name must be a bare file name: "logo.png" passes, while "img/logo.png", "/logo.png",
      // "." and ".." fail.
      if (c.File.empty() || file.is_absolute() || file.has_parent_path() || c.File == "." ||
          c.File == "..") {
        Fail(where, "must name a file of the files folder, not " + Quoted(c.File));
      }
    }
    if (c.Kind == TComponentKind::Line || c.Kind == TComponentKind::Frame) {
      // A missing width is 1 point.
      c.LineWidth = Number(item, "lineWidth", where, 1.0);
      if (c.LineWidth <= 0) Fail(where, "must have a positive line width");
    }
    return c;
  }

  std::string source_;
};

}  // namespace

TReportPage::TReportPage(std::string fullName, double width, double height,
                         std::vector<TComponent> components, std::vector<std::string> parameters)
    : fullName_(std::move(fullName)),
      width_(width),
      height_(height),
      components_(std::move(components)) {
  // Every parameter starts as the empty text; emplace ignores a repeated name, so a parameter
  // declared and bound to a field stays one entry.
  for (auto& p : parameters) params_.emplace(std::move(p), std::string());
}

TComponent* TReportPage::FindComponent(std::string_view name) {
  // Unnamed captions, lines and frames can never be found, since the empty name returns nullptr at
  // once.
  if (name.empty()) return nullptr;
  const auto it = std::find_if(components_.begin(), components_.end(),
                               [&](const TComponent& c) { return c.Name == name; });
  return it == components_.end() ? nullptr : &*it;
}

const TComponent* TReportPage::FindComponent(std::string_view name) const {
  // Shares the search with the non-const overload, which only reads.
  return const_cast<TReportPage*>(this)->FindComponent(name);
}

// "visible" accepts any kind and "drawing" only a drawing; any other operation, as "text" or
// "font", needs a Text component, so SetText on a field or caption throws.
TComponent& TReportPage::Require(std::string_view name, std::string_view operation) {
  TComponent* c = FindComponent(name);
  if (c == nullptr) {
    throw TReportError("Report page " + fullName_ + " has no component named " + Quoted(name));
  }
  if (operation == "drawing") {
    if (c->Kind != TComponentKind::Drawing) {
      throw TReportError("Report page " + fullName_ + ": component " + Quoted(name) +
                         " is not a drawing component");
    }
  } else if (operation != "visible" && c->Kind != TComponentKind::Text) {
    throw TReportError("Report page " + fullName_ + ": component " + Quoted(name) +
                       " is not a text component");
  }
  return *c;
}

void TReportPage::SetText(std::string_view textComponent, std::string_view text) {
  Require(textComponent, "text").Text = std::string(text);
}

void TReportPage::SetVisible(std::string_view component, bool visible) {
  Require(component, "visible").Visible = visible;
}

void TReportPage::SetFont(std::string_view textComponent, std::string_view fontName, double size) {
  TComponent& c = Require(textComponent, "font");
  // !(size > 0) also rejects NaN, which size <= 0 would let through.
  if (fontName.empty() || !(size > 0)) {
    throw TReportError("Report page " + fullName_ + ": component " + Quoted(textComponent) +
                       " needs a font name and a positive font size");
  }
  c.Font.Name = std::string(fontName);
  c.Font.Size = size;
}

void TReportPage::SetDrawing(std::string_view drawingComponent, TDrawing draw) {
  Require(drawingComponent, "drawing").Draw = std::move(draw);
}

// Unlike Param, which reads an unknown name as the empty text, an unknown name throws here.
void TReportPage::SetParam(std::string_view name, std::string_view value) {
  const auto it = params_.find(name);
  if (it == params_.end()) {
    throw TReportError("Report page " + fullName_ + " has no parameter named " + Quoted(name));
  }
  it->second = std::string(value);
}

std::string TReportPage::Param(std::string_view name) const {
  const auto it = params_.find(name);
  return it == params_.end() ? std::string() : it->second;
}

bool TReportPage::HasParam(std::string_view name) const {
  return params_.find(name) != params_.end();
}

TReportProject TReportProject::Load(const std::filesystem::path& file) {
  // Binary mode reads the bytes unchanged.
  std::ifstream in(file, std::ios::binary);
  if (!in) throw TReportError("Report layout file " + file.string() + " does not exist");
  std::ostringstream text;
  text << in.rdbuf();
  // Only a read failure stops here; an empty file passes on and fails in Parse as invalid JSON.
  if (in.bad()) throw TReportError("Report layout file " + file.string() + " cannot be read");
  return Parse(text.str(), file.string());
}

TReportProject TReportProject::Parse(std::string_view jsonText, std::string_view source) {
  json root;
  try {
    root = json::parse(jsonText);
  } catch (const json::parse_error& e) {
    throw TReportError("Report layout file " + std::string(source) +
                       " is not valid JSON: " + e.what());
  }
  TReportProject project;
  // Read throws at the first error, so a project is only built from a layout valid throughout.
  project.pages_ = LayoutReader(source).Read(root);
  return project;
}

bool TReportProject::HasDefinition(std::string_view name) const {
  return pages_.find(name) != pages_.end();
}

std::vector<std::string> TReportProject::DefinitionNames() const {
  std::vector<std::string> names;
  for (const auto& entry : pages_) names.push_back(entry.first);
  return names;
}

// Returns by value: each call copies the stored page with its components and empty parameters, so
// the stored page never changes.
TReportPage TReportProject::NewPage(std::string_view definition) const {
  const auto it = pages_.find(definition);
  if (it == pages_.end()) {
    throw TReportError("The report layout has no report named " + Quoted(definition));
  }
  return it->second;
}

}  // namespace kesu::reports
