#pragma once
// End of a box-model run: input files closed, scratch files deleted, the
// calculation counter rewritten (it is current already: STOREC rewrites it as
// each number is given), the listing kept or deleted, the model's CSV file
// closed and the status file STATUS.TMP written.
#include "boxmodel/chemistry/box_state.h"

namespace boxmodel {

void INTEND(BoxState& s);

// Input files closed and the run's scratch files deleted: the absorption
// data, the fit's data and input files, the varying coefficients. INTEND does
// it, and so does every stop of the run.
void delete_scratch_files(BoxState& s);

// The same scratch names (and the counter's own scratch file) for deletion
// when a keyboard break or an arithmetic failure ends the program; called
// once the directories are known.
void register_scratch_files(const BoxState& s);

}  // namespace boxmodel
