/*
 * Fits an assignment's points by their number and kind, and evaluates the result on a day.
 */
#include "calibration/assignment_fit.h"

#include "calibration/helpers.h"

namespace calibration {

void fit_points(lumping::LinFitState& fit, AssignmentFit& a, int16_t N, platform::Span1<const float> X,
                platform::Span1<const float> Y, float single_sa) {
    // A zero slope lets A + B * x hold for averages and fixed values too.
    a.B = a.SB = 0.0F;
    if (N == 0) {
        a.kind = 3;
        a.A = a.SA = 0.0F;
    } else if (N == 1) {
        a.kind = 3;
        a.A = Y(1);
        a.SA = single_sa;
    } else if (a.kind == 2) {
        AVGFIT(N, Y, a.A, a.SA);
    } else {
        lumping::LINFIT(fit, N, X, Y, a.B, a.SB, a.A, a.SA);
        // Keeps the line's state with the assignment, so its uncertainty can be computed after
        // other fits.
        lumping::LFTDAT(fit, 1, a.line.all());
    }
}

void evaluate(const lumping::LinFitState& fit, const AssignmentFit& a, float x, float& F, float& SY) {
    if (a.kind == 1) {
        F = a.A + a.B * x;
        lumping::LFTSY(fit, x, SY);
    } else {
        F = a.A;
        SY = a.SA;
    }
}

}  // namespace calibration
