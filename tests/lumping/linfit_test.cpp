/*
 * Checks the straight-line fit, its prediction uncertainty and the three-temperature Arrhenius fit
 * against values worked out by hand. LINFIT leaves its sums and results in a LinFitState that
 * LFTSY reads later, so a test either fits first or sets the fields itself before it asks for an
 * uncertainty. LFTDAT saves that state to eight floats or restores it, and sets the switch that
 * decides whether LFTSY answers 0 or a negative code when it has no uncertainty to give.
 */
#include "FENDRIL/linfit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using lumping::LinFitState;
using platform::Span1;

struct Line {
    float B = 0, SB = 0, A = 0, SA = 0;
};

// The vectors are taken by value, so the storage behind both spans lives until LINFIT has
// returned.
Line fit_points(LinFitState& fit, std::vector<float> x, std::vector<float> y) {
    Line l;
    lumping::LINFIT(fit, static_cast<int16_t>(x.size()), Span1<const float>(x.data(), static_cast<int>(x.size())),
                    Span1<const float>(y.data(), static_cast<int>(y.size())), l.B, l.SB, l.A, l.SA);
    return l;
}

// Starts from 123, which no test expects, so an LFTSY that left its result unwritten would be
// noticed.
float uncertainty(const LinFitState& fit, float x) {
    float sy = 123;
    lumping::LFTSY(fit, x, sy);
    return sy;
}

TEST(Linfit, ThreeScatteredPointsGiveLeastSquaresLineAndErrors) {
    LinFitState fit;
    // y = 1 + 2x with residuals +0.1, -0.2, +0.1; D = 3*5 - 3**2 = 6.
    const Line l = fit_points(fit, {0, 1, 2}, {1.1F, 2.8F, 5.1F});
    EXPECT_NEAR(l.B, 2.0, 1e-5);
    EXPECT_NEAR(l.A, 1.0, 1e-5);
    // The squared residuals sum to 0.01 + 0.04 + 0.01 = 0.06, over N - 2 = 1 degree of freedom.
    // The 3 and 5 under the roots below are N and Sxx = 0 + 1 + 4.
    const double s = std::sqrt(0.06 / (3 - 2));
    EXPECT_NEAR(fit.s, s, 1e-5);
    EXPECT_NEAR(l.SB, s * std::sqrt(3.0 / 6.0), 1e-5);
    EXPECT_NEAR(l.SA, s * std::sqrt(5.0 / 6.0), 1e-5);
}

TEST(Linfit, TwoPointsPassThroughBothWithoutErrors) {
    LinFitState fit;
    const Line l = fit_points(fit, {1, 3}, {2, 6});
    EXPECT_FLOAT_EQ(l.B, 2);
    EXPECT_FLOAT_EQ(l.A, 0);
    EXPECT_EQ(l.SB, 0);
    EXPECT_EQ(l.SA, 0);
    EXPECT_EQ(uncertainty(fit, 2), 0) << "code replaced by 0 while the switch is on";
    // Mode 4 takes an empty span because it only turns the switch off; the same question then
    // gives the code -2 for two points.
    lumping::LFTDAT(fit, 4, Span1<float>());
    EXPECT_EQ(uncertainty(fit, 2), -2.0F);
}

TEST(Linfit, TwoPointVariantKeepsTheirSpreadAsUncertainty) {
    LinFitState fit;
    fit.two_point_variant = true;
    const Line l = fit_points(fit, {1, 3}, {2, 6});
    EXPECT_EQ(l.SB, 0);
    EXPECT_EQ(l.SA, 0);
    // The 4 is the distance between the y values 2 and 6; x = 10 lies far outside the points and
    // does not enter.
    EXPECT_NEAR(uncertainty(fit, 10), 0.707 * 4, 1e-6);
    lumping::LFTDAT(fit, 4, Span1<float>());
    EXPECT_NEAR(uncertainty(fit, 10), 0.707 * 4, 1e-6) << "the switch is not consulted";
}

// Here Sxx - Sx**2/N = 12 - 36/3 = 0, so no slope exists and A falls back to the mean of y.
TEST(Linfit, EqualAbscissasGiveMeanAndVarianceOfY) {
    LinFitState fit;
    const Line l = fit_points(fit, {2, 2, 2}, {1, 2, 6});
    EXPECT_FLOAT_EQ(l.A, 3);
    EXPECT_EQ(l.B, 0);
    EXPECT_EQ(l.SB, 0);
    EXPECT_FLOAT_EQ(l.SA, 7) << "sample variance (4 + 1 + 9)/2, no square root";
    lumping::LFTDAT(fit, 4, Span1<float>());
    EXPECT_EQ(uncertainty(fit, 2), -1.0F) << "no spread in x";
}

// A single point gives its own y as A and no points give 0, but neither replaces the sums of the
// three-point fit, so N stays 3.
TEST(Linfit, OnePointOrNoneLeavesTheKeptStateAlone) {
    LinFitState fit;
    fit_points(fit, {0, 1, 2}, {1, 3, 5});
    const double kept_n = fit.N;
    const Line one = fit_points(fit, {7}, {4});
    EXPECT_EQ(one.A, 4);
    EXPECT_EQ(one.B, 0);
    const Line none = fit_points(fit, {}, {});
    EXPECT_EQ(none.A, 0);
    EXPECT_EQ(fit.N, kept_n);
}

TEST(Linfit, UncertaintyCodesForFewPoints) {
    struct Case {
        double n;
        float expected;
    };
    for (const Case c : {Case{0, -9.999E9F}, Case{1, -1.0F}, Case{2, -2.0F}}) {
        LinFitState fit;
        fit.N = c.n;
        fit.code_switch = false;
        EXPECT_EQ(uncertainty(fit, 1), c.expected) << "N = " << c.n;
        fit.code_switch = true;
        EXPECT_EQ(uncertainty(fit, 1), 0) << "N = " << c.n;
    }
}

// Sx**2/N is 27000**2/3 = 243000000 and Sxx is 16 less, one step of a 32-bit float at that size.
TEST(Linfit, AbscissaSpreadLostToRoundingCountsAsNone) {
    // Three days close together about 9000 days on: Sxx - Sx**2/N in 32 bits
    // comes out below 0, which is no spread, not the root of a negative number.
    LinFitState fit;
    fit.N = 3;
    fit.Sx = 27000.0;
    fit.Sxx = 242999984.0;
    fit.s = 0.1;
    fit.code_switch = false;
    EXPECT_EQ(uncertainty(fit, 9010), -1.0F);
    fit.code_switch = true;
    EXPECT_EQ(uncertainty(fit, 9010), 0.0F);
}

TEST(Linfit, SavedFitComesBackAfterAnotherFit) {
    LinFitState fit;
    fit_points(fit, {0, 1, 2, 3}, {1.0F, 3.2F, 4.9F, 7.1F});
    float saved[8] = {};
    lumping::LFTDAT(fit, 1, Span1<float>(saved, 8));
    const double first_s = fit.s;
    // Overwrites the state with the line y = x - 5, so the checks below can pass only if the
    // restore brings the first fit back.
    fit_points(fit, {0, 10}, {-5, 5});

    lumping::LFTDAT(fit, 3, Span1<float>(saved, 8));
    EXPECT_FALSE(fit.code_switch);
    EXPECT_NEAR(fit.B, 2.0, 1e-4);
    EXPECT_NEAR(fit.A, 1.05, 1e-4);
    EXPECT_NEAR(fit.s, std::sqrt(0.05 / 2), 1e-5);
    // At the mean abscissa the prediction uncertainty is s*sqrt(1 + 1/N).
    EXPECT_NEAR(uncertainty(fit, 1.5F), first_s * std::sqrt(1.25), 1e-5);

    LinFitState two;
    fit_points(two, {0, 10}, {-5, 5});
    float saved_two[8] = {};
    lumping::LFTDAT(two, 1, Span1<float>(saved_two, 8));
    lumping::LFTDAT(fit, 3, Span1<float>(saved_two, 8));
    EXPECT_EQ(uncertainty(fit, 1), -2.0F) << "negative codes once the switch is off";
    // Mode 2 restores the same eight floats as mode 3 but leaves the switch on, so the code -2
    // becomes 0.
    lumping::LFTDAT(fit, 2, Span1<float>(saved_two, 8));
    EXPECT_EQ(uncertainty(fit, 1), 0);
}

TEST(Linfit, RestoredStateWithoutPointsOrSpreadGivesDefinedLine) {
    LinFitState fit;
    float none[8] = {};
    lumping::LFTDAT(fit, 2, Span1<float>(none, 8));
    EXPECT_EQ(fit.A, 0);
    EXPECT_EQ(fit.B, 0);
    // Begins with the sums Sx, Sy, Sxx, Sxy and Syy and ends with N. N*Sxx - Sx**2 = 36 - 36 = 0,
    // so the line must be the mean 9/3, not a quotient by zero.
    float flat[8] = {6, 9, 12, 18, 27, 0, 0, 3};  // three points at x = 2, y = 3
    lumping::LFTDAT(fit, 2, Span1<float>(flat, 8));
    EXPECT_EQ(fit.A, 3);
    EXPECT_EQ(fit.B, 0);
}

// ln k is linear in 1/T with slope -E/R and intercept ln A, so exact points must return both;
// k(300) is about 969.
TEST(Arrfit3, ExactArrheniusPointsGiveTheirParameters) {
    LinFitState fit;
    const double A = 1.2E4, E = 1.5;  // ppm-1 min-1, kcal/mol
    auto k = [&](double T) { return static_cast<float>(A * std::exp(-E / (0.0019872 * T))); };
    float a = 0, e = 0;
    ASSERT_TRUE(lumping::ARRFIT3(fit, 280, 300, 320, k(280), k(300), k(320), a, e));
    EXPECT_NEAR(a / A, 1.0, 1e-4);
    EXPECT_NEAR(e, E, 1e-4);
}

// The rate constant falls from about 10040 at 250 K to 7110 at 350 K, so the fitted energy must
// keep its minus sign.
TEST(Arrfit3, NegativeActivationEnergyIsKept) {
    LinFitState fit;
    auto k = [](double T) { return static_cast<float>(3.0E3 * std::exp(0.6 / (0.0019872 * T))); };
    float a = 0, e = 0;
    ASSERT_TRUE(lumping::ARRFIT3(fit, 250, 298, 350, k(250), k(298), k(350), a, e));
    EXPECT_NEAR(e, -0.6, 1e-4);
    EXPECT_NEAR(a / 3.0E3, 1.0, 1e-4);
}

TEST(Arrfit3, RateConstantWithoutLogarithmIsReportedNotFitted) {
    for (const float bad : {0.0F, -1.0F}) {
        LinFitState fit;
        // Both start at 9, so the zeros below show that a refused fit still writes its outputs.
        float a = 9, e = 9;
        EXPECT_FALSE(lumping::ARRFIT3(fit, 280, 300, 320, 1.0F, bad, 2.0F, a, e));
        EXPECT_EQ(a, 0);
        EXPECT_EQ(e, 0);
    }
}

}  // namespace
