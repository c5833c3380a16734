// The wrappers: time-dependent inputs of the right-hand side and KCONST.
#include <gtest/gtest.h>

#include "boxmodel/chemistry/int.h"
#include "int_fixture.h"
#include "platform/stop.h"

namespace int_test {
namespace {

using boxmodel::DIFFUN;
using boxmodel::KCONST;

struct GlueTest : ::testing::Test {
    Box box;
    BoxState& s = box.s;
    platform::Array1<float, 64> ydot;
    void SetUp() override { box.load_probe(); }
    void eval(float t) { DIFFUN(s, t, ydot.all()); }
};

TEST_F(GlueTest, VaryingCoefficientsReachCoefficientsAndConstantSpecies) {
    s.model.NVC = 2;
    s.model.IVC(1) = 5;                  // COEF(5)
    s.model.IVC(2) = s.model.NCO + 1;    // species C(1)
    s.solver.VCA(1) = 1.0f, s.solver.VCB(1) = 0.5f;
    s.solver.VCA(2) = 4.0f, s.solver.VCB(2) = -0.25f;
    eval(4.0f);
    EXPECT_FLOAT_EQ(s.model.COEF(5), 3.0f);
    EXPECT_FLOAT_EQ(s.model.C(1), 3.0f);
    EXPECT_EQ(s.run.TLASTD, 4.0f);
    // The varying coefficient feeds reaction 1 of the evaluation just made.
    EXPECT_FLOAT_EQ(s.solver.RATE(1), 3.0f);
}

TEST_F(GlueTest, RepeatedTimeSkipsTheUpdatesButStillEvaluates) {
    s.model.NVC = 1;
    s.model.IVC(1) = 5;
    s.solver.VCA(1) = 1.0f;
    s.solver.VCB(1) = 1.0f;
    s.model.RK(1) = 0.5f;
    s.model.C(box.y1()) = 2.0f;
    eval(2.0f);
    ASSERT_FLOAT_EQ(s.model.COEF(5), 3.0f);
    // A new piece at the same time is not applied (as during Jacobian columns)...
    s.solver.VCA(1) = 100.0f;
    s.model.C(box.y1()) = 4.0f;
    eval(2.0f);
    EXPECT_FLOAT_EQ(s.model.COEF(5), 3.0f);
    // ...but the rates and derivatives follow the state.
    EXPECT_FLOAT_EQ(s.solver.RATE(2), 2.0f);
    EXPECT_FLOAT_EQ(ydot(2), 2.0f);
    eval(2.5f);
    EXPECT_FLOAT_EQ(s.model.COEF(5), 102.5f);
}

struct DilutionCase {
    float volume, slope, expected;
};
class DilutionFromVolume : public ::testing::TestWithParam<DilutionCase> {};

TEST_P(DilutionFromVolume, OnlyARisingPositiveVolumeDilutes) {
    Box box;
    box.load_probe();
    BoxState& s = box.s;
    const DilutionCase c = GetParam();
    s.model.NVC = 1;
    s.model.IVC(1) = s.model.IVOL;
    s.run.IVCDIL = 1;
    s.solver.VCA(1) = c.volume;
    s.solver.VCB(1) = c.slope;
    s.model.COEF(s.model.IDILV) = 99.0f;
    platform::Array1<float, 64> ydot;
    DIFFUN(s, 0.0f, ydot.all());
    EXPECT_FLOAT_EQ(s.model.COEF(s.model.IDILV), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Slopes, DilutionFromVolume,
                         ::testing::Values(DilutionCase{100.0f, 2.0f, 0.02f}, DilutionCase{100.0f, 0.0f, 0.0f},
                                           DilutionCase{100.0f, -1.0f, 0.0f}, DilutionCase{0.0f, 2.0f, 0.0f},
                                           DilutionCase{-5.0f, 2.0f, 0.0f}));

TEST_F(GlueTest, TemperatureCoefficientChangesTemperatureAndRecomputesRates) {
    box.load_tiny();
    s.model.NVC = 1;
    s.model.IVC(1) = s.model.ITEMP;
    s.run.IVCTEMP = 1;
    s.solver.VCA(1) = 300.0f;
    s.solver.VCB(1) = 1.0f;
    eval(10.0f);
    EXPECT_FLOAT_EQ(s.run.TEMP, 310.0f);
    // NEWRK(0): the Arrhenius reaction and the temperature table follow.
    EXPECT_NEAR(s.model.RK(3), 2600.0 * std::exp(-2.9 / (0.0019872 * 310.0)), 1.0e-3);
    EXPECT_NEAR(s.model.COEF(5), 0.85f, 1.0e-6);
}

TEST_F(GlueTest, TemperatureNotAboveZeroStopsWithAMessage) {
    s.model.NVC = 1;
    s.model.IVC(1) = s.model.ITEMP;
    s.run.IVCTEMP = 1;
    s.solver.VCA(1) = 300.0f;
    s.solver.VCB(1) = -100.0f;
    eval(2.0f);
    EXPECT_FLOAT_EQ(s.run.TEMP, 100.0f);
    try {
        eval(3.0f);
        FAIL() << "no stop";
    } catch (const platform::ProgramStop& e) {
        EXPECT_EQ(e.message, "BAD TEMPERATURE FROM VAR COEF");
        EXPECT_EQ(e.status, 0);
    }
    ASSERT_EQ(box.listing.size(), 1u);
    EXPECT_EQ(box.listing.lines()[0],
              " TEMPERATURE FROM TIME-VARYING COEFFICIENTS =   0.000     K AT T =   3.000     MIN.  IT MUST BE ABOVE 0 K.");
    // The model keeps the last temperature it could use.
    EXPECT_FLOAT_EQ(s.run.TEMP, 100.0f);
}

TEST_F(GlueTest, ChemistryOffZeroesRateConstantsOnEveryCall) {
    s.run.NOCHEM = true;
    s.model.RK(1) = 0.5f;
    s.model.C(box.y1()) = 1.0f;
    eval(1.0f);
    EXPECT_EQ(s.model.RK(1), 0.0f);
    s.model.RK(1) = 0.5f;  // as if recomputed
    eval(1.0f);            // same time: the updates are skipped, the zeroing is not
    EXPECT_EQ(s.model.RK(1), 0.0f);
    EXPECT_EQ(s.solver.RATE(2), 0.0f);
    // The dilution term of the derivatives stays.
    s.model.COEF(1) = 0.1f;
    eval(1.0f);
    EXPECT_FLOAT_EQ(ydot(1), -0.1f);
}

TEST_F(GlueTest, LightFollowingTheSunIsAskedForAtEachNewTime) {
    box.load_tiny();
    s.run.NOCHEM = true;  // the light routine then sets every photolysis rate to 0
    s.model.COEF(11) = 0.5f;
    eval(1.0f);
    EXPECT_EQ(s.model.COEF(11), 0.5f) << "constant light is left alone";
    s.run.VARYHV = true;
    eval(2.0f);
    EXPECT_EQ(s.model.COEF(11), 0.0f);
}

TEST_F(GlueTest, KconstSetsVaryingCoefficientsAtT0BeforeConstr) {
    s.run.T0 = 3.0f;
    s.model.NVC = 1;
    s.model.IVC(1) = 5;
    s.solver.VCA(1) = 1.0f;
    s.solver.VCB(1) = 2.0f;
    KCONST(s);
    EXPECT_FLOAT_EQ(s.model.COEF(5), 7.0f);
    EXPECT_FLOAT_EQ(s.model.COEF(9), 14.0f);
}

TEST_F(GlueTest, KconstRunsTinysConstrOnce) {
    box.load_tiny();
    s.model.C(6) = 0.2f;   // NO
    s.model.C(5) = 0.05f;  // NO2
    KCONST(s);
    EXPECT_FLOAT_EQ(s.model.COEF(6), 0.2f);   // YNO2 = 1 - YOH
    EXPECT_FLOAT_EQ(s.model.C(5), 0.07f);     // NO2 += NO * FNO
}

}  // namespace
}  // namespace int_test

namespace int_test {
namespace {

// TINY's R9 takes its rate constant from the coefficient KWALL (COEF(7)): the
// rate constant follows the coefficient at every new time, until a K(label)
// line makes the reaction a constant one.
TEST(CoefficientRates, FollowTheCoefficientUntilTheReactionBecomesConstant) {
    Box box;
    BoxState& s = box.s;
    box.load_tiny();
    platform::Array1<float, 64> ydot;
    s.model.COEF(7) = 5.0e-4f;
    DIFFUN(s, 1.0f, ydot.all());
    EXPECT_FLOAT_EQ(s.model.RK(9), 5.0e-4f);
    s.rates.KTYPE(9) = boxmodel::KT_CONSTANT;
    s.model.RK(9) = 7.0e-3f;
    DIFFUN(s, 2.0f, ydot.all());
    EXPECT_FLOAT_EQ(s.model.RK(9), 7.0e-3f);
}

}  // namespace
}  // namespace int_test
