#pragma once

#include "refdata/ReferenceTable.h"

namespace kesu {

// The named reference tables a session holds. Copying the bundle is how a
// session gets its own read-only copy: every table shares the process's
// immutable rows, so a copy costs ten reference counts.
struct ReferenceTables {
  ReferenceTable LiqDataSet;         // 37 liquids
  ReferenceTable GasDataSet;         // 33 gases
  ReferenceTable SteamDataSet;       // 67 saturation points
  ReferenceTable WaterPropsDataSet;  // 33 temperatures
  ReferenceTable AirPropsDataSet;    // 33 temperatures
  ReferenceTable OnOffDataSet;       // 24 on/off ball valves
  ReferenceTable CharseatsDataSet;   // 66 characterized seats
  ReferenceTable PressureDataSet;    // 10 pressure units
  ReferenceTable LiqFlowDataSet;     // 9 liquid flow units
  ReferenceTable GasFlowDataSet;     // 24 gas flow units

  // The tables as shipped, built on first use (thread-safe) and never written.
  static const ReferenceTables& Shipped();
};

}  // namespace kesu
