/*
 * Builds the valve sizing page and runs its administrator login. The constructor adds the menu
 * bar, the navigation bar, a hidden login region and the sizing area, then binds the handlers by
 * control name and runs IWAppFormCreate. That sequence fills the session's material and property
 * tables, reads the cookies, sets the inputs and makes the first sizing run. The login takes three
 * steps: the Admin login menu shows the password box, Enter in the box checks the text, and the
 * button that appears after a match reveals the advanced menu items and the SpecflowRB radio.
 */
#include "workflow/calder.h"

#include <stdexcept>
#include <string>

#include "ui/WebApplication.h"
#include "workflow/BrandSites.h"
#include "workflow/CalderPageHelpers.h"
#include "workflow/MaterialLists.h"
#include "workflow/Navigation.h"
#include "workflow/UserSessionUnit.h"

namespace kesu {

using ui::TEventParams;
using ui::TMenuItem;

namespace {

constexpr int kEnterKey = 13;

}  // namespace

// Handlers are bound only after every named control has been added, and IWAppFormCreate runs last,
// so the first sizing run sees the complete page.
Tcalderform::Tcalderform(ui::TWebApplication& app) : TPage(app, "Tcalderform") {
  Title = "Kesu ball valve sizing";
  BuildMenu();
  AddNavigationBar(*this);

  auto& admin = Add<ui::TRegion>("AdminRegion");
  admin.CssClass = "admin";
  auto& passwordLabel = Add<ui::TLabel>("PasswordLabel", &admin);
  passwordLabel.Caption = "Administrator password";
  passwordLabel.For = "PasswordEdit";
  passwordLabel.Visible = false;
  auto& password = Add<ui::TEdit>("PasswordEdit", &admin);
  // This is only the box's initial text. It is compared with kAdminPassword only when Enter is
  // pressed in the box.
  password.Text = "Password";
  password.Password = true;
  password.Visible = false;
  auto& enable = Add<ui::TButton>("EnableAdvancedButton", &admin);
  enable.Caption = "Enable advanced tool menu";
  // The label, box and button stay hidden until Adminlogin1Click and PasswordEditAsyncKeyDown show
  // them in turn.
  enable.Visible = false;

  auto& sizing = Add<ui::TRegion>("SizingArea");
  sizing.CssClass = "sizing";
  CreateSizingControls(sizing);
  FormatResultGrid();

  BindHandlers();
  BindSizingHandlers();
  IWAppFormCreate();
}

void Tcalderform::BuildMenu() {
  auto& bar = Add<ui::TMenuBar>("MainMenu");
  int spacers = 0;
  // The item lambda returns the new item, so a caller can nest children under it or set Visible or
  // Hint on it.
  auto item = [this](const char* name, ui::TControl& parent, const char* caption) -> TMenuItem& {
    auto& m = Add<TMenuItem>(name, &parent);
    m.Caption = caption;
    return m;
  };
  // One counter serves both runs of spacers, so their names run Spacer1 to Spacer10 and then
  // Spacer11 to Spacer14 and never repeat.
  auto spacer = [&] { Add<TMenuItem>("Spacer" + std::to_string(++spacers), &bar); };

  auto& file = item("File1", bar, "File");
  item("Main1", file, "Main");
  item("SaveMenu", file, "Save");
  item("LoadMenu", file, "Load");
  item("VovizoredizHomePage1", file, "Vovizorediz Home Page");

  auto& report = item("Report1Menu", bar, "Report");
  item("PDF1", report, "PDF");
  item("Datasheetmenuitem1", report, "Datasheet").Visible = false;

  auto& tools = item("Tools1", bar, "Tools");
  auto& advanced = item("Advancedtools1", tools, "Advanced tools");
  // Advanced tools, Autoload Advanced tools and Multi-Case stay hidden until
  // EnableAdvancedButtonClick reveals them.
  advanced.Visible = false;
  item("SuppresWarnings1", advanced, "Suppress Warnings");

  auto& options = item("Options1", bar, "Options");
  item("AbsolutePressureEntry1", options, "Switch to Gage P entry");
  item("Adminlogin1", options, "Admin login");
  auto& preferences = item("Preferences1", options, "Preferences");
  item("Current1", preferences, "Set Current Sizing as Preset");
  item("ReverttoDefault1", preferences, "\u221A Revert to Default Sizing");
  item("AutoloadUserFluids1", preferences, "\u221A Autoload User Fluids");
  item("AutoloadAdvancedtools1", preferences, "Autoload Advanced tools").Visible = false;

  for (int i = 0; i < 10; ++i) spacer();

  auto& multi = item("MultiCase1", bar, "Multi-Case");
  multi.Hint = "Multi-case produces a printable tabular report based on 2 to 6 selected sizings";
  multi.Visible = false;
  // The loop makes Case2menu to Case6menu, captioned "2 Cases" to "6 Cases", which matches the 2
  // to 6 range in the hint.
  for (int cases = 2; cases <= 6; ++cases) {
    const std::string caption = std::to_string(cases) + " Cases";
    item(("Case" + std::to_string(cases) + "menu").c_str(), multi, caption.c_str());
  }

  auto& about = item("About1", bar, "About");
  item("Version1", about, "Version");

  for (int i = 0; i < 4; ++i) spacer();
}

void Tcalderform::BindHandlers() {
  // Each handler is wrapped as a member pointer called on this page. The password box reacts to
  // keydown rather than to click.
  auto bind = [this](const char* control, const char* event,
                     void (Tcalderform::*handler)(const TEventParams&)) {
    Bind(control, event, [this, handler](const TEventParams& p) { (this->*handler)(p); });
  };
  bind("Main1", "click", &Tcalderform::Main1Click);
  bind("VovizoredizHomePage1", "click", &Tcalderform::VovizoredizHomePage1Click);
  bind("Version1", "click", &Tcalderform::Version1Click);
  bind("Adminlogin1", "click", &Tcalderform::Adminlogin1Click);
  bind("PasswordEdit", "keydown", &Tcalderform::PasswordEditAsyncKeyDown);
  bind("EnableAdvancedButton", "click", &Tcalderform::EnableAdvancedButtonClick);
}

void Tcalderform::IWAppFormCreate() {
  TIWUserSession& s = CurrentSession();
  PopulateMaterialDataStringlists(s.Tables, s.AllFluidLists());
  PopulateProperties(s.Tables, s.WaterPropTable, s.AirPropTable);
  GetCookies();
  Initializeinputs();
  updatedisplay();
}

// Starts from an empty list and stores each request cookie as "name=value"; a cookie units with
// value SI becomes "units=SI".
void Tcalderform::GetCookies() {
  auto& list = CurrentSession().AllcookiesList;
  list.clear();
  for (const auto& [name, value] : WebApplication().RequestCookies()) {
    std::string entry = name;
    entry += '=';
    entry += value;
    list.push_back(std::move(entry));
  }
}

void Tcalderform::Main1Click(const TEventParams&) {
  WebApplication().HidePage(*this);
}

void Tcalderform::VovizoredizHomePage1Click(const TEventParams&) {
  WebApplication().GoToURL(std::string(brand::kPendleSite) + "/");
}

void Tcalderform::Version1Click(const TEventParams&) {
  WebApplication().ShowMessage("Version: " + CurrentSession().Version);
}

void Tcalderform::Adminlogin1Click(const TEventParams&) {
  Get<ui::TLabel>("PasswordLabel").Visible = true;
  Get<ui::TEdit>("PasswordEdit").Visible = true;
}

void Tcalderform::PasswordEditAsyncKeyDown(const TEventParams& params) {
  // Every key other than Enter is ignored, so the password is only checked when Enter is pressed.
  if (calder::KeyCode(params) != kEnterKey) return;
  auto& password = Get<ui::TEdit>("PasswordEdit");
  // An exact string comparison: a match shows the enable button, anything else shows a message.
  // The page is refreshed and the box hidden in both cases.
  if (password.Text == kAdminPassword) {
    Get<ui::TButton>("EnableAdvancedButton").Visible = true;
  } else {
    WebApplication().ShowMessage("Invalid password");
  }
  // The menu bar is sent again with whatever changed; then size and hide the
  // box, keeping its text.
  updatedisplay();
  password.Visible = false;
  Get<ui::TLabel>("PasswordLabel").Visible = false;
}

void Tcalderform::EnableAdvancedButtonClick(const TEventParams&) {
  // Hiding the button means it acts once per login.
  Get<ui::TButton>("EnableAdvancedButton").Visible = false;
  Get<TMenuItem>("Advancedtools1").Visible = true;
  Get<TMenuItem>("AutoloadAdvancedtools1").Visible = true;
  Get<TMenuItem>("MultiCase1").Visible = true;
  Get<ui::TRadioButton>("SpecflowRB").Visible = true;
}

}  // namespace kesu
