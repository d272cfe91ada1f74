#pragma once

#include <string>
#include <vector>

#include "workflow/SizingState.h"

namespace kesu {

// The session object: everything that belongs to one browser user. Created
// when the session starts, before any page of it is built.
//
// This holds the fields the entry page, the menus and the administrator login
// use; the fluid lists, calculator, units, results and report state join it
// with the sizing workflow.
class TIWUserSession : public TSizingState {
 public:
  // Brand chosen on the entry page: 1 Miniset, 2 Cleanspan, 3 Calder.
  int Identity = 0;
  // Version text; every sizing run sets it to kVersion.
  std::string Version;

  // Preference flags; the entry page sets them (SetEntryPagePreferences).
  bool Loadpreset = false;
  bool AutoloadFluids = false;
  bool AutoloadFluidflag = false;
  bool AutoloadAdvTools = false;
  bool SuppressWarnings = false;
  bool RecursiveFL = false;

  // The cookies of the request, one entry of the form name=value each.
  std::vector<std::string> AllcookiesList;

  // Saved cases and preferences: the saved-case cookie lines collected by
  // File, Load, and the one preference line last written.
  StringList Savedfilelist;
  StringList PreferenceList;
  // User fluids: the user-fluid cookie values in cookie-number order, and the
  // fields of each loaded user fluid in parallel lists (CustomIndex holds
  // each one's cookie name).
  StringList UserMaterialList;
  StringList CustomIndex, CustomMaterial, CustomFluid, CustomTemp, CustomScale, CustomVPorSH,
      CustomCPorComp, CustomVisc, CustomSG, CustomValveID;
  TMatData CustomMat;

  // The preference flags as the entry page leaves them for the sizing page:
  // no preset loaded, user fluids loaded automatically, warnings shown, no
  // advanced tools, no recursive FL.
  void SetEntryPagePreferences() {
    Loadpreset = false;
    AutoloadFluids = true;
    AutoloadFluidflag = true;
    AutoloadAdvTools = false;
    SuppressWarnings = false;
    RecursiveFL = false;
  }
};

// The version every sizing run writes into the session.
inline constexpr const char* kVersion = "2.153";

// The session whose request the calling thread is serving. The web layer
// binds it for the length of each request; calling it outside a request is a
// programming error and throws std::logic_error.
TIWUserSession& CurrentSession();

// Binds `session` as CurrentSession() on this thread until destroyed.
class TCurrentSessionScope {
 public:
  explicit TCurrentSessionScope(TIWUserSession& session);
  TCurrentSessionScope(const TCurrentSessionScope&) = delete;
  TCurrentSessionScope& operator=(const TCurrentSessionScope&) = delete;
  ~TCurrentSessionScope();

 private:
  TIWUserSession* previous_;
};

}  // namespace kesu
