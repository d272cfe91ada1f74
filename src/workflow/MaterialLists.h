#pragma once

#include <array>

#include "refdata/ReferenceTables.h"
#include "workflow/SessionRecords.h"

namespace kesu {

inline constexpr int kPropertyRows = 33;

// Water properties by temperature: °F, vapour pressure psia, viscosity cP, SG.
struct WaterPropRow {
  double DegreesF = 0, VP = 0, Visc = 0, SG = 0;
};
// Air viscosity by temperature: °F, cP.
struct AirPropRow {
  double DegreesF = 0, Visc = 0;
};
using TWaterPropTable = std::array<WaterPropRow, kPropertyRows>;
using TAirPropTable = std::array<AirPropRow, kPropertyRows>;

// The four fluid lists of a session.
struct FluidLists {
  TMatData& liquids;
  TMatData& gases;
  TMatData& steam;
  TMatData& mk;  // "Natural Gas" and "Nitrogen", for saved user fluids
};

// (Re)builds the built-in rows of the four fluid lists from the reference
// tables: 37 liquids, 33 gases, one steam row and the two-row MK list. The
// Fluid column of each list is left as it is.
void PopulateMaterialDataStringlists(const ReferenceTables& tables, const FluidLists& lists);

// Fills the water and air property arrays from rows 1 to 33 of their tables.
void PopulateProperties(const ReferenceTables& tables, TWaterPropTable& water, TAirPropTable& air);

}  // namespace kesu
