#pragma once
// In-place inversion of a small square matrix.
#include <cstdint>

#include "platform/array1.h"

namespace textinput {

// A(1:N*N), column order, replaced by its inverse: Gauss-Jordan elimination
// without pivot search, the pivots taken from the last diagonal element back
// to the first.  False when a pivot is zero (A is then partly transformed and
// of no use); true otherwise.
bool VERTX(int16_t N, platform::Span1<float> A);

}  // namespace textinput
