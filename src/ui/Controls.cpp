#include "ui/Controls.h"

#include <algorithm>
#include <functional>
#include <ostream>
#include <stdexcept>

#include "ui/Encoding.h"
#include "ui/Html.h"
#include "ui/Page.h"
#include "ui/UserError.h"

namespace kesu::ui {

const std::string& TSparseText::str() const {
  static const std::string kEmpty;
  return text_ ? *text_ : kEmpty;
}

std::ostream& operator<<(std::ostream& os, const TSparseText& t) {
  return os << t.str();
}

using nlohmann::json;

namespace {

void Attr(std::string& out, std::string_view name, std::string_view value) {
  out += ' ';
  out += name;
  out += "=\"";
  AppendEscaped(out, value);
  out += '"';
}

std::string_view AlignClass(TAlign align) {
  switch (align) {
    case TAlign::Center:
      return "al-c";
    case TAlign::Right:
      return "al-r";
    case TAlign::Left:
      break;
  }
  return "al-l";
}

std::string_view AlignName(TAlign align) {
  switch (align) {
    case TAlign::Center:
      return "c";
    case TAlign::Right:
      return "r";
    case TAlign::Left:
      break;
  }
  return "l";
}

}  // namespace

// ---- TControl --------------------------------------------------------------

TControl::TControl(TPage& page, std::string name, TControl* parent)
    : page_(&page), name_(std::move(name)), parent_(parent) {}

bool TControl::ShownInBrowser() const {
  for (const TControl* c = this; c != nullptr; c = c->parent_) {
    if (!c->Visible) return false;
  }
  return true;
}

namespace {

class JsonWriter final : public TStateWriter {
 public:
  json state = json::object();
  void AddBool(std::string_view name, bool value) override { state[std::string(name)] = value; }
  void AddInt(std::string_view name, int value) override { state[std::string(name)] = value; }
  void AddText(std::string_view name, std::string_view value) override {
    state[std::string(name)] = std::string(value);
  }
  void AddTexts(std::string_view name, const std::vector<std::string>& value) override {
    state[std::string(name)] = value;
  }
  void AddBools(std::string_view name, const std::vector<bool>& value) override {
    state[std::string(name)] = value;
  }
  void AddCells(std::string_view name, const TGrid& grid) override {
    json rows = json::array();
    for (std::size_t r = 0; r < grid.RowCount(); ++r) {
      json row = json::array();
      for (std::size_t c = 0; c < grid.ColCount(); ++c) {
        const TGridCell& cell = grid.Cell(r, c);
        row.push_back(
            json::array({cell.Text, cell.Color, cell.FontColor, AlignName(cell.Align), cell.Bold}));
      }
      rows.push_back(std::move(row));
    }
    state[std::string(name)] = std::move(rows);
  }
};

// Texts are length-prefixed, so no two different states share a fingerprint.
class FingerprintWriter final : public TStateWriter {
 public:
  explicit FingerprintWriter(std::string& out) : out_(out) {}
  void AddBool(std::string_view, bool value) override { out_ += value ? '1' : '0'; }
  void AddInt(std::string_view, int value) override {
    out_ += std::to_string(value);
    out_ += ';';
  }
  void AddText(std::string_view, std::string_view value) override { Text(value); }
  void AddTexts(std::string_view, const std::vector<std::string>& value) override {
    out_ += std::to_string(value.size());
    out_ += '[';
    for (const auto& v : value) Text(v);
  }
  void AddBools(std::string_view, const std::vector<bool>& value) override {
    out_ += std::to_string(value.size());
    out_ += '[';
    for (const bool v : value) out_ += v ? '1' : '0';
  }
  void AddCells(std::string_view, const TGrid& grid) override {
    out_ += std::to_string(grid.RowCount());
    out_ += 'x';
    out_ += std::to_string(grid.ColCount());
    out_ += '[';
    for (std::size_t r = 0; r < grid.RowCount(); ++r) {
      for (std::size_t c = 0; c < grid.ColCount(); ++c) {
        const TGridCell& cell = grid.Cell(r, c);
        Text(cell.Text);
        Text(cell.Color);
        Text(cell.FontColor);
        out_ += AlignName(cell.Align);
        out_ += cell.Bold ? '1' : '0';
      }
    }
  }

 private:
  void Text(std::string_view value) {
    out_ += std::to_string(value.size());
    out_ += ':';
    out_ += value;
  }
  std::string& out_;
};

// The hash of each property's fingerprint, by property name in the order of
// the names (the order in which State()'s object lists them); a name given
// twice keeps its last value, as in State().
class PropertyHashWriter final : public TStateWriter {
 public:
  PropertyHashWriter(std::string& scratch, std::vector<TPropertyHash>& out)
      : scratch_(scratch), out_(out), fingerprint_(scratch) {}
  void AddBool(std::string_view name, bool value) override {
    Begin();
    fingerprint_.AddBool(name, value);
    End(name);
  }
  void AddInt(std::string_view name, int value) override {
    Begin();
    fingerprint_.AddInt(name, value);
    End(name);
  }
  void AddText(std::string_view name, std::string_view value) override {
    Begin();
    fingerprint_.AddText(name, value);
    End(name);
  }
  void AddTexts(std::string_view name, const std::vector<std::string>& value) override {
    Begin();
    fingerprint_.AddTexts(name, value);
    End(name);
  }
  void AddBools(std::string_view name, const std::vector<bool>& value) override {
    Begin();
    fingerprint_.AddBools(name, value);
    End(name);
  }
  void AddCells(std::string_view name, const TGrid& grid) override {
    Begin();
    fingerprint_.AddCells(name, grid);
    End(name);
  }
  void Finish() {
    // Stable: of two entries of one name, the later stays last.
    std::stable_sort(out_.begin(), out_.end(), [](const TPropertyHash& a, const TPropertyHash& b) {
      return a.Name < b.Name;
    });
    const auto last = std::unique(
        out_.rbegin(), out_.rend(),
        [](const TPropertyHash& a, const TPropertyHash& b) { return a.Name == b.Name; });
    out_.erase(out_.begin(), last.base());
  }

 private:
  void Begin() { scratch_.clear(); }
  void End(std::string_view name) {
    out_.push_back({name, std::hash<std::string_view>{}(scratch_)});
  }
  std::string& scratch_;
  std::vector<TPropertyHash>& out_;
  FingerprintWriter fingerprint_;
};

}  // namespace

void TControl::PropertyHashes(std::string& scratch, std::vector<TPropertyHash>& out) const {
  out.clear();
  PropertyHashWriter w(scratch, out);
  Describe(w);
  w.Finish();
}

json TControl::State() const {
  JsonWriter w;
  Describe(w);
  return std::move(w.state);
}

void TControl::AppendFingerprint(std::string& out) const {
  FingerprintWriter w(out);
  Describe(w);
}

void TControl::Describe(TStateWriter& w) const {
  w.AddBool("visible", Visible);
  w.AddBool("enabled", Enabled);
  w.AddText("hint", Hint.str());
}

std::string TControl::CheckValue(const json&) const {
  return "control takes no value";
}

void TControl::ApplyValue(const json&) {
  throw std::logic_error("control takes no value: " + name_);
}

void TControl::CheckLimits(const json&) const {}

std::size_t CharacterCount(std::string_view utf8) {
  std::size_t count = 0;
  for (const char c : utf8) {
    // Every byte but a continuation byte (10xxxxxx) starts a character.
    if ((static_cast<unsigned char>(c) & 0xC0U) != 0x80U) ++count;
  }
  return count;
}

std::string EntryName(const TControl& entry) {
  for (const TControl* control : entry.Page().Controls()) {
    const auto* label = dynamic_cast<const TLabel*>(control);
    if (label == nullptr || label->For != entry.Name()) continue;
    std::string name = label->Caption;
    while (!name.empty() && (name.back() == ':' || name.back() == ' ')) name.pop_back();
    if (!name.empty()) return name;
    break;
  }
  if (!entry.Hint.empty()) return entry.Hint.str();
  return entry.Name();
}

namespace {

// The message for a text longer than its entry takes.
[[noreturn]] void RefuseLongText(const TControl& entry, std::string_view what, std::size_t most,
                                 std::size_t sent) {
  throw TUserError(EntryName(entry) + std::string(what) + " must be at most " +
                   std::to_string(most) + " characters long; it has " + std::to_string(sent) + ".");
}

}  // namespace

void TControl::WriteCommonAttributes(std::string& out, std::string_view kindClass) const {
  Attr(out, "id", name_);
  std::string cls(kindClass);
  if (!CssClass.empty()) {
    cls += ' ';
    cls += CssClass.str();
  }
  Attr(out, "class", cls);
  if (!Hint.empty()) Attr(out, "title", Hint.str());
  if (!Visible) out += " hidden";
  const std::string events = page_->EventsOf(name_);
  if (!events.empty()) Attr(out, "data-ev", events);
}

namespace {

// Where the field starting at controls[first] ends (one past its last
// control). A field is what reads as one item and so must not be split
// over two lines: a label and the entry it names, or a caption and the run
// of radio buttons of one group after it. Any other control is a field of
// its own.
std::size_t FieldEnd(const std::vector<TControl*>& controls, std::size_t first) {
  const std::size_t n = controls.size();
  std::size_t radios = first;
  if (const auto* label = dynamic_cast<const TLabel*>(controls[first])) {
    if (!label->For.empty()) {
      return first + 1 < n && controls[first + 1]->Name() == label->For ? first + 2 : first + 1;
    }
    if (!label->Page().EventsOf(label->Name()).empty()) return first + 1;  // a link
    radios = first + 1;
  }
  const auto* radio = radios < n ? dynamic_cast<const TRadioButton*>(controls[radios]) : nullptr;
  if (radio == nullptr) return first + 1;
  std::size_t end = radios + 1;
  while (end < n) {
    const auto* next = dynamic_cast<const TRadioButton*>(controls[end]);
    if (next == nullptr || next->Group != radio->Group) break;
    ++end;
  }
  return end - first > 1 ? end : first + 1;
}

// Renders controls in order, each field of several controls in a box of its
// own that keeps it on one line; a run of radio buttons after a caption is
// a radio group named by that caption.
void RenderFields(std::string& out, const std::vector<TControl*>& controls) {
  for (std::size_t i = 0; i < controls.size();) {
    const std::size_t end = FieldEnd(controls, i);
    if (end - i == 1) {
      controls[i]->Render(out);
      ++i;
      continue;
    }
    const auto* label = dynamic_cast<const TLabel*>(controls[i]);
    if (label != nullptr && label->For.empty()) {
      out += "<span class=\"k-field k-choices\" role=\"radiogroup\"";
      Attr(out, "aria-labelledby", label->Name());
      out += '>';
    } else if (label == nullptr) {
      out += "<span class=\"k-field k-choices\">";
    } else {
      out += "<span class=\"k-field\">";
    }
    for (; i < end; ++i) controls[i]->Render(out);
    out += "</span>";
  }
}

}  // namespace

void TControl::RenderChildren(std::string& out) const {
  RenderFields(out, children_);
}

// ---- TLabel ----------------------------------------------------------------

void TLabel::Describe(TStateWriter& w) const {
  TControl::Describe(w);
  w.AddText("caption", Caption);
}

void TLabel::Render(std::string& out) const {
  const bool link = For.empty() && !Page().EventsOf(Name()).empty();
  if (!For.empty()) {
    out += "<label";
    WriteCommonAttributes(out, "k-label");
    Attr(out, "for", For);
    out += '>';
    AppendEscaped(out, Caption);
    out += "</label>";
  } else if (link) {
    out += "<a href=\"#\"";
    WriteCommonAttributes(out, "k-label k-link");
    out += '>';
    AppendEscaped(out, Caption);
    out += "</a>";
  } else {
    out += "<span";
    WriteCommonAttributes(out, "k-label");
    out += '>';
    AppendEscaped(out, Caption);
    out += "</span>";
  }
}

// ---- TPicture --------------------------------------------------------------

void TPicture::Describe(TStateWriter& w) const {
  TControl::Describe(w);
  w.AddText("src", Src);
}

void TPicture::Render(std::string& out) const {
  const bool clickable = !Page().EventsOf(Name()).empty();
  out += "<img";
  WriteCommonAttributes(out, clickable ? "k-picture k-clickable" : "k-picture");
  Attr(out, "src", Src);
  Attr(out, "alt", AltText);
  if (clickable) out += " tabindex=\"0\" role=\"button\"";
  out += '>';
}

// ---- TButton ---------------------------------------------------------------

void TButton::Describe(TStateWriter& w) const {
  TControl::Describe(w);
  w.AddText("caption", Caption);
}

void TButton::Render(std::string& out) const {
  out += "<button type=\"button\"";
  WriteCommonAttributes(out, "k-button");
  if (!Enabled) out += " disabled";
  out += '>';
  AppendEscaped(out, Caption);
  out += "</button>";
}

// ---- TEdit -----------------------------------------------------------------

void TEdit::Describe(TStateWriter& w) const {
  TControl::Describe(w);
  w.AddText("text", Text);
  w.AddBool("password", Password);
}

void TEdit::Render(std::string& out) const {
  out += "<input";
  Attr(out, "type", Password ? "password" : "text");
  WriteCommonAttributes(out, "k-edit");
  Attr(out, "value", Text);
  Attr(out, "maxlength", std::to_string(MaxLength));
  out += " data-in=\"edit\" autocomplete=\"off\" spellcheck=\"false\"";
  if (!Enabled) out += " disabled";
  out += '>';
}

std::string TEdit::CheckValue(const json& value) const {
  return value.is_string() ? std::string() : "text expected for " + Name();
}

void TEdit::ApplyValue(const json& value) {
  Text = value.get<std::string>();
}

void TEdit::CheckLimits(const json& value) const {
  const std::size_t length = CharacterCount(value.get_ref<const std::string&>());
  if (length > MaxLength) RefuseLongText(*this, "", MaxLength, length);
}

// ---- TItemsControl ---------------------------------------------------------

std::string TItemsControl::Text() const {
  if (ItemIndex < 0 || static_cast<std::size_t>(ItemIndex) >= Items.size()) return {};
  return Items[static_cast<std::size_t>(ItemIndex)];
}

void TItemsControl::Describe(TStateWriter& w) const {
  TControl::Describe(w);
  w.AddTexts("items", Items);
  w.AddInt("itemIndex", ItemIndex);
}

std::string TItemsControl::CheckValue(const json& value) const {
  if (!value.is_number_integer()) return "entry number expected for " + Name();
  const auto index = value.get<long long>();
  if (index < -1 || index >= static_cast<long long>(Items.size())) {
    return "no entry " + std::to_string(index) + " in " + Name();
  }
  return {};
}

void TItemsControl::ApplyValue(const json& value) {
  ItemIndex = value.get<int>();
}

void TItemsControl::RenderSelect(std::string& out, std::string_view kindClass, int rows) const {
  out += "<select";
  WriteCommonAttributes(out, kindClass);
  if (rows > 1) Attr(out, "size", std::to_string(rows));
  out += " data-in=\"items\"";
  if (!Enabled) out += " disabled";
  out += '>';
  for (std::size_t i = 0; i < Items.size(); ++i) {
    out += "<option";
    if (static_cast<int>(i) == ItemIndex) out += " selected";
    out += '>';
    AppendEscaped(out, Items[i]);
    out += "</option>";
  }
  out += "</select>";
}

void TComboBox::Render(std::string& out) const {
  RenderSelect(out, "k-combo", 1);
}

void TListBox::Render(std::string& out) const {
  RenderSelect(out, "k-list", Rows);
}

// ---- TCheckControl ---------------------------------------------------------

void TCheckControl::Describe(TStateWriter& w) const {
  TControl::Describe(w);
  w.AddText("caption", Caption);
  w.AddBool("checked", Checked);
}

std::string TCheckControl::CheckValue(const json& value) const {
  return value.is_boolean() ? std::string() : "true or false expected for " + Name();
}

void TCheckControl::ApplyValue(const json& value) {
  Checked = value.get<bool>();
}

// The box carries the visibility so the caption hides with the input; the
// input carries the id and the events.
void TCheckControl::RenderCheck(std::string& out, std::string_view type,
                                std::string_view group) const {
  out += "<span class=\"k-check\"";
  Attr(out, "id", Name() + "__box");
  if (!Visible) out += " hidden";
  out += "><input";
  Attr(out, "type", type);
  Attr(out, "id", Name());
  if (!group.empty()) Attr(out, "name", group);
  if (!CssClass.empty()) Attr(out, "class", CssClass.str());
  if (!Hint.empty()) Attr(out, "title", Hint.str());
  const std::string events = Page().EventsOf(Name());
  if (!events.empty()) Attr(out, "data-ev", events);
  out += " data-in=\"check\"";
  if (Checked) out += " checked";
  if (!Enabled) out += " disabled";
  out += "><label";
  Attr(out, "for", Name());
  Attr(out, "id", Name() + "__cap");
  out += '>';
  AppendEscaped(out, Caption);
  out += "</label></span>";
}

void TRadioButton::Check() {
  if (!Group.empty()) {
    for (TRadioButton* radio : Page().RadioButtons()) {
      if (radio != this && radio->Group == Group) radio->Checked = false;
    }
  }
  Checked = true;
}

void TRadioButton::ApplyValue(const json& value) {
  if (value.get<bool>()) Check();
}

void TRadioButton::Render(std::string& out) const {
  RenderCheck(out, "radio", Group.empty() ? Name() : Group);
}

void TCheckBox::Render(std::string& out) const {
  RenderCheck(out, "checkbox", {});
}

// ---- TGrid -----------------------------------------------------------------

void TGrid::SetSize(std::size_t rows, std::size_t cols) {
  cols_ = cols;
  cells_.assign(rows * cols, TGridCell{});
  rowVisible_.assign(rows, true);
}

TGridCell& TGrid::Cell(std::size_t row, std::size_t col) {
  if (row >= RowCount() || col >= cols_) throw std::out_of_range("grid cell of " + Name());
  return cells_[row * cols_ + col];
}

const TGridCell& TGrid::Cell(std::size_t row, std::size_t col) const {
  if (row >= RowCount() || col >= cols_) throw std::out_of_range("grid cell of " + Name());
  return cells_[row * cols_ + col];
}

void TGrid::SetRowVisible(std::size_t row, bool visible) {
  if (row >= RowCount()) throw std::out_of_range("grid row of " + Name());
  rowVisible_[row] = visible;
}

bool TGrid::RowVisible(std::size_t row) const {
  if (row >= RowCount()) throw std::out_of_range("grid row of " + Name());
  return rowVisible_[row];
}

void TGrid::Describe(TStateWriter& w) const {
  TControl::Describe(w);
  w.AddCells("cells", *this);
  w.AddBools("rowVisible", rowVisible_);
}

void TGrid::Render(std::string& out) const {
  out += "<table";
  WriteCommonAttributes(out, "k-grid");
  out += "><tbody>";
  for (std::size_t r = 0; r < RowCount(); ++r) {
    out += "<tr";
    if (!rowVisible_[r]) out += " hidden";
    out += '>';
    for (std::size_t c = 0; c < cols_; ++c) {
      const TGridCell& cell = Cell(r, c);
      out += "<td";
      std::string cls(AlignClass(cell.Align));
      if (cell.Bold) cls += " bold";
      Attr(out, "class", cls);
      // Colours go in data attributes the page script applies: the page's
      // content security policy allows no inline styles.
      if (!cell.Color.empty()) Attr(out, "data-bg", cell.Color);
      if (!cell.FontColor.empty()) Attr(out, "data-fg", cell.FontColor);
      out += '>';
      AppendEscaped(out, cell.Text);
      out += "</td>";
    }
    out += "</tr>";
  }
  out += "</tbody></table>";
}

// ---- TRegion ---------------------------------------------------------------

void TRegion::Describe(TStateWriter& w) const {
  TControl::Describe(w);
  w.AddText("caption", Caption);
}

void TRegion::Render(std::string& out) const {
  if (Caption.empty()) {
    out += "<div";
    WriteCommonAttributes(out, "k-region");
    out += '>';
    RenderChildren(out);
    out += "</div>";
    return;
  }
  out += "<fieldset";
  WriteCommonAttributes(out, "k-region");
  out += "><legend";
  Attr(out, "id", Name() + "__cap");
  out += '>';
  AppendEscaped(out, Caption);
  out += "</legend>";
  RenderChildren(out);
  out += "</fieldset>";
}

// ---- TTabControl -----------------------------------------------------------

void TTabControl::Describe(TStateWriter& w) const {
  TControl::Describe(w);
  w.AddInt("tabIndex", TabIndex);
}

void TTabControl::Render(std::string& out) const {
  out += "<div";
  WriteCommonAttributes(out, "k-tabs");
  out += " data-in=\"tabs\"><div class=\"k-tablist\" role=\"tablist\">";
  const auto& pages = Children();
  for (std::size_t i = 0; i < pages.size(); ++i) {
    const auto* region = dynamic_cast<const TRegion*>(pages[i]);
    out += "<button type=\"button\" role=\"tab\"";
    Attr(out, "id", Name() + "__tab" + std::to_string(i));
    Attr(out, "data-tab", std::to_string(i));
    Attr(out, "aria-selected", static_cast<int>(i) == TabIndex ? "true" : "false");
    out += '>';
    if (region != nullptr) AppendEscaped(out, region->Caption);
    out += "</button>";
  }
  out += "</div>";
  for (std::size_t i = 0; i < pages.size(); ++i) {
    out += "<div role=\"tabpanel\"";
    Attr(out, "id", pages[i]->Name());
    Attr(out, "class", static_cast<int>(i) == TabIndex ? "k-tabpage" : "k-tabpage k-inactive");
    if (!pages[i]->Visible) out += " hidden";
    out += '>';
    // The page's caption is the tab title, so its children are rendered bare.
    RenderFields(out, pages[i]->Children());
    out += "</div>";
  }
  out += "</div>";
}

std::string TTabControl::CheckValue(const json& value) const {
  if (!value.is_number_integer()) return "tab number expected for " + Name();
  const auto index = value.get<long long>();
  if (index < 0 || index >= static_cast<long long>(Children().size())) {
    return "no tab " + std::to_string(index) + " in " + Name();
  }
  return {};
}

void TTabControl::ApplyValue(const json& value) {
  TabIndex = value.get<int>();
}

// ---- TProgressBar ----------------------------------------------------------

void TProgressBar::Describe(TStateWriter& w) const {
  TControl::Describe(w);
  w.AddInt("min", Min);
  w.AddInt("max", Max);
  w.AddInt("position", Position);
}

void TProgressBar::Render(std::string& out) const {
  out += "<progress";
  WriteCommonAttributes(out, "k-progress");
  Attr(out, "max", std::to_string(Max - Min));
  Attr(out, "value", std::to_string(Position - Min));
  out += "></progress>";
}

// ---- TFileChooser ----------------------------------------------------------

void TFileChooser::Render(std::string& out) const {
  out += "<input type=\"file\"";
  WriteCommonAttributes(out, "k-file");
  out += " data-in=\"file\"";
  if (!Enabled) out += " disabled";
  out += '>';
}

std::string TFileChooser::CheckValue(const json& value) const {
  if (value.is_null()) return {};
  if (!value.is_object() || !value.contains("name") || !value["name"].is_string() ||
      !value.contains("base64") || !value["base64"].is_string() ||
      !Base64Decode(value["base64"].get<std::string>())) {
    return "file expected for " + Name();
  }
  return {};
}

void TFileChooser::CheckLimits(const json& value) const {
  if (value.is_null()) return;
  const std::size_t length = CharacterCount(value.at("name").get_ref<const std::string&>());
  if (length > limits::kMaxFileNameChars) {
    RefuseLongText(*this, ": the file's name", limits::kMaxFileNameChars, length);
  }
}

void TFileChooser::ApplyValue(const json& value) {
  if (value.is_null()) {
    FileName.clear();
    Content.clear();
    return;
  }
  FileName = value["name"].get<std::string>();
  Content = Base64Decode(value["base64"].get<std::string>()).value_or(std::string());
}

// ---- Menu ------------------------------------------------------------------

void TMenuBar::Render(std::string& out) const {
  out += "<nav";
  WriteCommonAttributes(out, "k-menubar");
  out += "><ul role=\"menubar\">";
  RenderChildren(out);
  out += "</ul></nav>";
}

void TMenuItem::Describe(TStateWriter& w) const {
  TControl::Describe(w);
  w.AddText("caption", Caption);
  w.AddBool("checked", Checked);
}

void TMenuItem::Render(std::string& out) const {
  out += "<li role=\"none\"";
  Attr(out, "id", Name() + "__box");
  std::string boxClass = Caption.empty() ? "k-menuitem k-spacer" : "k-menuitem";
  if (!Children().empty()) boxClass += " k-submenu";
  Attr(out, "class", boxClass);
  if (!Visible) out += " hidden";
  out += '>';
  if (Caption.empty() && Children().empty()) {
    // Spacing only: nothing to reach with the keyboard.
    out += "<span";
    Attr(out, "id", Name());
    out += " aria-hidden=\"true\"></span></li>";
    return;
  }
  out += "<button type=\"button\" role=\"menuitem\"";
  Attr(out, "id", Name());
  if (!Hint.empty()) Attr(out, "title", Hint.str());
  if (Checked) out += " aria-checked=\"true\"";
  if (!Children().empty()) out += " aria-haspopup=\"true\"";
  const std::string events = Page().EventsOf(Name());
  if (!events.empty()) Attr(out, "data-ev", events);
  if (!Enabled) out += " disabled";
  out += '>';
  AppendEscaped(out, Caption);
  out += "</button>";
  if (!Children().empty()) {
    out += "<ul role=\"menu\">";
    RenderChildren(out);
    out += "</ul>";
  }
  out += "</li>";
}

}  // namespace kesu::ui
