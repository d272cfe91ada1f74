// The sizing page's creation sequence, its menu actions and the
// administrator login.
#include "workflow/SizingPage.h"

#include <string>

#include "ui/WebApplication.h"
#include "workflow/BrandSites.h"
#include "workflow/CalderPageHelpers.h"
#include "workflow/CalderTexts.h"
#include "workflow/LoginThrottle.h"
#include "workflow/MaterialLists.h"
#include "workflow/UserSessionUnit.h"

namespace kesu {

using ui::TEventParams;

namespace {

// The administrator password, compared exactly (letter case counts).
constexpr std::string_view kAdminPassword = "Redozuz7";

}  // namespace

void Tcalderform::IWAppFormCreate() {
  TIWUserSession& s = session_;
  PopulateMaterialDataStringlists(s.Tables, s.AllFluidLists());
  PopulateProperties(s.Tables, s.WaterPropTable, s.AirPropTable);
  GetCookies();
  Initializeinputs();
  updatedisplay();
}

void Tcalderform::GetCookies() {
  auto& list = session_.AllcookiesList;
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
  WebApplication().ShowMessage(std::string(calder_text::kVersionPrefix) + session_.Version);
}

void Tcalderform::Adminlogin1Click(const TEventParams&) {
  PasswordLabel.Visible = true;
  PasswordEdit.Visible = true;
  WebApplication().AddToInitProc("Focus('PasswordEdit');");
}

void Tcalderform::PasswordEditAsyncKeyDown(const TEventParams& params) {
  if (calder::KeyCode(params) != calder::kEnterKey) return;
  // After repeated failures an attempt inside the waiting window is refused
  // as a wrong password, without comparing, so guessing gains nothing there.
  const std::string& sessionId = WebApplication().SessionId();
  const bool compared = LoginAttemptAllowed(sessionId);
  if (compared && PasswordEdit.Text == kAdminPassword) {
    LoginAttemptSucceeded(sessionId);
    EnableAdvancedButton.Visible = true;
  } else {
    if (compared) LoginAttemptFailed(sessionId);
    WebApplication().ShowMessage(std::string(calder_text::kInvalidPassword));
  }
  // The menu bar is sent again with whatever changed; then size and hide the
  // box, keeping its text.
  updatedisplay();
  PasswordEdit.Visible = false;
  PasswordLabel.Visible = false;
}

void Tcalderform::EnableAdvancedButtonClick(const TEventParams&) {
  EnableAdvancedButton.Visible = false;
  Advancedtools1.Visible = true;
  AutoloadAdvancedtools1.Visible = true;
  MultiCase1.Visible = true;
  SpecflowRB.Visible = true;
  // The data sheet and the Enhanced NMM results (a Cv sizing's) come with
  // the advanced tools; every sizing run keeps them so.
  Datasheetmenuitem1.Visible = true;
  EnhMNM.Visible = CvRB.Checked;
}

}  // namespace kesu
