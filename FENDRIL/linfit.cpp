/*
 * Fits straight lines by least squares from sums kept in a LinFitState, which the routines share.
 * LINFIT fills the sums and returns the coefficients, LFTDAT copies the sums out or back in, and
 * LFTSY derives a prediction uncertainty from whatever sums are there, so a fit or a restore has
 * to come first. ARRFIT3 runs its three points through LINFIT and thereby replaces the kept sums.
 */
#include "FENDRIL/linfit.h"

#include <cmath>

namespace lumping {

namespace {

// Intercept and slope of the kept sums.
void kept_line(LinFitState& fit) {
    // Works from the sums alone because the saved array carries no coefficients. With D = 0 there
    // is no slope to find and the line is the mean of y.
    if (fit.N == 0) {
        fit.A = fit.B = 0;
    } else if (fit.D == 0) {
        fit.A = fit.Sy / fit.N;
        fit.B = 0;
    } else {
        fit.A = (fit.Sxx * fit.Sy - fit.Sx * fit.Sxy) / fit.D;
        fit.B = (fit.N * fit.Sxy - fit.Sx * fit.Sy) / fit.D;
    }
}

}  // namespace

void LINFIT(LinFitState& fit, int16_t N, platform::Span1<const float> X, platform::Span1<const float> Y,
            float& B, float& SB, float& A, float& SA) {
    fit.code_switch = true;
    // Returns before the sums are touched, so they remain those of the earlier fit.
    if (N <= 1) {
        A = N == 1 ? Y(1) : 0.0F;
        B = SB = SA = 0;
        return;
    }
    fit.Sx = fit.Sy = fit.Sxx = fit.Syy = fit.Sxy = 0;
    for (int i = 1; i <= N; ++i) {
        const double x = X(i);
        const double y = Y(i);
        fit.Sx += x;
        fit.Sy += y;
        fit.Sxx += x * x;
        fit.Syy += y * y;
        fit.Sxy += x * y;
    }
    const double n = N;
    fit.N = n;
    // For X = 1, 2, 3 this is 3*14 - 6*6 = 6; it is 0 when the abscissas do not differ.
    fit.D = n * fit.Sxx - fit.Sx * fit.Sx;
    if (fit.D == 0) {
        // All abscissas equal: the mean, and the sample variance of y in SA.
        const double a = fit.Sy / n;
        A = static_cast<float>(a);
        SA = static_cast<float>((fit.Syy - n * a * a) / (n - 1));
        B = SB = 0;
        fit.s = 0;
        return;
    }
    A = static_cast<float>((fit.Sxx * fit.Sy - fit.Sx * fit.Sxy) / fit.D);
    B = static_cast<float>((n * fit.Sxy - fit.Sx * fit.Sy) / fit.D);
    // Two points lie exactly on the line, and n - 2 would be a zero divisor below.
    if (N == 2) {
        SB = SA = 0;
        fit.s = fit.two_point_variant ? 0.707 * std::fabs(static_cast<double>(Y(1)) - Y(2)) : 0.0;
        return;
    }
    // Residual sum of squares written in the sums. X = 1, 2, 3 with Y = 1, 2, 2 gives 9 - 53/6 =
    // 0.167, hence s = 0.408. Rounding can push a perfect fit to 0 or below, which the else branch
    // takes as no error.
    const double R = fit.Syy - (n * fit.Sxy * fit.Sxy - 2 * fit.Sxy * fit.Sx * fit.Sy + fit.Sy * fit.Sy * fit.Sxx) / fit.D;
    if (R > 0) {
        fit.s = std::sqrt(R / (n - 2));
        SB = static_cast<float>(fit.s * std::sqrt(n / fit.D));
        SA = static_cast<float>(fit.s * std::sqrt(fit.Sxx / fit.D));
    } else {
        fit.s = 0;
        SB = SA = 0;
    }
}

// ARR needs eight elements for modes 1 to 3. Saving narrows the sums to float, so a restored fit
// is less precise than the original.
void LFTDAT(LinFitState& fit, int16_t MODE, platform::Span1<float> ARR) {
    switch (MODE) {
        case 1:
            ARR(1) = static_cast<float>(fit.Sx);
            ARR(2) = static_cast<float>(fit.Sy);
            ARR(3) = static_cast<float>(fit.Sxx);
            ARR(4) = static_cast<float>(fit.Sxy);
            ARR(5) = static_cast<float>(fit.Syy);
            ARR(6) = static_cast<float>(fit.s);
            ARR(7) = static_cast<float>(fit.D);
            ARR(8) = static_cast<float>(fit.N);
            return;
        case 2:
        case 3:
            fit.Sx = ARR(1);
            fit.Sy = ARR(2);
            fit.Sxx = ARR(3);
            fit.Sxy = ARR(4);
            fit.Syy = ARR(5);
            fit.s = ARR(6);
            fit.D = ARR(7);
            fit.N = ARR(8);
            kept_line(fit);
            fit.code_switch = MODE == 2;
            return;
        case 4:
            fit.code_switch = false;
            return;
        default:
            return;
    }
}

// Too few points or no spread yield a negative code, or 0 when the switch is on.
void LFTSY(const LinFitState& fit, float X, float& SY) {
    float code = 0;
    if (fit.N == 0) {
        code = -9.999E9F;
    } else if (fit.N == 1) {
        code = -1.0F;
    } else if (fit.N == 2) {
        if (fit.two_point_variant) {
            SY = static_cast<float>(fit.s);
            return;
        }
        code = -2.0F;
    } else {
        const float n = static_cast<float>(fit.N);
        const float C = static_cast<float>(fit.Sxx) - static_cast<float>(fit.Sx) * static_cast<float>(fit.Sx) / n;
        // C is never negative but by rounding of close abscissas far from 0: no spread.
        if (!(C > 0)) {
            code = -1.0F;
        } else {
            const double dx = static_cast<double>(X) - fit.Sx / fit.N;
            // The terms are scatter of a single value, error of the mean and error of the slope,
            // which grows away from the mean X. With N = 3 and s = 0.408, SY at the mean is
            // 0.408*sqrt(4/3) = 0.471.
            SY = static_cast<float>(fit.s * std::sqrt(1.0 + 1.0 / fit.N + dx * dx / C));
            return;
        }
    }
    SY = fit.code_switch ? 0.0F : code;
}

bool ARRFIT3(LinFitState& fit, float T1, float T2, float T3, float K1, float K2, float K3, float& A, float& E) {
    // Written as a negated test so that NaN is rejected too.
    if (!(K1 > 0 && K2 > 0 && K3 > 0) || !(T1 > 0 && T2 > 0 && T3 > 0)) {
        A = E = 0;
        return false;
    }
    constexpr double R = 0.0019872;
    // With x = -1/(R*T) the slope of ln K is E itself, sign included, and the intercept is ln A.
    const float x[3] = {static_cast<float>(-1.0 / (R * T1)), static_cast<float>(-1.0 / (R * T2)),
                        static_cast<float>(-1.0 / (R * T3))};
    const float y[3] = {std::log(K1), std::log(K2), std::log(K3)};
    float SB = 0, lnA = 0, SA = 0;
    LINFIT(fit, 3, platform::Span1<const float>(x, 3), platform::Span1<const float>(y, 3), E, SB, lnA, SA);
    A = std::exp(lnA);
    return true;
}

}  // namespace lumping
