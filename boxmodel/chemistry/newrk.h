#pragma once
// Temperature-dependent rate constants and the coefficients tabulated against
// temperature, for the current temperature run.TEMP.
//   NEWRK(s, 0)   every reaction 1..NRXN in order, then the coefficient table
//   NEWRK(s, n)   reaction n only (n > 0)
//   NEWRK(s, -1)  the coefficient table only
// Only Arrhenius (4), fall-off (5) and temperature-table (6) reactions are
// recomputed; every other reaction keeps its rate constant.
#include <cstdint>

#include "boxmodel/chemistry/box_state.h"

namespace boxmodel {

inline constexpr float RGAS = 0.0019872f;  // gas constant, kcal/(mol K)

void NEWRK(BoxState& s, int16_t IRX);

}  // namespace boxmodel
