#pragma once
// The run's verdict for the single-run driver: the lines of STATUS.TMP.
#include "boxmodel/chemistry/box_state.h"
#include "platform/records.h"

namespace boxmodel {

// In priority order: input errors (also a fit that did not finish),
// a solver failure anywhere in the run, tracked maxima, the fit's lines, "INT OK".
void write_status_lines(BoxState& s, platform::RecordSink& status);

}  // namespace boxmodel
