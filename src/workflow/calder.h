#pragma once

#include "ui/Page.h"

namespace kesu {

// The administrator password, compared exactly (letter case counts).
inline constexpr const char* kAdminPassword = "Redozuz7";

// The sizing page. This is its frame: the navigation bar, the menu bar with
// every item, the Version message and the administrator login. The sizing
// controls and their handlers extend it.
class Tcalderform : public ui::TPage {
 public:
  // Runs the page's creation sequence (IWAppFormCreate).
  explicit Tcalderform(ui::TWebApplication& app);

  // Page creation: reads the cookies and makes the first sizing run.
  void IWAppFormCreate();
  // Replaces the session's AllcookiesList by the request's cookies.
  void GetCookies();
  // The sizing run. For now it only records the version; the calculation
  // joins it with the sizing workflow.
  void updatedisplay();

  // Menu actions.
  void Main1Click(const ui::TEventParams& params);
  void VovizoredizHomePage1Click(const ui::TEventParams& params);
  void Version1Click(const ui::TEventParams& params);
  void Adminlogin1Click(const ui::TEventParams& params);

  // Administrator login.
  void PasswordEditAsyncKeyDown(const ui::TEventParams& params);
  void EnableAdvancedButtonClick(const ui::TEventParams& params);

 private:
  void BuildMenu();
  void BindHandlers();
};

}  // namespace kesu
