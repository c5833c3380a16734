#pragma once
// Start of a box-model run: command line, model input file, listing and the
// configuration keys of MODELING.PRM and the named parameter file.
#include "boxmodel/chemistry/box_state.h"

namespace boxmodel {

// Reads s.driver.command_tail ("<input name> [<parameter file>] [MAX <species>]").
// Ends the program with status 1 (no input name, no <name>.INT) or 2 (named
// parameter file missing).
void INTINI(BoxState& s);

}  // namespace boxmodel
