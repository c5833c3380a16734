#pragma once
// Reactions whose rate constant is a named coefficient: the generated code reads
// their RK, so RK follows the coefficient. A K(label) line turns such a reaction
// into a constant one, which then keeps its own value.
#include "boxmodel/chemistry/box_state.h"

namespace boxmodel {

void set_coefficient_rates(BoxState& s);

}  // namespace boxmodel
