#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The valve in its piping: the piping geometry factor Fp for reducers, the
// pipe schedules offered for a pair of pipe sizes, and pipe velocity.
namespace kesu {

inline constexpr int kPipeSizeCount = 16;
inline constexpr int kScheduleCount = 7;

// Schedule names in the order in which they are offered; each selects one
// area column of kPipeFlowAreas.
inline constexpr std::array<std::string_view, kScheduleCount> kScheduleNames{
    "Sched 40", "Sched 80", "Sched 120", "Sched 160", "Sanitary tubing", "XS", "XXS"};

// The single entry of the schedule list when a size is not in the table.
inline constexpr std::string_view kNoAvailableSchedules = "No available schedules";

struct PipeFlowAreaRow {
  double nominalSize;                           // inches
  std::array<double, kScheduleCount> areaSqFt;  // inside flow area, ft²; 0 = no such pipe
};

extern const std::array<PipeFlowAreaRow, kPipeSizeCount> kPipeFlowAreas;

// Piping geometry factor Fp (ISA, N2 = 890) of a valve of nominal size d in
// pipes D1 (upstream) and D2 (downstream), inches, for flow coefficient C:
//   K1 = 0.5 (1 - d²/D1²)², K2 = 1.0 (1 - d²/D2²)²,
//   KB1 = 1 - (d/D1)⁴, KB2 = 1 - (d/D2)⁴, ΣK = K1 + K2 + KB1 - KB2,
//   Fp = (ΣK / N2 x (C / d²)² + 1)^-0.5.
// ΣK is negative when the outlet pipe is larger than the inlet pipe (the
// outlet's Bernoulli term outweighs the rest); past C/d² = sqrt(N2 / -ΣK) the
// factor has no real value and CalcFp returns NaN.
double CalcFp(float d, double d1, double d2, double c);

struct ScheduleList {
  std::vector<std::string> names;
  int upstreamIndex = -1;    // position of the upstream size in kPipeFlowAreas, or -1
  int downstreamIndex = -1;  // position of the downstream size, or -1
};

// Schedules whose area exists at both sizes, in offering order; the single
// entry "No available schedules" when either size is not a table size.
ScheduleList AvailableSchedules(double upstreamSize, double downstreamSize);

// Position of a nominal size in the size column (sizes compared at 1e-5 inch,
// truncated), or -1.
int PipeSizeIndex(double nominalSize);

// Velocity in ft/s of `flow` (gpm, or gpm equivalents after dividing by the
// volume factor) in the pipe of size position `sizeIndex` and schedule
// `scheduleName`: flow / A / volumeFactor x 8.0208542 / 3600. -1 for a name
// that is not a schedule name. The position must have a non-zero area.
double PipeVelocity(int sizeIndex, std::string_view scheduleName, double flow, double volumeFactor);

// The same velocity through a round bore of `boreInches` diameter.
double BoreVelocity(double boreInches, double flow, double volumeFactor);

// The wall of a pipe of size position `sizeIndex` and schedule
// `scheduleName`: the inside diameter from the schedule's flow area,
// Di = sqrt(4 A / π), and the wall thickness ts = (OD - Di) / 2 from the
// size's outside diameter (ASME B36.10 for pipe; the nominal size itself
// for sanitary tubing), inches. No value for a name that is not a schedule,
// a size without that schedule, or an area that leaves no wall.
struct PipeWall {
  double insideDiameter = 0;  // in
  double wallThickness = 0;   // in
};
std::optional<PipeWall> PipeWallOf(int sizeIndex, std::string_view scheduleName);

}  // namespace kesu
