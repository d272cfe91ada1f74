// The data sheet page: the free-text entries of the customer data sheet on
// ten tabs, laid out as the numbered lines of an instrument data sheet. The
// look (black page, centred panel, banner, tab sizes) is in the data sheet
// section of files/kesu.css.
#include "workflow/DatasheetPage.h"

#include <string>
#include <string_view>

#include "ui/Controls.h"
#include "ui/WebApplication.h"
#include "workflow/UserSessionUnit.h"

namespace kesu {

using namespace ui;

namespace {

// The tab pages' control names, in the order of DatasheetTab.
constexpr std::array<std::string_view, kDatasheetTabCount> kTabPageNames = {
    "CustomerTab",   "BodyTab",     "TrimTab",   "SpecialAccTab", "ActuatorTab",
    "PositionerTab", "SwitchesTab", "AirsetTab", "TestsTab",      "RevisionsTab"};

// The Actuator tab's line that carries a caption only: the air supply
// pressure, whose Max and Min values are the entries of the next line.
constexpr int kAirSupplyLine = 60;

// The revision block: rows of one revision each, one column per heading.
constexpr std::size_t kRevisionRows = 5;
constexpr std::size_t kRevisionColumns = 5;

std::string LineName(int line) {
  return "Line" + std::to_string(line);
}

TPicture& NewPicture(TPage& page, const char* name, TControl& parent, const char* file,
                     const char* what, const char* hint = "") {
  auto& picture = page.Add<TPicture>(name, &parent);
  picture.Src = TWebApplication::ApplicationFilesURL() + file;
  picture.AltText = what;
  picture.Hint = hint;
  return picture;
}

TRegion& NewRegion(TPage& page, const char* name, TControl* parent, const char* cssClass) {
  auto& region = page.Add<TRegion>(name, parent);
  region.CssClass = cssClass;
  return region;
}

// A numbered line of a tab: a row holding the line number, then the line's
// captions and entries. The number names the entry when the entry has no
// caption of its own.
TRegion& NewLine(TPage& page, TRegion& tab, int line, std::string_view numberFor) {
  auto& row = NewRegion(page, LineName(line).c_str(), &tab, "ds-line");
  auto& number = page.Add<TLabel>(LineName(line) + "Number", &row);
  number.Caption = std::to_string(line);
  number.For = std::string(numberFor);
  number.CssClass = "ds-number";
  return row;
}

}  // namespace

TDatasheet::TDatasheet(TWebApplication& app, TIWUserSession& session)
    : TPage(app, "TDatasheet"),
      session_(session),
      Background(NewRegion(*this, "Background", nullptr, "ds-page")),
      Panel(NewRegion(*this, "Panel", &Background, "ds-panel")),
      BannerStrip(NewRegion(*this, "BannerStrip", &Panel, "ds-banner")),
      DatasheetBanner(NewPicture(*this, "DatasheetBanner", BannerStrip, "Datasheet.png",
                                 "Control Valve Data Sheet")),
      Datatabs(Add<TTabControl>("Datatabs", &Panel)),
      ButtonStrip(NewRegion(*this, "ButtonStrip", &Panel, "ds-buttons")),
      IWImageFile2(NewPicture(*this, "IWImageFile2", ButtonStrip, "Cancel.png", "Cancel",
                              "Back to the sizing page")),
      Reportbutton(NewPicture(*this, "Reportbutton", ButtonStrip, "Report.png", "Report",
                              "Make the data sheet report")) {
  Title = "Control Valve Data Sheet";
  Datatabs.CssClass = "ds-tabs";
  Datatabs.TabIndex = 0;
  AddEntries();
  // What was typed earlier in the session comes back.
  const auto& kept = session_.DatasheetList;
  if (kept.size() == kDatasheetEntryCount) {
    for (std::size_t k = 0; k < kDatasheetEntryCount; ++k) entries_[k]->Text = kept[k];
  }
  Bind(IWImageFile2, "click", [this](const TEventParams& p) { IWImageFile2Click(p); });
}

void TDatasheet::AddEntries() {
  std::array<TRegion*, kDatasheetTabCount> tabs{};
  for (std::size_t t = 0; t < kDatasheetTabCount; ++t) {
    auto& tab = Add<TRegion>(std::string(kTabPageNames[t]), &Datatabs);
    tab.Caption = std::string(kDatasheetTabTitles[t]);
    tabs[t] = &tab;
  }

  TRegion* line = nullptr;
  int lineNumber = -1;
  for (std::size_t k = 0; k < kDatasheetEntryCount; ++k) {
    const TDatasheetField& field = kDatasheetFields[k];
    TRegion& tab = *tabs[static_cast<std::size_t>(field.Tab)];
    if (field.Tab == DatasheetTab::Revisions) {
      AddRevisionGrid(tab, k);
      break;  // the revision block ends the table
    }
    TControl* parent = &tab;
    if (field.Line != 0) {
      if (field.Line != lineNumber) {
        if (field.Tab == DatasheetTab::Actuator && field.Line == kAirSupplyLine + 1) {
          auto& airSupply = NewLine(*this, tab, kAirSupplyLine, "");
          auto& caption = Add<TLabel>("AirSupplyLabel", &airSupply);
          caption.Caption = std::string(kAirSupplyCaption);
        }
        // An entry without a caption is alone on its line.
        line = &NewLine(*this, tab, field.Line, field.Caption.empty() ? field.Entry : "");
        lineNumber = field.Line;
      }
      parent = line;
    }
    const std::string name(field.Entry);
    if (!field.Caption.empty()) {
      auto& caption = Add<TLabel>(name + "Label", parent);
      caption.Caption = std::string(field.Caption);
      caption.For = name;
    }
    entries_[k] = &Add<TEdit>(name, parent);
    entries_[k]->MaxLength = kMaxDatasheetEntryChars;
  }
}

void TDatasheet::AddRevisionGrid(TRegion& tab, std::size_t first) {
  auto& grid = NewRegion(*this, "RevisionGrid", &tab, "ds-revisions");
  // Entries run column by column (all "Rev", then all "Date", ...); the grid
  // shows them row by row, one revision a row, so reading and tab order go
  // along a revision.
  for (std::size_t c = 0; c < kRevisionColumns; ++c) {
    const TDatasheetField& top = kDatasheetFields[first + c * kRevisionRows];
    auto& heading = Add<TLabel>("RevHeading" + std::string(top.Caption), &grid);
    heading.Caption = std::string(top.Caption);
    heading.CssClass = "ds-heading";
  }
  for (std::size_t r = 0; r < kRevisionRows; ++r) {
    for (std::size_t c = 0; c < kRevisionColumns; ++c) {
      const std::size_t k = first + c * kRevisionRows + r;
      const TDatasheetField& field = kDatasheetFields[k];
      auto& entry = Add<TEdit>(std::string(field.Entry), &grid);
      // The column heading and row number name the entry for screen readers.
      entry.Hint = std::string(field.Caption) + " " + std::to_string(r + 1);
      entry.MaxLength = kMaxDatasheetEntryChars;
      entries_[k] = &entry;
    }
  }
}

void TDatasheet::StoreEntries() {
  auto& list = session_.DatasheetList;
  list.clear();
  list.reserve(kDatasheetEntryCount);
  for (const TEdit* entry : entries_) list.push_back(entry->Text);
}

void TDatasheet::IWImageFile2Click(const TEventParams&) {
  StoreEntries();
  WebApplication().HidePage(*this);
}

}  // namespace kesu
