#pragma once
// Integration of one calculation and the four fixed wrappers around the
// mechanism's generated routines.
//
//   INT(s);                      // T0 to TEND: solver, breakpoints, output times
//   DIFFUN(s, T, YDOT);          // right-hand side; state in C from IFACT on
//
// The wrappers are the only callers of the generated routines: KCONST (the
// varying coefficients at T0, then CONSTR), DIFFUN (time-dependent inputs,
// then DIFUN), KBLDUP (BLDUP into OUT) and KSXTRA (SXTRA into the solver's D).
#include "boxmodel/chemistry/box_state.h"
#include "platform/array1.h"

namespace boxmodel {

// Integrates the current calculation from T0 to TEND. On a solver failure
// LABORT is set and TEND is lowered to the failure time.
void INT(BoxState& s);

// Time-varying coefficients at T0, then the derived coefficients.
void KCONST(BoxState& s);

// Derivatives of the active species at time T into YDOT(1..NEQ); the rates
// land in the solver block's RATE and the steady-state species in C.
// Time-dependent inputs (varying coefficients, dilution, temperature, light)
// are refreshed only when T differs from the last such evaluation.
void DIFFUN(BoxState& s, float T, platform::Span1<float> YDOT);

// Formation rates of the build-up species from the latest rates, OUT(1..NBUILD).
void KBLDUP(BoxState& s, float T, platform::Span1<float> OUT);

// Extra derivative terms into the solver block's D.
void KSXTRA(BoxState& s, float T);

}  // namespace boxmodel
