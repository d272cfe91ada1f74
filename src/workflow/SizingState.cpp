#include "workflow/SizingState.h"

namespace kesu {

TSizingState::TSizingState()
    : Tables(ReferenceTables::Shipped()), CvCalc(std::make_unique<TCvCalc>(&calcContext_)) {}

TCvCalc& TSizingState::NewCalculator() {
  CvCalc = std::make_unique<TCvCalc>(&calcContext_);
  return *CvCalc;
}

}  // namespace kesu
