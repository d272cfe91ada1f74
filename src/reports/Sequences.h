#pragma once

#include <string>
#include <string_view>

#include "reports/ReportOutput.h"
#include "ui/Page.h"
#include "workflow/SessionRecords.h"
#include "workflow/SizingPage.h"

// The multi-case and Enhanced NMM sequences: the user sets up a condition on
// the sizing page and accepts it, sets up the next and accepts it, and so
// on; each acceptance sizes and copies the results into one record of the
// session's MCResults. The last one produces the sequence's report: the
// multi-case table (2 to 6 cases) or the Normal-Min-Max report (minimum,
// normal, maximum).
namespace kesu::reports {

// The pressure texts of a record: the calculator pressure (psi, on the basis
// it was entered) in the selected unit with two decimals, and the suffix that
// names the unit and basis: " psig"-style units as they are for gage entry,
// " psia" for absolute psi, " <unit> (abs)" for other absolute units.
std::string SequencePressureNumber(double psi, double pmf);
std::string SequencePressureSuffix(bool gage, std::string_view units);

// The record of the condition the last sizing run left on the page: the
// fields the multi-case report prints, or those the Normal-Min-Max report
// prints.
TMCResult MultiCaseRecord(const Tcalderform& page);
TMCResult EnhancedNMMRecord(const Tcalderform& page);

// Multi-Case, 2 Cases ... 6 Cases: a multi-case sequence of that many cases.
void Case2menuClick(Tcalderform& page, const ui::TEventParams& params);
void Case3menuClick(Tcalderform& page, const ui::TEventParams& params);
void Case4menuClick(Tcalderform& page, const ui::TEventParams& params);
void Case5menuClick(Tcalderform& page, const ui::TEventParams& params);
void Case6menuClick(Tcalderform& page, const ui::TEventParams& params);
// The "Enhanced NMM" results radio: sizes for the normal view and starts a
// sequence of minimum, normal and maximum conditions.
void EnhMNMClick(Tcalderform& page, const ui::TEventParams& params);
// The accept button: sizes (twice, as the page's own refresh does), records
// the condition and moves to the next prompt, or produces the report after
// the last one. A sizing that stops with a message records nothing: the
// prompt stays and the user corrects the entry.
void MCbuttonAcceptClick(Tcalderform& page, const ui::TEventParams& params);
// The sequence's Cancel button: leaves the sequence, dropping its records.
void MCbuttonCancelClick(Tcalderform& page, const ui::TEventParams& params);

// Connects the menus, the radio and the buttons to their handlers (called by
// the wiring point in src/web).
void BindSequenceHandlers(Tcalderform& page);

}  // namespace kesu::reports
