#pragma once
// The chamber-data editor commands that set one run's new calibration factor
// and uncertainty (GC program).
#include <cstdint>

#include "platform/fixed_string.h"
#include "platform/records.h"

namespace calibration {

// ISTAT: 0, 1, 2 the run's flag; -1 a problem run or one without assignment;
// -2 a run beyond its assignment's end.  U is absolute (negative: an error
// value); UMIN is a fraction.  A run id whose second character is "#" or "*"
// is a flagged (date-matched) id.
void CPOOUT(platform::RecordSink& out, int16_t ISTAT, const platform::FixedString<8>& SPNAME,
            const platform::FixedString<8>& RUNID, float F, float U, const platform::FixedString<4>& INST, float UMIN);

}  // namespace calibration
