#pragma once
// Per-step hook of the integration: the progress and debug lines, maxima of
// the tracked species, and the trapezoid integration of the build-up species
// and (on request) of the reaction rates over the solver's accepted steps.
//
//   NEWSTP(s, TN, YH);  // from the solver after every accepted step
//   NEWST(s, T, Y);     // from the integration at the start and output times:
//                       // puts the values due at T into C and RINTOUT
#include "boxmodel/chemistry/box_state.h"
#include "platform/array1.h"

namespace boxmodel {

// TN the time of the step just accepted, YH its active-species values.
void NEWSTP(BoxState& s, float TN, platform::Span1<const float> YH);

// T the start time (LFIRST set) or an output time, Y the active species at T.
void NEWST(BoxState& s, float T, platform::Span1<const float> Y);

}  // namespace boxmodel
