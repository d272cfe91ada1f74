#include "calc/PipingGeometry.h"

#include <cmath>
#include <cstdint>
#include <numbers>

#include "calc/Constants.h"

namespace kesu {
namespace {

// Sizes are compared after scaling by this and truncating toward zero.
constexpr double kSizeMatchScale = 100000.0;
// Beyond every nominal size of the table (inches).
constexpr double kLargestNominalSize = 1000.0;
constexpr double kSecondsPerHour = 3600.0;
constexpr double kSquareInchesPerSquareFoot = 144.0;

}  // namespace

// clang-format off
// Inside flow area, ft², per nominal size (in) and schedule:
//                 Sched 40  Sched 80  Sched 120 Sched 160 Sanitary  XS        XXS
const std::array<PipeFlowAreaRow, kPipeSizeCount> kPipeFlowAreas{{
    {0.25, {0.00072, 0.0005, 0, 0, 0, 0.0005, 0}},
    {0.38, {0.00133, 0.00098, 0, 0, 0, 0.00098, 0}},
    {0.5, {0.00211, 0.00163, 0, 0.00118, 0.00076, 0.00163, 0.0064}},
    {0.75, {0.00371, 0.003, 0, 0.00206, 0.00213, 0.003, 0.01102}},
    {1, {0.006, 0.00499, 0, 0.00362, 0.00418, 0.00499, 0.01522}},
    {1.25, {0.0104, 0.00891, 0, 0.00734, 0, 0.00891, 0.02276}},
    {1.5, {0.01414, 0.01225, 0, 0.00976, 0.01031, 0.01225, 0.02794}},
    {2, {0.0233, 0.0205, 0, 0.01556, 0.01917, 0.0205, 0.03818}},
    {2.5, {0.03322, 0.02942, 0, 0.02463, 0.03076, 0.02942, 0.04498}},
    {3, {0.0513, 0.04587, 0, 0.03755, 0.04508, 0.04587, 0.05842}},
    {4, {0.0884, 0.07986, 0.07163, 0.06447, 0, 0.07986, 0.08006}},
    {5, {0.139, 0.1263, 0.1136, 0.1015, 0, 0.1263, 0.1032}},
    {6, {0.2006, 0.181, 0.165, 0.1069, 0, 0.181, 0.12438}},
    {8, {0.3474, 0.3171, 0.2819, 0.2532, 0, 0.317, 0.17463}},
    {10, {0.5475, 0.4989, 0.4481, 0.3941, 0, 0.499, 0.4176}},
    {12, {0.7773, 0.7058, 0.6303, 0.5592, 0, 0.777, 0.6303}},
}};
// clang-format on

double CalcFp(float d, double d1, double d2, double c) {
  const auto square = [](double x) { return x * x; };
  const double dv = d;
  const double dSq = dv * dv;
  const double r1 = dSq / (d1 * d1);         // d² / D1²
  const double r2 = dSq / (d2 * d2);         // d² / D2²
  const double k1 = 0.5 * square(1.0 - r1);  // inlet reducer
  const double k2 = 1.0 * square(1.0 - r2);  // outlet increaser
  const double kb1 = 1.0 - square(r1);       // Bernoulli, inlet: 1 - (d / D1)⁴
  const double kb2 = 1.0 - square(r2);       // Bernoulli, outlet: 1 - (d / D2)⁴
  const double sumK = k1 + k2 + kb1 - kb2;
  return 1.0 / std::sqrt(sumK / kN2 * square(c / dSq) + 1.0);  // (…)^-0.5
}

int PipeSizeIndex(double nominalSize) {
  const auto key = [](double size) { return static_cast<std::int64_t>(size * kSizeMatchScale); };
  // Only a size in the table's range can match; anything else (a huge or
  // non-finite number from a file) must not reach the integer conversion.
  if (!(nominalSize >= 0 && nominalSize <= kLargestNominalSize)) return -1;
  for (int i = 0; i < kPipeSizeCount; ++i) {
    if (key(kPipeFlowAreas[static_cast<std::size_t>(i)].nominalSize) == key(nominalSize)) return i;
  }
  return -1;
}

ScheduleList AvailableSchedules(double upstreamSize, double downstreamSize) {
  ScheduleList result;
  result.downstreamIndex = PipeSizeIndex(downstreamSize);
  result.upstreamIndex = PipeSizeIndex(upstreamSize);
  if (result.upstreamIndex < 0 || result.downstreamIndex < 0) {
    result.names.emplace_back(kNoAvailableSchedules);
    return result;
  }
  const auto& up = kPipeFlowAreas[static_cast<std::size_t>(result.upstreamIndex)].areaSqFt;
  const auto& down = kPipeFlowAreas[static_cast<std::size_t>(result.downstreamIndex)].areaSqFt;
  for (std::size_t s = 0; s < kScheduleNames.size(); ++s) {
    if (up[s] != 0.0 && down[s] != 0.0) result.names.emplace_back(kScheduleNames[s]);
  }
  return result;
}

namespace {

// flow / A / volumeFactor x 8.0208542 / 3600, ft/s.
double VelocityThrough(double areaSqFt, double flow, double volumeFactor) {
  return flow / areaSqFt / volumeFactor * kCuFtPerHourPerGpm / kSecondsPerHour;
}

}  // namespace

double PipeVelocity(int sizeIndex, std::string_view scheduleName, double flow,
                    double volumeFactor) {
  for (std::size_t s = 0; s < kScheduleNames.size(); ++s) {
    if (kScheduleNames[s] == scheduleName) {
      return VelocityThrough(kPipeFlowAreas.at(static_cast<std::size_t>(sizeIndex)).areaSqFt[s],
                             flow, volumeFactor);
    }
  }
  return -1.0;
}

double BoreVelocity(double boreInches, double flow, double volumeFactor) {
  const double area = std::numbers::pi * boreInches * boreInches / 4 / kSquareInchesPerSquareFoot;
  return VelocityThrough(area, flow, volumeFactor);
}

namespace {

// Outside diameters of the pipe sizes of kPipeFlowAreas, in the same order,
// inches (ASME B36.10M).
constexpr std::array<double, kPipeSizeCount> kPipeOutsideDiameters{
    0.540, 0.675, 0.840, 1.050, 1.315, 1.660, 1.900,  2.375,
    2.875, 3.500, 4.500, 5.563, 6.625, 8.625, 10.750, 12.750};
constexpr std::string_view kSanitaryTubing = "Sanitary tubing";

}  // namespace

std::optional<PipeWall> PipeWallOf(int sizeIndex, std::string_view scheduleName) {
  if (sizeIndex < 0 || sizeIndex >= kPipeSizeCount) return std::nullopt;
  const auto row = static_cast<std::size_t>(sizeIndex);
  for (std::size_t s = 0; s < kScheduleNames.size(); ++s) {
    if (kScheduleNames[s] != scheduleName) continue;
    const double area = kPipeFlowAreas[row].areaSqFt[s] * kSquareInchesPerSquareFoot;
    if (!(area > 0)) return std::nullopt;
    const double inside = std::sqrt(4 * area / std::numbers::pi);  // Di = sqrt(4 A / π)
    const double outside = scheduleName == kSanitaryTubing ? kPipeFlowAreas[row].nominalSize
                                                           : kPipeOutsideDiameters[row];
    const double wall = (outside - inside) / 2;
    if (!(wall > 0)) return std::nullopt;
    return PipeWall{inside, wall};
  }
  return std::nullopt;
}

}  // namespace kesu
