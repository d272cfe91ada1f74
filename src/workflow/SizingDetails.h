#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "calc/CvCalc.h"
#include "calc/SecondOpinion.h"
#include "calc/ServiceNoise.h"

namespace kesu {

// One line of the details of a sizing: a label and its value; an empty value
// does not apply to the sizing and is not shown.
struct TDetailRow {
  std::string_view label;
  std::string value;
};

// The factors behind a sizing's answer, its predicted noise and the
// standard's second answer, as the page's details and the report show them.
std::vector<TDetailRow> SizingDetailRows(const TSizingFactors& factors, const TNoiseEstimate& noise,
                                         const TSecondOpinion& opinion);

// "Cv 18.71, differs by 0.05 %", "flow 99.93, differs by …" or
// "no answer (why)": the standard's answer after "IEC 60534-2-1: ".
std::string SecondOpinionText(const TSecondOpinion& opinion);

}  // namespace kesu
