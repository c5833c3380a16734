#pragma once
// Stiff initial-value solver in single precision: Adams or backward
// differentiation formulas in Nordsieck form with variable step and order,
// functional or chord (modified Newton) corrector iteration with a
// finite-difference iteration matrix.
//
// The problem size is NEQ of the solver block; the right-hand side and the
// per-step hook are reached through the client.  Y must be the vector the
// client's DIFFUN reads the state from: the solver stores the values to be
// evaluated into Y before every evaluation.
#include <cstdint>

#include "boxmodel/chemistry/block_solver.h"
#include "platform/array1.h"

namespace boxmodel {

// ITASK 1: integrate to TOUT (interpolating back); 2: one step; 3: stop at the
// first step at or past TOUT; 4: as 1 without stepping past RWORK(1); 5: one
// step without passing RWORK(1).  ISTATE 1 starts a problem, 2 continues,
// 3 continues with changed inputs.  Results: Y and T, ISTATE 2 on success,
// -1 step limit, -2 too much accuracy, -4 error-test failures, -5 corrector
// failures, -6 zero error weight, -(600+k) illegal input k.  IWORK(11..15)
// steps, evaluations, matrix formations, last order, next order; RWORK(11..13)
// last step, next step, internal time.  PW is the caller's iteration matrix
// (used with leading dimension NEQ).
void LSODE(SolverClient& client, SolverBlock& blk, platform::Span1<float> Y, float& T, float TOUT, int ITOL,
           platform::Span1<const float> RTOL, platform::Span1<const float> ATOL, int ITASK, std::int16_t& ISTATE,
           int IOPT, platform::Span1<float> RWORK, int LRW, platform::Span1<std::int16_t> IWORK, int LIW, int MF,
           platform::Span1<float> PW);

// Views of the solver's vectors for the current call, cut from the work arrays.
struct SolverArrays {
    platform::Span1<float> Y;     // state vector read by DIFFUN
    platform::Span1<float> YH;    // history: NYH rows, LMAX columns, column-major
    platform::Span1<float> EWT;   // reciprocal error weights
    platform::Span1<float> SAVF;  // derivative / scratch
    platform::Span1<float> ACOR;  // accumulated correction
    platform::Span1<float> WM;    // matrix scalars: WM(1) = sqrt(UROUND)
    platform::Span1<float> PW;    // iteration matrix, leading dimension N
    platform::Span1<std::int16_t> IPVT;  // pivots of the factorised matrix
};

// One step of size H (or less) from TN; KFLAG in the state: 0 success,
// -1 error test failed repeatedly or |H| = HMIN, -2 corrector failed repeatedly.
void STODE(SolverClient& client, SolverBlock& blk, const SolverArrays& a);

// Forms P = I - h*l0*J by finite differences around Y (SAVF holds f(TN, Y)),
// factorises it; IERPJ = 1 in the state when it is singular.
void form_iteration_matrix(SolverClient& client, SolverBlock& blk, const SolverArrays& a);

// Method coefficients: ELCO(i, q) the l vector of order q, TESCO(k, q) the
// error-test constants for orders q-1, q and q+1.  METH 1 Adams (orders 1-12),
// 2 BDF (orders 1-5).
void CFODE(int METH, platform::Array2<float, SolverState::MAXL, SolverState::MAXORDS>& ELCO,
           platform::Array2<float, 3, SolverState::MAXORDS>& TESCO);

// K-th derivative of the interpolating polynomial at T from the history
// (T within the last step); IFLAG 0, -1 bad K, -2 T outside the last step.
void INTDY(const SolverState& S, float T, int K, platform::Span1<const float> YH, int NYH,
           platform::Span1<float> DKY, int& IFLAG);

// Error weights RTOL*|YCUR| + ATOL by tolerance kind ITOL (1 to 4: scalar or
// vector RTOL, scalar or vector ATOL).
void EWSET(int N, int ITOL, platform::Span1<const float> RTOL, platform::Span1<const float> ATOL,
           platform::Span1<const float> YCUR, platform::Span1<float> EWT);

// Weighted root-mean-square norm sqrt(sum((V(i)*W(i))**2) / N).
float VNORM(int N, platform::Span1<const float> V, platform::Span1<const float> W);

// A read-only view of a span.
template <class T>
platform::Span1<const T> const_view(platform::Span1<T> s) {
    return platform::Span1<const T>(s.data(), s.size());
}

// Elements first .. first+n-1 of s as a view of n elements.
template <class T>
platform::Span1<T> slice(platform::Span1<T> s, int first, int n) {
    if (n > 0) platform::check_index(first + n - 1, s.size());
    return platform::Span1<T>(s.from(first).data(), n);
}

}  // namespace boxmodel
