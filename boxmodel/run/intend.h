#pragma once
// End of a box-model run: input files closed, scratch files deleted, the
// calculation counter rewritten, the listing kept or deleted, the model's CSV
// file closed and the status file STATUS.TMP written.
#include "boxmodel/chemistry/box_state.h"

namespace boxmodel {

void INTEND(BoxState& s);

}  // namespace boxmodel
