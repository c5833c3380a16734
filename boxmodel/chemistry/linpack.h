#pragma once
// LU factorisation with partial pivoting of a dense column-major matrix and the
// solution of A x = b with its factors, on level-1 BLAS.
#include <cstdint>

#include "platform/array1.h"

namespace boxmodel {

// Factorises the N x N matrix A (leading dimension LDA) in place into L and U;
// IPVT(k) receives the row exchanged with row k at elimination step k.
// INFO = 0 when U is nonsingular, else the index of the last zero pivot
// (SGESL would then divide by zero).
void SGEFA(platform::Span1<float> A, int LDA, int N, platform::Span1<std::int16_t> IPVT, int& INFO);

// Solves A x = b with the factors from SGEFA; B holds b on entry and x on return.
void SGESL(platform::Span1<const float> A, int LDA, int N, platform::Span1<const std::int16_t> IPVT,
           platform::Span1<float> B);

}  // namespace boxmodel
