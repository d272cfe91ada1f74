/*
 * A fixture page that tests drive through the event protocol. The constructor builds one nested
 * control of each kind, mostly inside the region "Box", and hides or disables some of them
 * directly or through a hidden parent. It then binds handlers whose effects the tests look for.
 * Those handlers edit other controls, throw TUserError, queue messages, a script call and a cookie
 * on the application, or hide the page. Tests pass it to TWebApplication::ShowPage and reach its
 * controls by the names given here.
 */
#pragma once

#include <stdexcept>
#include <string>

#include "ui/Page.h"
#include "ui/UserError.h"
#include "ui/WebApplication.h"

namespace kesu::ui::testing {

// A page with one control of each input kind and handlers that show the
// protocol's effects.
class TTestPage final : public TPage {
 public:
  // The name passed to TPage is the page name that fault logs report. Each Add<T> names a control
  // by the id that Get, Bind and the browser use. The optional parent pointer nests the control,
  // so hiding a parent hides its children too.
  explicit TTestPage(TWebApplication& app) : TPage(app, "TTestPage") {
    Title = "Test <page>";
    auto& box = Add<TRegion>("Box");
    box.Caption = "Inputs";
    auto& label = Add<TLabel>("PressLabel", &box);
    label.Caption = "P1 Inlet pres.";
    // The label is tied to PressEdit. Length messages for PressEdit name it by this caption, and
    // they fall back to the edit's Hint once For is cleared.
    label.For = "PressEdit";
    auto& edit = Add<TEdit>("PressEdit", &box);
    edit.Text = "100";
    auto& combo = Add<TComboBox>("UnitCombo", &box);
    combo.Items = {"psi", "bar", "kPa"};
    // Index 0 is "psi". The Enter handler reads Text(), so a browser value of index 1 yields
    // "bar".
    combo.ItemIndex = 0;
    auto& liquid = Add<TRadioButton>("LiquidRB", &box);
    liquid.Caption = "Liquid";
    liquid.Group = "Mat";
    // LiquidRB starts as the one checked button of the "Mat" group.
    liquid.Checked = true;
    auto& gas = Add<TRadioButton>("GasRB", &box);
    gas.Caption = "Gas";
    gas.Group = "Mat";
    // Shown only to the administrator.
    auto& admin = Add<TRadioButton>("AdminRB", &box);
    admin.Caption = "Administrator's fluid";
    admin.Group = "Mat";
    admin.Visible = false;
    auto& locked = Add<TEdit>("LockedEdit", &box);
    locked.Text = "locked";
    locked.Enabled = false;
    auto& adminBox = Add<TRegion>("AdminBox", &box);
    // Hiding the region makes AdminEdit unreachable, though AdminEdit is itself visible.
    adminBox.Visible = false;
    Add<TEdit>("AdminEdit", &adminBox).Text = "admin";
    auto& link = Add<TCheckBox>("LinkCheck", &box);
    link.Caption = " Link Diams";
    link.Checked = true;
    Add<TFileChooser>("FileBox", &box);
    auto& grid = Add<TGrid>("Grid");
    // Cell (0,0) holds text and a colour, and the Enter handler writes only cell (1,1).
    grid.SetSize(2, 2);
    grid.Cell(0, 0).Text = "Cv";
    grid.Cell(0, 0).Color = "#002060";
    Add<TButton>("ThrowButton").Caption = "Throw";
    Add<TButton>("ActButton").Caption = "Act";
    Add<TButton>("LeaveButton").Caption = "Leave";
    auto& secret = Add<TButton>("SecretButton");
    secret.Caption = "Secret";
    secret.Visible = false;
    Add<TProgressBar>("Progress");
    Add<TPicture>("Logo").Src = "/files/Logo.svg";
    auto& tabs = Add<TTabControl>("Tabs");
    Add<TRegion>("FirstTab", &tabs).Caption = "First";
    Add<TRegion>("SecondTab", &tabs).Caption = "Second";
    auto& menu = Add<TMenuBar>("Menu");
    auto& tools = Add<TMenuItem>("ToolsMenu", &menu);
    tools.Caption = "Tools";
    // Hiding the menu makes HiddenToolItem unreachable, so its click handler does not run.
    tools.Visible = false;
    Add<TMenuItem>("HiddenToolItem", &tools).Caption = "Tool";

    // Removes the last character unless the key is a digit, as the entries do.
    Bind("PressEdit", "keydown", [this](const TEventParams& p) {
      // at throws std::out_of_range when Which is absent, and stoi throws std::invalid_argument
      // when it is not numeric. Neither exception is a TUserError.
      const int which = std::stoi(p.at("Which"));
      auto& e = Get<TEdit>("PressEdit");
      // For example, text "7" with UnitCombo at index 1 puts "7 bar" into cell (1,1).
      if (which == 13) {
        Get<TGrid>("Grid").Cell(1, 1).Text = e.Text + " " + Get<TComboBox>("UnitCombo").Text();
      } else if (!(which >= 48 && which <= 57) && !e.Text.empty()) {
        e.Text.pop_back();
      }
    });
    Bind("GasRB", "click",
         [this](const TEventParams&) { Get<TLabel>("PressLabel").Caption = "gas"; });
    Bind("FileBox", "change", [this](const TEventParams&) {
      Get<TLabel>("PressLabel").Caption =
          Get<TFileChooser>("FileBox").FileName + ":" + Get<TFileChooser>("FileBox").Content;
    });
    Bind("ThrowButton", "click", [this](const TEventParams&) {
      // This change is made before the throw, so the reply still carries it along with the
      // message.
      Get<TEdit>("PressEdit").Text = "changed before the error";
      throw TUserError("'abc' is not a valid floating point value");
    });
    Bind("ActButton", "click", [this](const TEventParams&) {
      WebApplication().ShowMessage("first");
      WebApplication().ShowMessage("second");
      // The script must be one ParseClientScript accepts. It reaches the reply as a "calls" entry.
      WebApplication().AddToInitProc(
          NewWindowScript("http://example.com/a", "Sitemap", "scrollbars=yes"));
      // The third field is the expiry in days, as the cookie tests show.
      WebApplication().SetCookie({"C", "a b", 1});
    });
    // After HidePage the application has no active page, and the reply only asks for a reload.
    Bind("LeaveButton", "click", [this](const TEventParams&) { WebApplication().HidePage(*this); });
    Bind("SecretButton", "click",
         [this](const TEventParams&) { Get<TEdit>("PressEdit").Text = "secret"; });
    Bind("HiddenToolItem", "click",
         [this](const TEventParams&) { Get<TEdit>("PressEdit").Text = "tool"; });
  }
};

}  // namespace kesu::ui::testing
