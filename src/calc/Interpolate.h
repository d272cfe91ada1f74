#pragma once

namespace kesu {

// Linear interpolation of y at x between (x1, y1) and (x2, y2), without
// clamping: x outside [x1, x2] extrapolates. Two equal abscissas give the
// mean of the ordinates.
constexpr double Interpolate(double x1, double x2, double y1, double y2, double x) {
  if (x2 - x1 == 0.0) return (y1 + y2) / 2.0;
  return y1 + (x - x1) / (x2 - x1) * (y2 - y1);
}

}  // namespace kesu
