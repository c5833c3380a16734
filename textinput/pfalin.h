#pragma once
// Interval means of a piecewise-linear table (spectra over wavelength bands).
#include <cstdint>

#include "platform/array1.h"

namespace textinput {

// YOUT(J), J = 1..NOUT, = the mean over [XB(J), XB(J+1)] of the straight
// pieces through (XIN(I), YIN(I)), I = 1..NIN, taken as 0 outside the table.
// XIN and XB ascending.  A zero-width interval that overlaps the table stops
// the program with "BAD SWL ON CALL TO PFALIN".
void PFALIN(platform::Span1<float> YOUT, int16_t NIN, platform::Span1<const float> XIN,
            platform::Span1<const float> YIN, int16_t NOUT, platform::Span1<const float> XB);

}  // namespace textinput
