// The generated routines of the TINY build against rates worked out by hand
// from its reactions (boxmodel/mechanisms/TINY/TINY.QEB).
#include <gtest/gtest.h>

#include "TINY.h"
#include "platform/array1.h"

namespace {

using platform::Array1;

// The arrays a generated routine works on, filled with one fixed set of values. Indices count from
// 1, as in the routines. Each test makes its own state, because the routines write their results
// back into it.
struct TinyState {
    Array1<float, 140> C;
    Array1<float, 400> RK;
    Array1<float, 400> RATE;
    Array1<float, 1070> COEF;
    Array1<float, 64> OUT;
    float T = 0.0f, TEMP = 300.0f;

    // Species in C: M O2 | HNO3 | H2O | NO2 NO O3 HCHO | O OH
    TinyState() {
        C(1) = 2.5e8f;
        C(2) = 2.1e5f;
        C(4) = 2.0e4f;
        C(5) = 0.1f;
        C(6) = 0.05f;
        C(7) = 0.04f;
        C(8) = 0.02f;
        // Numbers 1, 5 and 7 are left out: reactions 1 and 5 take their rates from COEF(11) and
        // COEF(12), and reaction 7 uses RK(3). RK(8) is a factor, so the constant of reaction 8 is
        // 0.5 * 20 = 10.
        RK(2) = 2.2e-5f;
        RK(3) = 20.0f;
        RK(4) = 1.0e-4f;
        RK(6) = 2.0e-4f;
        RK(8) = 0.5f;
        RK(9) = 2.0e-4f;
        RK(10) = 10.0f;
        RK(11) = 1.0e-6f;
        RK(12) = 500.0f;
        COEF(1) = 1.0e-3f;  // dilution
        COEF(2) = 1.0e-3f;  // steady-state denominator
        COEF(4) = 0.9f;     // light factor
        COEF(5) = 0.8f;     // OH yield
        COEF(6) = 0.2f;     // NO2 yield
        // Differs from C(4) on purpose of the check: reaction 11 uses this value and reaction 10
        // uses C(4), so a mix-up would change a rate.
        COEF(10) = 1.0e4f;  // H2O as a coefficient
        COEF(11) = 0.5f;    // NO2 photolysis rate
        COEF(12) = 0.02f;   // HCHO photolysis rate
        COEF(921) = 2.0f;
        COEF(922) = 0.5f;
    }
    // Passes the active species from C(5) and the steady-state ones from C(9) as views of their
    // own. What out receives depends on the routine: derivatives from DIFUN, formation rates from
    // BLDUP.
    void call(boxmodel::MechanismRoutine r, platform::Span1<float> out) {
        r(C.all(), RK.all(), RATE.all(), COEF.all(), out, C.from(5), C.from(9), T, TEMP);
    }
};

// r has 13 places so that r[1] to r[12] carry the reaction numbers; r[0] stays unused.
struct Expected {
    double r[13];
    double O, OH, dNO2, dNO, dO3, dHCHO, hno3;
};

// The chemistry of TINY written out reaction by reaction.
Expected by_hand(const TinyState& s) {
    const double M = s.C(1), O2 = s.C(2), H2O = s.C(4), NO2 = s.C(5), NO = s.C(6), O3 = s.C(7), HCHO = s.C(8);
    const double d = s.COEF(1), den = s.COEF(2), light = s.COEF(4);
    Expected e{};
    auto k = [&](int i) { return static_cast<double>(s.RK(i)); };
    e.r[1] = s.COEF(11) * light * NO2;
    // Loss rates of O per unit of O. They are needed before O itself is known, and are multiplied
    // by it afterwards to give rates 2 and 10.
    const double o_r2 = k(2) * O2 * M, o_r10 = k(10) * H2O;
    e.r[3] = k(3) * O3 * NO;
    e.r[4] = k(4) * NO2 * NO2;
    e.r[5] = s.COEF(12) * light * 0.5 * HCHO;
    e.r[6] = k(6) * NO2 * O3;
    e.r[7] = k(3) * HCHO * O3;            // shares R3's constant
    e.r[8] = k(8) * k(3) * O3 * NO2;      // a factor times R3's constant
    e.r[9] = k(9) * O3;
    e.r[11] = k(11) * NO * s.COEF(10);
    // Formation over total loss: 0.045 / 1.1552e9, about 3.9e-11.
    e.O = e.r[1] / (den + o_r2 + o_r10 + k(12));
    e.r[2] = o_r2 * e.O;
    e.r[10] = o_r10 * e.O;
    e.r[12] = k(12) * e.O;
    e.OH = (s.COEF(5) * e.r[5] + 2.0 * e.r[10]) / den;  // no loss reactions
    e.dNO2 = -d * NO2 - e.r[1] + e.r[3] - 2.0 * e.r[4] + s.COEF(6) * e.r[5] - e.r[6] + e.r[7];
    e.dNO = -d * NO + e.r[1] - e.r[3] + 2.0 * e.r[4] - e.r[11];
    e.dO3 = -d * O3 + e.r[2] - e.r[3] - e.r[6] - e.r[7] - e.r[8] - e.r[9];
    e.dHCHO = -d * HCHO - e.r[5] + e.r[11];
    e.hno3 = e.r[6] + 0.5 * e.r[8];
    return e;
}

// Allows a relative error of 2e-6, since the routines work in single precision and the expected
// values in double; the small constant keeps the margin above zero when 0 is expected.
void expect_near(double expected, float got, const char* what) {
    EXPECT_NEAR(got, expected, 2e-6 * std::abs(expected) + 1e-30) << what;
}

TEST(TinyRoutines, DifunGivesRatesSteadyStatesAndDerivatives) {
    TinyState s;
    const Expected e = by_hand(s);
    s.call(mech_TINY::ROUTINES.DIFUN, s.OUT.all());
    for (int i = 1; i <= 12; ++i) expect_near(e.r[i], s.RATE(i), ("RATE " + std::to_string(i)).c_str());
    expect_near(e.O, s.C(9), "O");
    expect_near(e.OH, s.C(10), "OH");
    expect_near(e.dNO2, s.OUT(1), "d NO2");
    expect_near(e.dNO, s.OUT(2), "d NO");
    expect_near(e.dO3, s.OUT(3), "d O3");
    expect_near(e.dHCHO, s.OUT(4), "d HCHO");
}

TEST(TinyRoutines, SelfReactionCountsTwiceAndSteadyStateWithoutLossUsesDenominatorCoefficient) {
    TinyState s;
    // RK(3) also drives reactions 7 and 8, so they stop with it.
    for (int i : {3, 6, 8}) s.RK(i) = 0.0f;  // leave NO2 + NO2 as the only NO2 loss besides photolysis
    s.COEF(11) = 0.0f;
    s.COEF(12) = 0.0f;
    s.call(mech_TINY::ROUTINES.DIFUN, s.OUT.all());
    // 1e-6, so the NO2 derivative is -1e-4 - 2e-6 = -1.02e-4; counting the reaction once would
    // give -1.01e-4.
    const double r4 = 1.0e-4 * 0.1 * 0.1;
    expect_near(-1.0e-3 * 0.1 - 2.0 * r4, s.OUT(1), "NO2 lost twice by its self-reaction");
    EXPECT_EQ(s.C(9), 0.0f);  // O: no formation
    // OH: P / COEF(2) with P = 0 gives 0; with a doubled denominator the value halves.
    s.COEF(12) = 0.02f;
    s.call(mech_TINY::ROUTINES.DIFUN, s.OUT.all());
    const float oh = s.C(10);
    s.COEF(2) = 2.0e-3f;
    s.call(mech_TINY::ROUTINES.DIFUN, s.OUT.all());
    EXPECT_FLOAT_EQ(s.C(10), oh / 2.0f);
    expect_near(0.8 * 0.02 * 0.9 * 0.5 * 0.02 / 2.0e-3, s.C(10), "OH = P / COEF(2)");
}

TEST(TinyRoutines, ChemistryOffKeepsPhotolysisAndDilution) {
    TinyState s;
    // Photolysis rates come from COEF and survive this. O still forms, but its reactions have zero
    // constants, so their rates are exactly 0.
    s.RK.fill(0.0f);
    s.call(mech_TINY::ROUTINES.DIFUN, s.OUT.all());
    const double j1 = 0.5 * 0.9 * 0.1, j5 = 0.02 * 0.9 * 0.5 * 0.02;
    expect_near(j1, s.RATE(1), "NO2 photolysis");
    expect_near(j5, s.RATE(5), "HCHO photolysis");
    for (int i : {2, 3, 4, 6, 7, 8, 9, 10, 11, 12}) EXPECT_EQ(s.RATE(i), 0.0f) << i;
    expect_near(-1.0e-3 * 0.04, s.OUT(3), "O3 keeps only its dilution");
    expect_near(-1.0e-3 * 0.1 - j1 + 0.2 * j5, s.OUT(1), "NO2");
}

TEST(TinyRoutines, BldupSumsFormationFromTheLastRates) {
    TinyState s;
    const Expected e = by_hand(s);
    // Has to run first, because BLDUP reads the rates that DIFUN leaves in RATE.
    s.call(mech_TINY::ROUTINES.DIFUN, s.OUT.all());
    Array1<float, 30> bu;
    s.call(mech_TINY::ROUTINES.BLDUP, bu.all());
    expect_near(e.hno3, bu(1), "HNO3");
    EXPECT_EQ(s.C(3), 0.0f);  // build-up values are integrated elsewhere
}

// COEF(6) becomes 1 - 0.75 = 0.25 and must be set before COEF(9), which would be 1.1491 instead of
// 1.1991 with the old 0.2. C(5) gains C(6) * COEF(8) = 0.005 a single time.
TEST(TinyRoutines, ConstrRunsInOrderAndAddsSpeciesOnce) {
    TinyState s;
    s.COEF(5) = 0.75f;
    s.COEF(8) = 0.1f;
    s.call(mech_TINY::ROUTINES.CONSTR, s.OUT.all());
    EXPECT_FLOAT_EQ(s.COEF(6), 0.25f);                                // 1 - YOH
    EXPECT_FLOAT_EQ(s.COEF(9), 0.75f + 0.25f + 0.2f - 1.0e-3f * 0.9f);  // uses the YNO2 just computed
    EXPECT_FLOAT_EQ(s.C(5), 0.1f + 0.05f * 0.1f);
    EXPECT_FLOAT_EQ(s.C(6), 0.05f);
}

TEST(TinyRoutines, SxtraChangesNothing) {
    TinyState s;
    // A value other than zero also reveals a routine that merely clears its output.
    s.OUT.fill(7.0f);
    const TinyState before = s;
    s.call(mech_TINY::ROUTINES.SXTRA, s.OUT.all());
    for (int j = 1; j <= 64; ++j) EXPECT_EQ(s.OUT(j), 7.0f);
    for (int i = 1; i <= 140; ++i) EXPECT_EQ(s.C(i), before.C(i));
}

// The classes add up to the total: 2 constant, 1 build-up, 1 counted by N2C, 4 active and 2
// steady-state species make 10.
TEST(TinyRoutines, ClassCountsMatchTheDefinition) {
    EXPECT_EQ(mech_TINY::NSPEC, 10);
    EXPECT_EQ(mech_TINY::NCONST, 2);
    EXPECT_EQ(mech_TINY::NBUILD, 1);
    EXPECT_EQ(mech_TINY::N2C, 1);
    EXPECT_EQ(mech_TINY::NACT, 4);
    EXPECT_EQ(mech_TINY::NSS, 2);
    EXPECT_EQ(mech_TINY::NRXN, 12);
}

}  // namespace
