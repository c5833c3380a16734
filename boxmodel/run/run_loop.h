#pragma once
// The run loop of the box model: model sections, the calculation blocks of
// each, the passes of a fitting run, and the end of the run. The routines of
// the other parts are called through s.driver.steps.
#include "boxmodel/chemistry/box_state.h"

namespace boxmodel {

// Everything after INTINI: sections and calculations, then end_of_run.
void run_model_input(BoxState& s);

// The run summary (console and listing), INTEND, and VARYCO.TMP with WRITCO.
void end_of_run(BoxState& s);

// Seconds of the run so far (never negative, also across midnight).
float run_seconds(BoxState& s);

}  // namespace boxmodel
