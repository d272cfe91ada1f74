#pragma once

#include <cstddef>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "ui/Limits.h"

namespace kesu::ui {

class TPage;

// A text that most controls leave empty (a hint, extra style classes): it
// costs one pointer until it is set, which matters on pages of a few
// hundred controls held by every session.
class TSparseText {
 public:
  TSparseText() = default;
  TSparseText(const TSparseText& other) { *this = other.str(); }
  TSparseText& operator=(const TSparseText& other) { return *this = other.str(); }
  TSparseText& operator=(std::string text) {
    text_ = text.empty() ? nullptr : std::make_unique<std::string>(std::move(text));
    return *this;
  }
  TSparseText& operator=(const char* text) { return *this = std::string(text); }
  const std::string& str() const;
  operator const std::string&() const { return str(); }
  bool empty() const { return text_ == nullptr; }
  friend bool operator==(const TSparseText& a, std::string_view b) { return a.str() == b; }
  friend std::ostream& operator<<(std::ostream& os, const TSparseText& t);

 private:
  std::unique_ptr<std::string> text_;
};
class TGrid;

// Receives the browser-visible properties of a control, in a fixed order.
// One description feeds both the JSON state sent to the browser and the
// cheap fingerprint that tells whether a control changed at all.
// One property of a control's state, hashed: its name (a text that lives as
// long as the program) and the hash of its value's fingerprint.
struct TPropertyHash {
  std::string_view Name;
  std::size_t Hash = 0;
};

class TStateWriter {
 public:
  virtual ~TStateWriter() = default;
  virtual void AddBool(std::string_view name, bool value) = 0;
  virtual void AddInt(std::string_view name, int value) = 0;
  virtual void AddText(std::string_view name, std::string_view value) = 0;
  virtual void AddTexts(std::string_view name, const std::vector<std::string>& value) = 0;
  virtual void AddBools(std::string_view name, const std::vector<bool>& value) = 0;
  virtual void AddCells(std::string_view name, const TGrid& grid) = 0;
};

// A named element of a page. The name is the element's id in the browser.
// Properties are plain fields; the page finds out what a handler changed by
// comparing State() before and after it, so setting a field is all a handler
// does.
class TControl {
 public:
  // Controls are made by TPage::Add, which registers them with the page.
  TControl(TPage& page, std::string name, TControl* parent);
  TControl(const TControl&) = delete;
  TControl& operator=(const TControl&) = delete;
  virtual ~TControl() = default;

  const std::string& Name() const { return name_; }
  TControl* Parent() const { return parent_; }
  const std::vector<TControl*>& Children() const { return children_; }
  TPage& Page() const { return *page_; }

  // Shown and reachable only when it and every parent are visible.
  bool ShownInBrowser() const;

  bool Visible = true;
  bool Enabled = true;
  TSparseText Hint;
  // Extra style classes chosen by the page for layout.
  TSparseText CssClass;

  // The properties the browser shows, by name.
  nlohmann::json State() const;
  // Appends a compact text that changes whenever State() changes.
  void AppendFingerprint(std::string& out) const;
  // A hash of each property of State() (its fingerprint's), in the order of
  // State()'s keys; `scratch` is working space.
  void PropertyHashes(std::string& scratch, std::vector<TPropertyHash>& out) const;
  // Describes every property of State(); overrides add theirs after the base's.
  virtual void Describe(TStateWriter& w) const;
  // Writes the control (and its children) as HTML.
  virtual void Render(std::string& out) const = 0;

  // Input controls: the browser sends their value with every event and the
  // page applies it before the handler runs. CheckValue returns an error text
  // (empty when the value is acceptable) so a request can be refused before
  // anything changes.
  virtual bool IsInput() const { return false; }
  virtual std::string CheckValue(const nlohmann::json& value) const;
  virtual void ApplyValue(const nlohmann::json& value);
  // A value of the right kind that is more than the control takes (a text
  // longer than its entry's MaxLength). Called after CheckValue accepted the
  // value; throws a TUserError naming the entry, which the user is shown.
  virtual void CheckLimits(const nlohmann::json& value) const;

 protected:
  // Writes ` id=".." class=".." title=".." hidden data-ev=".."` for the
  // element that carries the control's id.
  void WriteCommonAttributes(std::string& out, std::string_view kindClass) const;
  void RenderChildren(std::string& out) const;

 private:
  friend class TPage;
  TPage* page_;
  std::string name_;
  TControl* parent_;
  std::vector<TControl*> children_;
  std::size_t index_ = 0;  // position on the page, in the order created
};

// A text. With `For` set it is the <label> of that entry; with a click
// handler it is a text link.
class TLabel final : public TControl {
 public:
  using TControl::TControl;
  std::string Caption;
  std::string For;
  void Describe(TStateWriter& w) const override;
  void Render(std::string& out) const override;
};

// A picture from the installed files; clickable when the page binds "click".
class TPicture final : public TControl {
 public:
  using TControl::TControl;
  std::string Src;      // URL of the picture
  std::string AltText;  // what the picture shows, for readers that cannot see it
  void Describe(TStateWriter& w) const override;
  void Render(std::string& out) const override;
};

class TButton final : public TControl {
 public:
  using TControl::TControl;
  std::string Caption;
  void Describe(TStateWriter& w) const override;
  void Render(std::string& out) const override;
};

// The number of characters (Unicode code points) of a UTF-8 text.
std::size_t CharacterCount(std::string_view utf8);

// The name of an entry as the user sees it: the caption of the label tied to
// it without the trailing colon; else its hint (an entry of a table names
// its column there); else the control's name.
std::string EntryName(const TControl& entry);

// A one-line entry; Password masks the characters. The browser sends at most
// MaxLength characters (the input carries maxlength) and the page refuses a
// longer value, so an entry costs a bounded amount to keep and to send. A
// handler that fills the entry keeps within MaxLength too.
class TEdit final : public TControl {
 public:
  using TControl::TControl;
  std::string Text;
  bool Password = false;
  std::size_t MaxLength = limits::kMaxEntryChars;
  void Describe(TStateWriter& w) const override;
  void Render(std::string& out) const override;
  bool IsInput() const override { return true; }
  std::string CheckValue(const nlohmann::json& value) const override;
  void ApplyValue(const nlohmann::json& value) override;
  void CheckLimits(const nlohmann::json& value) const override;
};

// A list of texts with one selected entry (-1: none): the drop-down combo and
// the list box.
class TItemsControl : public TControl {
 public:
  using TControl::TControl;
  std::vector<std::string> Items;
  int ItemIndex = -1;
  // The selected entry's text, empty when none is selected.
  std::string Text() const;
  void Describe(TStateWriter& w) const override;
  bool IsInput() const override { return true; }
  std::string CheckValue(const nlohmann::json& value) const override;
  void ApplyValue(const nlohmann::json& value) override;

 protected:
  void RenderSelect(std::string& out, std::string_view kindClass, int rows) const;
};

class TComboBox final : public TItemsControl {
 public:
  using TItemsControl::TItemsControl;
  void Render(std::string& out) const override;
};

class TListBox final : public TItemsControl {
 public:
  using TItemsControl::TItemsControl;
  int Rows = 4;
  void Render(std::string& out) const override;
};

// A radio button (Group names the buttons that exclude each other) or a
// check box, each with its own caption.
class TCheckControl : public TControl {
 public:
  using TControl::TControl;
  std::string Caption;
  bool Checked = false;
  void Describe(TStateWriter& w) const override;
  bool IsInput() const override { return true; }
  std::string CheckValue(const nlohmann::json& value) const override;
  void ApplyValue(const nlohmann::json& value) override;

 protected:
  void RenderCheck(std::string& out, std::string_view type, std::string_view group) const;
};

// A radio button without a Group is a group of its own, as in the browser.
class TRadioButton final : public TCheckControl {
 public:
  using TCheckControl::TCheckControl;
  std::string Group;
  // Checks this button and clears the others of its group, as a click does.
  void Check();
  void Render(std::string& out) const override;
  // The browser's value goes through the group: true checks this button and
  // clears the others; false changes nothing, since a radio button is only
  // cleared by checking another one. So however the values are made, at most
  // one button of a group is checked.
  void ApplyValue(const nlohmann::json& value) override;
};

class TCheckBox final : public TCheckControl {
 public:
  using TCheckControl::TCheckControl;
  void Render(std::string& out) const override;
};

enum class TAlign { Left, Center, Right };

struct TGridCell {
  std::string Text;
  std::string Color;      // background, CSS colour; empty for the default
  std::string FontColor;  // CSS colour; empty for the default
  TAlign Align = TAlign::Left;
  bool Bold = false;
  bool operator==(const TGridCell&) const = default;
};

// A table of cells with colours and alignment; rows can be hidden.
class TGrid final : public TControl {
 public:
  using TControl::TControl;
  void SetSize(std::size_t rows, std::size_t cols);
  std::size_t RowCount() const { return rowVisible_.size(); }
  std::size_t ColCount() const { return cols_; }
  TGridCell& Cell(std::size_t row, std::size_t col);
  const TGridCell& Cell(std::size_t row, std::size_t col) const;
  void SetRowVisible(std::size_t row, bool visible);
  bool RowVisible(std::size_t row) const;
  void Describe(TStateWriter& w) const override;
  void Render(std::string& out) const override;

 private:
  std::size_t cols_ = 0;
  std::vector<TGridCell> cells_;
  std::vector<bool> rowVisible_;
};

// A box holding other controls; with a caption it is a labelled group.
class TRegion final : public TControl {
 public:
  using TControl::TControl;
  std::string Caption;
  void Describe(TStateWriter& w) const override;
  void Render(std::string& out) const override;
};

// Tab pages: every child is one page (a TRegion whose Caption is the tab's
// title); TabIndex is the page shown.
class TTabControl final : public TControl {
 public:
  using TControl::TControl;
  int TabIndex = 0;
  void Describe(TStateWriter& w) const override;
  void Render(std::string& out) const override;
  bool IsInput() const override { return true; }
  std::string CheckValue(const nlohmann::json& value) const override;
  void ApplyValue(const nlohmann::json& value) override;
};

class TProgressBar final : public TControl {
 public:
  using TControl::TControl;
  int Min = 0;
  int Max = 100;
  int Position = 0;
  void Describe(TStateWriter& w) const override;
  void Render(std::string& out) const override;
};

// A file chooser. The browser sends the chosen file with the next event; the
// handler finds its name and bytes here.
class TFileChooser final : public TControl {
 public:
  using TControl::TControl;
  std::string FileName;
  std::string Content;  // the file's bytes
  bool HasFile() const { return !FileName.empty(); }
  void Render(std::string& out) const override;
  bool IsInput() const override { return true; }
  std::string CheckValue(const nlohmann::json& value) const override;
  void ApplyValue(const nlohmann::json& value) override;
  // The file's name is at most limits::kMaxFileNameChars; its bytes are
  // bounded by the request's size.
  void CheckLimits(const nlohmann::json& value) const override;
};

// The menu bar: its children are TMenuItem; an item with children is a
// submenu. An item without caption is spacing only.
class TMenuBar final : public TControl {
 public:
  using TControl::TControl;
  void Render(std::string& out) const override;
};

class TMenuItem final : public TControl {
 public:
  using TControl::TControl;
  std::string Caption;
  bool Checked = false;
  void Describe(TStateWriter& w) const override;
  void Render(std::string& out) const override;
};

}  // namespace kesu::ui
