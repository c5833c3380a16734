// The per-step hook: trapezoid integrals over accepted steps, the values at
// output times, maxima, and the progress and debug lines.
#include <gtest/gtest.h>

#include "boxmodel/chemistry/newstp.h"
#include "int_fixture.h"

namespace int_test {
namespace {

using boxmodel::NEWST;
using boxmodel::NEWSTP;

// The probe with reaction 1 at a constant rate 1 and reaction 2 at the rate
// Y(1): each call's rates are set through the first active species.
struct HookTest : ::testing::Test {
    // The one fixture object stands for a whole calculation: s aliases the state inside box, so
    // member order matters, because box must be constructed before the reference is bound to it.
    Box box;
    BoxState& s = box.s;
    platform::Array1<float, 8> yh;

    // Y(1) sets the rate of reaction 2, and the build-up species forms at 1 + Y(1), the sum of
    // both reaction rates. Every expected integral below follows from these two straight
    // relations. INTRATE switches on the integrals of the reaction rates as well.
    void SetUp() override {
        box.load_probe();
        s.model.COEF(3) = 1.0f;
        s.model.RK(1) = 1.0f;
        s.run.INTRATE = true;
        s.run.T0 = 0.0f;
    }
    Span1<const float> active() { return boxmodel::const_view(s.model.C.from(s.model.IFACT)); }
    // The value goes to two places because they serve different purposes: the rates at the new
    // time are computed from C, while maxima and the progress line are taken from the yh view.
    // Setting only one of them would mix two different states in one step.
    void step(float t, float y1) {
        s.model.C(box.y1()) = y1;
        yh(1) = y1;
        NEWSTP(s, t, boxmodel::const_view(yh.all()));
    }
    // Plays the part of an output time: it changes C but leaves yh alone, so a later step() must
    // set its own value again.
    void output(float t, float y1) {
        s.model.C(box.y1()) = y1;
        NEWST(s, t, active());
    }
    // LFIRST must be true for the first NEWST call only. That call loads the accumulators with
    // their starting values at T0; left on, it would make later outputs start the integrals over.
    void start(float y1) {
        s.run.LFIRST = true;
        output(s.run.T0, y1);
        s.run.LFIRST = false;
    }
    // The value as of the last output, kept in the concentration array. The running integral over
    // accepted steps is solver.BU, and the two differ whenever an output lies behind the last
    // step.
    float buildup() const { return s.model.C(s.model.IOFBU + 1); }
};

TEST_F(HookTest, OutputBetweenStepsIsCorrectedBackAndStepsGoOnUncorrected) {
    s.model.C(1) = 1.0f;  // starting value of the build-up species
    start(2.0f);
    EXPECT_EQ(s.solver.BU(1), 1.0f);
    EXPECT_EQ(s.solver.DBU(1), 3.0f);
    EXPECT_EQ(s.irates.RINTOUT(2), 0.0f);

    // Each step adds half the width times the sum of old and new rates: BU = 1 + (3 + 5)/2 * 1 = 5
    // and RINT(2) = (2 + 4)/2 * 1 = 3. The next one, of width 2, adds (5 + 7)/2 * 2 = 12 and (4 +
    // 6)/2 * 2 = 10.
    step(1.0f, 4.0f);  // formation 5, reaction 2 at 4
    EXPECT_EQ(s.solver.BU(1), 5.0f);
    EXPECT_EQ(s.irates.RINT(2), 3.0f);
    step(3.0f, 6.0f);
    EXPECT_EQ(s.solver.BU(1), 17.0f);
    EXPECT_EQ(s.irates.RINT(2), 13.0f);
    EXPECT_EQ(s.irates.RINT(1), 3.0f);
    EXPECT_EQ(s.run.TOLD, 3.0f);

    // The output at 2 lies behind the last step: trapezoid back from 3.
    output(2.0f, 5.0f);
    // Going back from 3 to 2 with formation 7 and 6 gives 17 - 6.5 = 10.5, and reaction 2 gives 13
    // - (6 + 5)/2 = 7.5. Only the output copies carry this correction; the accumulators, last
    // rates and TOLD must stay at 3.
    EXPECT_EQ(buildup(), 10.5f);
    EXPECT_EQ(s.irates.RINTOUT(2), 7.5f);
    EXPECT_EQ(s.irates.RINTOUT(1), 2.0f);
    EXPECT_EQ(s.solver.BU(1), 17.0f);
    EXPECT_EQ(s.solver.DBU(1), 7.0f);
    EXPECT_EQ(s.irates.RINT(2), 13.0f);
    EXPECT_EQ(s.irates.RLAST(2), 6.0f);
    EXPECT_EQ(s.run.TOLD, 3.0f);

    // Formation 7 at time 3 and 9 at time 5 add 16 to 17. Starting from the corrected 10.5 would
    // count the stretch from 2 to 3 wrongly.
    step(5.0f, 8.0f);  // from the values at 3, not those printed at 2
    EXPECT_EQ(s.solver.BU(1), 33.0f);
    EXPECT_EQ(s.irates.RINT(2), 27.0f);

    // An output at the last step's time takes the accumulators as they are.
    output(5.0f, 8.0f);
    EXPECT_EQ(buildup(), 33.0f);
    EXPECT_EQ(s.irates.RINTOUT(2), 27.0f);
    EXPECT_EQ(s.irates.RINTOUT(1), 5.0f);
}

// An output beyond the last step moves the integration forward, TOLD included, unlike one that
// lies behind it. The second terms are the trapezoids from 1 to 3: (5 + 7)/2 * 2 = 12 and (4 +
// 6)/2 * 2 = 10.
TEST_F(HookTest, OutputAfterTheLastStepIntegratesToIt) {
    start(2.0f);
    step(1.0f, 4.0f);
    output(3.0f, 6.0f);  // as after steps that only tracked maxima
    EXPECT_EQ(buildup(), 4.0f + 12.0f);
    EXPECT_EQ(s.irates.RINTOUT(2), 3.0f + 10.0f);
    EXPECT_EQ(s.run.TOLD, 3.0f);
}

// A step of zero width adds no area, but its rates become the left edge of the next trapezoid: 4 +
// (11 + 11)/2 = 15. With the older formation rate 5 kept, the result would be 12.
TEST_F(HookTest, StepAtTheSameTimeReplacesTheStoredFormationRates) {
    start(2.0f);
    step(1.0f, 4.0f);
    step(1.0f, 10.0f);
    EXPECT_EQ(s.solver.BU(1), 4.0f);
    EXPECT_EQ(s.solver.DBU(1), 11.0f);
    step(2.0f, 10.0f);
    EXPECT_EQ(s.solver.BU(1), 15.0f);
}

TEST_F(HookTest, StepBehindTheLastIsReportedAndIgnored) {
    start(2.0f);
    step(3.0f, 4.0f);
    const float bu = s.solver.BU(1);
    const float rint = s.irates.RINT(2);
    // The large value 50 would show up clearly in both integrals if the step were used. TOLD also
    // stays at 3, so a following step would still start from there.
    step(2.0f, 50.0f);
    EXPECT_EQ(s.solver.BU(1), bu);
    EXPECT_EQ(s.irates.RINT(2), rint);
    EXPECT_EQ(s.run.TOLD, 3.0f);
    ASSERT_EQ(box.listing.size(), 1u);
    EXPECT_EQ(box.listing.lines()[0],
              " PGM ERR.  LSODE CALLED NEWSTP WITH T =   2.0000    , WHICH IS LESS THAN   3.0000    USED BEFORE.");
}

struct StartCase {
    bool lcont;
    float rint_after_start;
};
class StartOfCalculation : public ::testing::TestWithParam<StartCase> {};

// TOLD is 4 and T0 is 10, yet nothing is added for the gap between them: a continuation carries
// over exactly 6. The 99 in RINTOUT must be overwritten in both cases.
TEST_P(StartOfCalculation, IntegratedRatesRunOnOnlyInAContinuation) {
    Box box;
    box.load_probe();
    BoxState& s = box.s;
    s.run.INTRATE = true;
    s.run.LCONT = GetParam().lcont;
    s.run.T0 = 10.0f;
    s.run.TOLD = 4.0f;
    s.irates.RINT(2) = 6.0f;
    s.irates.RINTOUT(2) = 99.0f;
    s.solver.BU(1) = 42.0f;
    s.model.C(1) = 0.5f;
    s.run.LFIRST = true;
    NEWST(s, 10.0f, boxmodel::const_view(s.model.C.from(s.model.IFACT)));
    EXPECT_EQ(s.irates.RINT(2), GetParam().rint_after_start);
    EXPECT_EQ(s.irates.RINTOUT(2), GetParam().rint_after_start);
    // The build-up integrals restart from the calculation's starting values.
    EXPECT_EQ(s.solver.BU(1), 0.5f);
    EXPECT_EQ(s.run.TOLD, 10.0f);
}

INSTANTIATE_TEST_SUITE_P(Lcont, StartOfCalculation,
                         ::testing::Values(StartCase{false, 0.0f}, StartCase{true, 6.0f}));

TEST_F(HookTest, MaximaAreTakenAtAcceptedStepsOnly) {
    s.model.NMAXSP = 1;
    s.model.IMAX(1) = 2;
    start(1.0f);
    // Species 2 is given through yh alone, since step() writes only the first active species. The
    // smaller 0.25 at the next step must leave both the maximum and its time unchanged.
    yh(2) = 0.5f;
    step(1.0f, 1.0f);
    EXPECT_EQ(s.model.CMAXV(1), 0.5f);
    EXPECT_EQ(s.model.TMAXV(1), 1.0f);
    yh(2) = 0.25f;
    step(2.0f, 1.0f);
    EXPECT_EQ(s.model.CMAXV(1), 0.5f);
    // A larger value at an output time does not count.
    s.model.C(box.y2()) = 0.9f;
    output(1.5f, 1.0f);
    EXPECT_EQ(s.model.CMAXV(1), 0.5f);
    EXPECT_EQ(s.model.TMAXV(1), 1.0f);
}

TEST_F(HookTest, NoMaximaWhenTrackingIsSuspended) {
    // IMAX still names a species here, so it is the negative count alone that keeps the maximum
    // from being taken.
    s.model.NMAXSP = -1;
    s.model.IMAX(1) = 2;
    yh(2) = 0.5f;
    start(1.0f);
    step(1.0f, 1.0f);
    EXPECT_EQ(s.model.CMAXV(1), 0.0f);
}

TEST_F(HookTest, MaxOnlyStepsTrackMaximaAndNothingElse) {
    s.run.LMAXONLY = true;
    s.model.NMAXSP = 1;
    s.model.IMAX(1) = 2;
    start(2.0f);
    // TLASTD is saved after start(), which evaluates the derivatives itself; a change after the
    // step would reveal another evaluation.
    const float tlastd = s.run.TLASTD;
    yh(2) = 0.75f;
    step(1.0f, 4.0f);
    EXPECT_EQ(s.model.CMAXV(1), 0.75f);
    EXPECT_EQ(s.run.TLASTD, tlastd) << "no derivative evaluation";
    EXPECT_EQ(s.solver.BU(1), 0.0f);
    EXPECT_EQ(s.run.TOLD, 0.0f);
    // One trapezoid over the whole output interval.
    output(2.0f, 6.0f);
    // The interval is 2 wide, so half the width is the factor 1; the ends are the rates at times 0
    // and 2.
    EXPECT_EQ(buildup(), (3.0f + 7.0f) * 1.0f);
    EXPECT_EQ(s.irates.RINTOUT(2), (2.0f + 6.0f) * 1.0f);
}

TEST(HookWithoutBuildup, ReactionRatesAreIntegratedWhenAskedFor) {
    Box box;
    box.load_probe(false);
    BoxState& s = box.s;
    s.model.RK(1) = 1.0f;
    s.run.INTRATE = true;
    platform::Array1<float, 8> yh;
    auto y = [&] { return boxmodel::const_view(s.model.C.from(s.model.IFACT)); };
    s.model.C(1) = 2.0f;
    s.run.LFIRST = true;
    NEWST(s, 0.0f, y());
    s.run.LFIRST = false;
    // Only C receives the new value, and yh is left alone: the rate of reaction 2 comes from C,
    // giving (2 + 4)/2 = 3. Without a build-up species the first active species sits at C(1).
    s.model.C(1) = 4.0f;
    NEWSTP(s, 1.0f, boxmodel::const_view(yh.all()));
    NEWST(s, 1.0f, y());
    EXPECT_EQ(s.irates.RINTOUT(2), 3.0f);
}

TEST(HookWithoutBuildup, NothingIsIntegratedOtherwise) {
    Box box;
    box.load_probe(false);
    BoxState& s = box.s;
    s.model.RK(1) = 1.0f;
    // INTRATE is not set in this test. The 7 and the odd time -3 are markers that any integration
    // or start of one would overwrite.
    s.irates.RINTOUT(2) = 7.0f;
    s.run.TOLD = -3.0f;
    platform::Array1<float, 8> yh;
    s.model.C(1) = 2.0f;
    s.run.LFIRST = true;
    NEWST(s, 0.0f, boxmodel::const_view(s.model.C.from(s.model.IFACT)));
    s.run.LFIRST = false;
    NEWSTP(s, 1.0f, boxmodel::const_view(yh.all()));
    EXPECT_EQ(s.irates.RINTOUT(2), 7.0f);
    EXPECT_EQ(s.run.TOLD, -3.0f);
    // The derivatives are evaluated all the same.
    EXPECT_EQ(s.solver.D(1), -2.0f);
}

struct ProgressCase {
    int neq;
    const char* expected;
};
class ProgressLine : public ::testing::TestWithParam<ProgressCase> {};

// Elapsed time must survive midnight: 30 - 86390 + 86400 = 40 s, which prints as 0.67 minutes.
// With four active species, the 9.0 of the fourth must not appear.
TEST_P(ProgressLine, ShowsAtMostThreeActiveSpeciesAndMinutesSinceTheStart) {
    Box box;
    box.load_tiny();
    BoxState& s = box.s;
    s.solver.NEQ = GetParam().neq;
    s.run.SHOWT = true;
    s.run.LMAXONLY = true;  // only the line matters here
    s.run.CALCNO = 12;
    s.solver.NST = 7;
    s.solver.NJE = 3;
    // Started 10 s before midnight, now 30 s after it.
    s.run.TCALC = 86390.0f;
    box.clock.set(platform::DateTime{1994, 7, 1, 0, 0, 30, 0});
    platform::Array1<float, 8> yh;
    yh(1) = 0.25f, yh(2) = 1.5e-3f, yh(3) = 2.0e-7f, yh(4) = 9.0f;
    NEWSTP(s, 2.5f, boxmodel::const_view(yh.all()));
    EXPECT_EQ(box.out.str(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Species, ProgressLine,
    ::testing::Values(
        ProgressCase{1, "RUNID    (#  12):   0.67     2.5000    7   3  0.250    "},
        ProgressCase{2, "RUNID    (#  12):   0.67     2.5000    7   3  0.250      1.500E-03"},
        ProgressCase{4, "RUNID    (#  12):   0.67     2.5000    7   3  0.250      1.500E-03  2.000E-07"}));

TEST_F(HookTest, ProgressLinesOverwriteEachOther) {
    s.run.SHOWT = true;
    s.run.TCALC = 43200.0f;  // the fixture's clock: noon
    start(1.0f);
    step(1.0f, 1.0f);
    step(2.0f, 1.0f);
    const std::string out = box.out.str();
    EXPECT_EQ(out.find('\n'), std::string::npos);
    // Two steps leave exactly one carriage return: the first line is written without one, and the
    // second starts with it to overwrite the first. The final search confirms that it is present.
    EXPECT_EQ(out.find('\r'), out.rfind('\r'));
    EXPECT_NE(out.find("\rRUNID    (#   0):   0.00     2.0000"), std::string::npos) << out;
}

TEST_F(HookTest, DebugLineGoesToTheListing) {
    s.run.DEBUG = true;
    s.solver.NST = 7;
    s.solver.NFE = 40;
    s.solver.NJE = 3;
    start(1.0f);
    // The start goes through NEWST and writes no debug line, so the single entry in the listing
    // comes from this step.
    step(2.5f, 1.0f);
    ASSERT_EQ(box.listing.size(), 1u);
    EXPECT_EQ(box.listing.lines()[0],
              " STEP    7:  T =    2.50000              40 EVALUATIONS, AND           3 INVERSIONS");
}

}  // namespace
}  // namespace int_test
