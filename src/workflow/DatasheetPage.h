#pragma once

#include <array>
#include <cstddef>

#include "ui/Page.h"
#include "workflow/DatasheetFields.h"

namespace kesu {

class TIWUserSession;

// The data sheet page: the hundred and twenty free-text entries of the
// customer data sheet on ten tabs (customer, body, trim, ... revisions),
// each beside its data sheet line number and caption, and two picture
// buttons: Cancel (back to the sizing page) and Report (bound by the reports
// layer when it opens the page: it stores the entries and produces the
// report).
//
// The entries start with what the user typed earlier in the session (the
// session's DatasheetList), so leaving the page and coming back keeps them.
class TDatasheet : public ui::TPage {
 public:
  TDatasheet(ui::TWebApplication& app, TIWUserSession& session);

  // Entry k of the data sheet, in the order of kDatasheetFields.
  ui::TEdit& Entry(std::size_t k) const { return *entries_.at(k); }

  // Writes the texts of the 120 entries into the session's DatasheetList,
  // in entry order.
  void StoreEntries();

  // Cancel picture: keeps the entries and returns to the sizing page.
  void IWImageFile2Click(const ui::TEventParams& params);

 private:
  TIWUserSession& session_;
  std::array<ui::TEdit*, kDatasheetEntryCount> entries_{};

 public:
  // --- Controls, in the order of the page's elements ---------------------------
  ui::TRegion& Background;   // the black page
  ui::TRegion& Panel;        // the centred panel on it
  ui::TRegion& BannerStrip;  // white strip holding the banner
  ui::TPicture& DatasheetBanner;
  ui::TTabControl& Datatabs;  // one page per DatasheetTab, in that order
  ui::TRegion& ButtonStrip;
  ui::TPicture& IWImageFile2;  // Cancel
  ui::TPicture& Reportbutton;  // Report

 private:
  // Creates the tab pages and, on them, the entries with their line numbers
  // and captions.
  void AddEntries();
  void AddRevisionGrid(ui::TRegion& tab, std::size_t first);
};

}  // namespace kesu
