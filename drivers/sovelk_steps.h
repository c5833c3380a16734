#pragma once
// The children of one run: the lumping program, the box-model build (with
// its one retry on the default model) and what follows a stored calculation.
#include "drivers/sovelk_state.h"

namespace drivers {

// Lumps the run input file; on success the model is the build named in the
// status file. False with the error text set.
bool run_lumping(SovelkState& s);

enum class ModelOutcome {
    succeeded,  // the status file said "INT OK"
    failed,     // error text set
    shown,      // INTFILE: the model command was shown, not run
};
ModelOutcome run_model(SovelkState& s);

// After a successful model run: the O3-NO channels, the index entry and the
// post-run program, when the run stored a new calculation.
void finish_run(SovelkState& s);

}  // namespace drivers
