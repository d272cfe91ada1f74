#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "ReportTestSupport.h"
#include "reports/ReportOutput.h"
#include "ui/Controls.h"
#include "ui/WebApplication.h"
#include "workflow/SizingPage.h"
#include "workflow/UserSessionUnit.h"

namespace kesu::reports {

// One browser user: a session, its application over a files folder of its
// own (holding the installed layout file unless told otherwise), the session
// bound to the thread and the sizing page made after them.
class ReportPageSession {
 public:
  explicit ReportPageSession(bool withLayout = true)
      : ReportPageSession(withLayout, TPageHolding::Owned) {}
  ReportPageSession(const ReportPageSession&) = delete;
  ReportPageSession& operator=(const ReportPageSession&) = delete;

  Tcalderform& Page() { return *page_; }
  TIWUserSession& Session() { return session_; }
  const TIWUserSession& Session() const { return session_; }
  ui::TWebApplication& App() { return app_; }
  const std::filesystem::path& Files() const { return files_.Path(); }

  // Selects the entry of a combo or list box whose text is `text`.
  template <class List>
  void Choose(List& list, const std::string& text) {
    for (std::size_t i = 0; i < list.Items.size(); ++i) {
      if (list.Items[i] == text) {
        list.ItemIndex = static_cast<int>(i);
        return;
      }
    }
    ADD_FAILURE() << list.Name() << " has no entry " << text;
  }

 protected:
  // How the sizing page is held: not made at all, owned by this object, or
  // shown in the application (which then owns it).
  enum class TPageHolding { None, Owned, Shown };

  ReportPageSession(bool withLayout, TPageHolding holding) {
    if (withLayout) CopyInstalledReportFiles(files_.Path());
    if (holding == TPageHolding::None) return;
    auto page = std::make_unique<Tcalderform>(app_);
    page_ = page.get();
    if (holding == TPageHolding::Shown) {
      app_.ShowPage(std::move(page));
    } else {
      ownedPage_ = std::move(page);
    }
    app_.TakeActions();
  }

 private:
  // In this order: the application works in the folder, the scope binds the
  // session and the page takes the bound session when made.
  TempFolder files_;
  TIWUserSession session_;
  ui::TWebApplication app_{"s" + std::to_string(reinterpret_cast<std::uintptr_t>(this)),
                           files_.Path()};
  TCurrentSessionScope scope_{session_};
  std::unique_ptr<Tcalderform> ownedPage_;
  Tcalderform* page_ = nullptr;
};

// A report that could not be made has told the user once, with a message
// that starts with the report error prefix and says more, has left the same
// text in the session and has opened no window.
inline void ExpectReportFailureTold(const ui::TClientActions& actions,
                                    const TIWUserSession& session, const std::string& context) {
  EXPECT_TRUE(actions.Calls.empty()) << context;
  ASSERT_EQ(actions.Messages.size(), 1u) << context;
  const std::string& message = actions.Messages[0];
  EXPECT_EQ(message.rfind(kReportErrorPrefix, 0), 0u) << context << ": " << message;
  EXPECT_GT(message.size(), kReportErrorPrefix.size()) << context << ": " << message;
  EXPECT_EQ(session.amessage, message) << context;
}

}  // namespace kesu::reports
