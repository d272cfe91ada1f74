#pragma once

#include <string_view>

namespace kesu {

// Fluid type codes as the calculator's `Fluid` holds them.
inline constexpr int kLiquid = 1;
inline constexpr int kGas = 2;
inline constexpr int kSteam = 3;

// The three fluid states by name.
enum class Tfluid { Gas, Liquid, Steam };

// "Liquid" for 1, "Gas" for 2, "Steam" for any other code.
std::string_view FluidStateName(int fluidType);

}  // namespace kesu
