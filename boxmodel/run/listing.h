#pragma once
// The run listing's result tables: the index legend before each calculation
// and the block printed at each output time. Legend and value tables share
// one grid of 16-column entries, five to a line, so that every value stands
// under the name it belongs to.
#include "boxmodel/chemistry/box_state.h"

namespace boxmodel {

// Index legend of the calculation about to be integrated: constant species
// with their values, then the indices of the active, build-up/unclassed and
// steady-state species (and of the reactions with WRITR). Nothing in a
// NOPRINTT or fitting run.
void INTPRP(BoxState& s);

// Output time: the listing block (unless NOPRINTT; always after a solver
// failure, with derivatives and rates), then the stored-calculation record.
void PRNTC(BoxState& s);

// The listing half of PRNTC alone.
void print_output_block(BoxState& s);

}  // namespace boxmodel
