#pragma once
// Linear interpolation of a table at a series of ascending points.
#include <cstdint>

#include "platform/array1.h"

namespace lumping {

// YOUT(j) = the straight line through (XIN(i), YIN(i)), i = 1..NIN, at XOUT(j),
// j = 1..NOUT. Below the table YOUT is YIN(1), above it YIN(NIN) (FILL in both
// places when FILL is not 0). IND on return:
//   0 inside the table, 1 a point below it, 2 a point at or above its last
//   abscissa, 3 both; -1 the table's abscissae descend, -2 the output points
//   descend, -3 NIN or NOUT not above 0 (nothing done).
void ARALIN(platform::Span1<float> YOUT, int16_t NIN, platform::Span1<const float> XIN,
            platform::Span1<const float> YIN, int16_t NOUT, platform::Span1<const float> XOUT, int16_t& IND,
            float FILL);

}  // namespace lumping
