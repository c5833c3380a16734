#pragma once
// Least-squares straight line that keeps its sums between calls, so a caller
// can save the sums of several fits, restore one later and ask for the
// prediction uncertainty of the restored line (calibration assignments); and
// the three-point Arrhenius fit of the lumping.
#include <cstdint>

#include "platform/array1.h"

namespace lumping {

// The fit's kept state: one per program.
struct LinFitState {
    double N = 0;    // points of the last fit
    double D = 0;    // N*Sxx - Sx**2
    double Sx = 0, Sy = 0, Sxx = 0, Syy = 0, Sxy = 0;
    double s = 0;    // residual standard deviation
    double A = 0, B = 0;  // intercept and slope that LFTSY's line uses (set by restores)
    bool code_switch = false;  // on: LFTSY returns 0 in place of its negative codes
    // The NOx calibration program's variant: for exactly two points s is
    // 0.707*|Y(1) - Y(2)| and LFTSY returns s.
    bool two_point_variant = false;
};

// Slope B (standard error SB) and intercept A (SA) through X(1..N), Y(1..N).
void LINFIT(LinFitState& fit, int16_t N, platform::Span1<const float> X, platform::Span1<const float> Y,
            float& B, float& SB, float& A, float& SA);

// MODE 1 saves the kept state into ARR (Sx, Sy, Sxx, Sxy, Syy, s, D, N);
// 2 restores it and turns the code switch on; 3 restores it and turns the
// switch off; 4 turns the switch off; other modes do nothing.
void LFTDAT(LinFitState& fit, int16_t MODE, platform::Span1<float> ARR);

// Prediction uncertainty SY of the kept line at X.
void LFTSY(const LinFitState& fit, float X, float& SY);

// A and E (kcal/mol) with K = A*exp(-E/(0.0019872*T)) through three points.
// False, with A = E = 0, when a rate constant is not positive (no logarithm).
bool ARRFIT3(LinFitState& fit, float T1, float T2, float T3, float K1, float K2, float K3, float& A, float& E);

}  // namespace lumping
