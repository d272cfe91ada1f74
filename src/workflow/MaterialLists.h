#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "refdata/ReferenceTables.h"
#include "ui/Limits.h"
#include "workflow/SessionRecords.h"

namespace kesu {

// The longest name a user gives a fluid (in the fluid panel, or saved in a
// user fluid's cookie), without the "(USR) " the lists put before it and the
// " @ temperature" after it.
inline constexpr std::size_t kMaxFluidNameChars = ui::limits::kMaxNameChars;

// The fluid panel's name entry shows listed names as well as typed ones:
// "(USR) ", the name, " @ ", the temperature as typed (a number entry) and
// the scale ("°F").
inline constexpr std::size_t kMaxFluidEntryChars =
    6 + kMaxFluidNameChars + 3 + ui::limits::kMaxNumberChars + 2;

// Fluids applied in one session, kept at the top of each fluid list. Nobody
// compares fifty fluids of one sizing; past this the oldest applied fluid
// leaves its list, since applying is the action the user is taking now and
// an applied fluid lives only in this session anyway (the user fluids are
// the ones kept). Each list holds its own fifty.
inline constexpr int kMaxInsertedFluids = 50;

// User fluids saved in the browser's cookies: fifty cookies of a few hundred
// bytes each stay well inside the request header limit of the server and the
// per-site cookie limits of browsers. Saving one more is refused with a
// message (deleting a saved fluid is the user's decision); cookies past
// fifty that a browser holds anyway are not loaded.
inline constexpr int kMaxUserFluids = 50;

// The name a user gave the fluid in `text` (an entry or a saved name): without
// a leading "(USR) " and without what follows the blank before the first "@".
std::string_view FluidBaseName(std::string_view text);

// Stops the handler with a TUserError when the name in `text` is longer than
// kMaxFluidNameChars.
void CheckFluidName(std::string_view text);

// Call after inserting a fluid row at the top (position 0) of every column of
// `list`: it counts the row as applied in this session and, past
// kMaxInsertedFluids, drops the oldest applied row from every column.
void CountInsertedFluid(TMatData& list);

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
// Fluid column of each list is left as it is; no row counts as applied.
void PopulateMaterialDataStringlists(const ReferenceTables& tables, const FluidLists& lists);

// Fills the water and air property arrays from rows 1 to 33 of their tables.
void PopulateProperties(const ReferenceTables& tables, TWaterPropTable& water, TAirPropTable& air);

}  // namespace kesu
