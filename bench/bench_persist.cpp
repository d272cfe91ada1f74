// Cost of restoring a case from its save string (a sizing file loaded, the
// preset applied at a session's first page): every step runs the page's
// handlers, and most of them size the case, so a restore costs about a dozen
// sizing runs. Each repetition times one restore; the aggregates give its
// median over the repetitions.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <utility>

#include "persist/CaseSaveString.h"
#include "ui/WebApplication.h"
#include "workflow/SizingPage.h"
#include "workflow/UserSessionUnit.h"

namespace kesu {
namespace {

const ui::TEventParams kNone;

// One session with its sizing page, as a browser's first visit leaves it.
struct SizingSession {
  TIWUserSession session;
  ui::TWebApplication app{"bench", "/nonexistent"};
  Tcalderform* page = nullptr;
  SizingSession() {
    const TCurrentSessionScope scope(session);
    auto owned = std::make_unique<Tcalderform>(app);
    page = owned.get();
    app.ShowPage(std::move(owned));
  }
};

enum Case : int64_t { kOnOffWater, kControlTrim };

void Choose(ui::TItemsControl& list, const std::string& text) {
  for (std::size_t i = 0; i < list.Items.size(); ++i) {
    if (list.Items[i] == text) list.ItemIndex = static_cast<int>(i);
  }
}

std::string SavedCase(Case c) {
  SizingSession s;
  Tcalderform& p = *s.page;
  if (c == kControlTrim) {
    // Gas, control sizing, the 1.50 in. "60 deg V" full-port trim at 70 %.
    p.GasRB.Check();
    p.GasRBClick(kNone);
    p.ControlRB.Check();
    p.ControlRBClick(kNone);
    Choose(p.SizeCombo, "1.50");
    p.SizeComboChange(kNone);
    p.CvPercedit.Text = "70";
    Choose(p.FullportListbox, "60 deg V");
    p.FullportListboxClick(kNone);
    p.CharseatOKClick(kNone);
  } else {
    Choose(p.SizeCombo, "2.00 in  Full Port");
    p.SizeComboChange(kNone);
  }
  return persist::Createsavestring(p);
}

void BM_Loadrestore(benchmark::State& state) {
  static SizingSession session;
  const std::string saved = SavedCase(static_cast<Case>(state.range(0)));
  for (auto _ : state) {
    persist::Loadrestore(*session.page, saved);
    session.app.TakeActions();
  }
}
BENCHMARK(BM_Loadrestore)
    ->ArgName("case")
    ->Arg(kOnOffWater)
    ->Arg(kControlTrim)
    ->Iterations(1)
    ->Repetitions(1000)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kesu
