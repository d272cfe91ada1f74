#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "refdata/ReferenceTable.h"
#include "workflow/StringList.h"

// The ball valve catalogue as the sizing page offers it: the size list of
// on/off and control sizing, the reading of a size entry, the listed Cv of an
// on/off size and the trims of a control size.
namespace kesu {

inline constexpr std::string_view kFullPort = "Full Port";
inline constexpr std::string_view kReducedPort = "Red. Port";
inline constexpr std::string_view kRoundPortTrim = "RND PORT";

// Size list entries: on/off entries from OnOffDataSet ("8.00 in  Full Port"),
// control entries from the "RND PORT" rows of CharseatsDataSet ("8.00"),
// largest size first and, within a size, largest Cv first; duplicates removed.
std::vector<std::string> SizeEntries(const ReferenceTable& valveTable, bool onOff);

struct SizeEntry {
  std::string portText;  // last 9 characters: "Full Port" or "Red. Port" for on/off entries
  float size = 0;        // nominal size, inches, in single precision as the calculator holds it
  bool valid = false;    // false when the number part is not a number
};

// Reads a size entry: the number up to and including the first blank (the
// whole entry when there is none), and the port text.
SizeEntry ReadSizeEntry(std::string_view entry);

// The listed Cv values of an on/off size entry, in the shortest general form,
// with the port ("Full Port" or "Red. Port") that selected them.
struct ListedCvs {
  std::vector<std::string> cvs;
  std::string trim;
};
ListedCvs ValidCvs(std::string_view entry, const ReferenceTable& onOffTable);

// The trim names of a control size entry, smallest maximum Cv first, so
// "RND PORT" comes last.
StringList GetControlDescrlists(std::string_view entry, const ReferenceTable& charseatsTable);

// Cv, FL and xT of a characterized seat at a percentage of travel.
struct TrimValues {
  double Cv = 0;
  double FL = 0;
  double Xt = 0;
};

// The values of trim `trim` of the control size entry `sizeEntry` at
// `capacity` percent, interpolated linearly in the 10 % band that holds it
// (below 10 %: from Cv 0, FL at 10 % and xT 1.0; from 90 % on, including
// above 100 %: towards MAXCV, FL100PCT and XT100PCT). No value when the size
// has no such trim.
std::optional<TrimValues> TrimValuesAt(const ReferenceTable& charseatsTable, std::string_view trim,
                                       std::string_view sizeEntry, double capacity);

// The values of a trim fully open: MAXCV, FL100PCT and XT100PCT.
std::optional<TrimValues> TrimFullyOpen(const ReferenceTable& charseatsTable, std::string_view trim,
                                        std::string_view sizeEntry);

// MAXCV of the round port of the control size entry (the catalogue Cv of that
// size); no value when there is none.
std::optional<double> RoundPortMaxCv(const ReferenceTable& charseatsTable,
                                     std::string_view sizeEntry);

// A control valve is proposed only where it passes the required Cv at no
// more than this travel, percent, leaving room to control.
inline constexpr double kMaxProposalTravelPercent = 90;

// A valve the proposal may choose: a size list entry with the capacity it is
// judged by (on/off entries: their largest listed Cv; control sizes: the
// round port's Cv at the proposal's travel).
struct ProposedValve {
  std::string entry;  // the size list's entry
  float size = 0;     // nominal size, inches
  double cv = 0;
};

// Every entry of the size list as a proposal candidate, smallest size first
// and, within a size, least capacity first (a reduced port before a full
// port); control sizes judged at `maxTravelPercent`.
std::vector<ProposedValve> ProposalCandidates(const ReferenceTable& valveTable, bool onOff,
                                              double maxTravelPercent);

// The first candidate whose capacity covers `requiredCv`: the smallest listed
// valve that does. No value when none covers it.
std::optional<ProposedValve> SmallestCoveringValve(const std::vector<ProposedValve>& candidates,
                                                   double requiredCv);

// The travel, percent, at which trim `trim` of the control size entry passes
// `cv`: the inverse of the trim's Cv, linear within each 10 % band (and
// rising with travel). No value when the size has no such trim or the trim
// fully open passes less than `cv`.
std::optional<double> TravelForCv(const ReferenceTable& charseatsTable, std::string_view trim,
                                  std::string_view sizeEntry, double cv);

}  // namespace kesu
