#pragma once
// The steps of the fitting step, shared by its source files.
#include "boxmodel/chemistry/box_state.h"
#include "boxmodel/fitting/fit_files.h"

namespace boxmodel::fit_detail {

// What follows a step: another pass over the runs, or the end of the fit.
enum class Next { pass, end };

// The optimisation log: header and start line after the base pass, a line per
// accepted iteration (both also on the console), the end line.
void log_start(BoxState& s);
void log_iteration(BoxState& s);
void log_end(BoxState& s);

// OPT.CMD in the LOG= directory: applied and deleted.
void read_command_file(BoxState& s);

// Chi-square of a base or trial pass from its output (file 7, rewound);
// stops when no point has a weight.
float chi_square(BoxState& s);

// The normal equations from the last derivative pass's output, with their listing.
void normal_equations(BoxState& s);

// A new estimate from ALPHA and BETA with the current lambda, raising lambda
// while the estimate is out of range.
Next marquardt_step(BoxState& s);

// Lambda times 10 after a rejected or out-of-range estimate; P back to PLAST.
void larger_lambda(BoxState& s);

// Starts an iteration: its first derivative pass.
void start_iteration(BoxState& s);

// The records of the pass that no output time reached, passed on with weight 0.
void pass_remaining_records(BoxState& s);

}  // namespace boxmodel::fit_detail
