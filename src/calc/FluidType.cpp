#include "calc/FluidType.h"

namespace kesu {

std::string_view FluidStateName(int fluidType) {
  switch (fluidType) {
    case kLiquid:
      return "Liquid";
    case kGas:
      return "Gas";
    default:
      return "Steam";
  }
}

}  // namespace kesu
