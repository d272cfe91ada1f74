#include "workflow/UserSessionUnit.h"

#include <stdexcept>

namespace kesu {

namespace {
// Per thread, not per process: each pool thread serves one request at a time.
thread_local TIWUserSession* tCurrentSession = nullptr;
}  // namespace

TIWUserSession& CurrentSession() {
  if (tCurrentSession == nullptr) throw std::logic_error("CurrentSession() outside a request");
  return *tCurrentSession;
}

TCurrentSessionScope::TCurrentSessionScope(TIWUserSession& session) : previous_(tCurrentSession) {
  tCurrentSession = &session;
}

TCurrentSessionScope::~TCurrentSessionScope() {
  tCurrentSession = previous_;
}

}  // namespace kesu
