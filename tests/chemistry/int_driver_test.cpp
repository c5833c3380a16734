// The integration driver on the probe mechanism: output times, breakpoints of
// the time-varying coefficients, the fitting recorder, the closing lines.
#include <gtest/gtest.h>

#include <cstdio>

#include "boxmodel/chemistry/int.h"
#include "int_fixture.h"
#include "platform/stop.h"

namespace int_test {
namespace {

using boxmodel::INT;

// Build-up species formed at the rate a + b*T; the active species at rest.
void linear_formation(Box& box, float a, float b) {
    // load_probe must come first, since it sets the class offsets that y1() reads. The build-up
    // species is C(1) here, so C(1) at time t holds its start value plus the integral of a + b*T.
    box.load_probe();
    box.s.model.COEF(3) = a;
    box.s.model.COEF(4) = b;
    box.s.model.C(box.y1()) = 1.0f;
}

// Call this only after INT, since it reads the solver's counters as the run left them. Inversions
// (IWORK(13)) are printed before steps (IWORK(11)), and the fixed widths matter because the line
// is compared whole.
std::string closing_line(const BoxState& s) {
    char buf[80];
    std::snprintf(buf, sizeof buf, " INTEGRATION COMPLETE:%7d INVERSIONS, AND%7d STEPS", s.solver.IWORK(13),
                  s.solver.IWORK(11));
    return buf;
}

// The expected list starts with T0 itself. With DPRN 3 and TEND 10 the outputs run 0, 3, 6, 9, and
// the next one, 12, is cut to 10.
struct TimesCase {
    float T0, DPRN, TEND;
    std::vector<float> expected;
};
class OutputTimes : public ::testing::TestWithParam<TimesCase> {};

TEST_P(OutputTimes, EveryDprnFromT0AndTheLastCutToTend) {
    Box box;
    const TimesCase& c = GetParam();
    linear_formation(box, 1.0f, 0.5f);
    BoxState& s = box.s;
    // This start value is the constant 2.0 in the exact solution below. For T0 = 2 and t = 6 that
    // gives 2 + 4 + 0.25 * (36 - 4) = 14.
    s.model.C(1) = 2.0f;
    s.run.T0 = c.T0;
    s.run.DPRN = c.DPRN;
    s.run.TEND = c.TEND;
    INT(s);
    ASSERT_EQ(box.hooks.prints.size(), c.expected.size());
    for (std::size_t k = 0; k < c.expected.size(); ++k) {
        const float t = box.hooks.prints[k].T;
        // Times are compared without tolerance: an output must carry the requested time, not the
        // nearest solver step.
        EXPECT_EQ(t, c.expected[k]) << "output " << k;
        // A linear formation rate is integrated exactly by the trapezoids,
        // also at output times between two steps.
        const double exact = 2.0 + (t - c.T0) + 0.25 * (double(t) * t - double(c.T0) * c.T0);
        EXPECT_NEAR(box.hooks.prints[k].buildup, exact, 2.0e-6 * exact) << "t=" << t;
    }
    EXPECT_FALSE(s.run.LABORT);
    // Cutting the last interval must leave the caller's TEND as it was given.
    EXPECT_EQ(s.run.TEND, c.TEND);
}

INSTANTIATE_TEST_SUITE_P(
    Intervals, OutputTimes,
    ::testing::Values(TimesCase{0.0f, 3.0f, 10.0f, {0.0f, 3.0f, 6.0f, 9.0f, 10.0f}},
                      TimesCase{2.0f, 4.0f, 10.0f, {2.0f, 6.0f, 10.0f}},
                      TimesCase{0.0f, 20.0f, 10.0f, {0.0f, 10.0f}},
                      // An output time a hair before TEND is moved onto it.
                      TimesCase{0.0f, 3.0f, 9.000005f, {0.0f, 3.0f, 6.0f, 9.000005f}}));

// With LECHO left as the box has it, a blank line precedes the closing line. With LECHO false
// there is one line only, worded and spaced differently.
TEST(IntDriver, ClosingLineCarriesTheSolverCounts) {
    Box box;
    linear_formation(box, 1.0f, 0.0f);
    box.s.run.TEND = 10.0f;
    INT(box.s);
    // Without this check, counters stuck at zero would still match, because the expected line is
    // built from the same counters.
    ASSERT_GT(box.s.solver.IWORK(11), 0);
    EXPECT_EQ(box.listing_lines(), (std::vector<std::string>{"", closing_line(box.s)}));

    Box quiet;
    linear_formation(quiet, 1.0f, 0.0f);
    quiet.s.run.TEND = 10.0f;
    quiet.s.run.LECHO = false;
    INT(quiet.s);
    char buf[80];
    std::snprintf(buf, sizeof buf, "           %5d INVERSIONS AND%7d STEPS.", quiet.s.solver.IWORK(13),
                  quiet.s.solver.IWORK(11));
    EXPECT_EQ(quiet.listing_lines(), (std::vector<std::string>{buf}));
}

TEST(IntDriver, StartEqualToEndPrintsOnceWithoutTheSolver) {
    Box box;
    linear_formation(box, 1.0f, 0.0f);
    box.s.run.T0 = 5.0f;
    box.s.run.TEND = 5.0f;
    // The 77s are markers. NFE keeping its marker shows that the solver never ran, while NST
    // falling to 0 shows that INT itself clears the step count before the output.
    box.s.solver.NST = 77;
    box.s.solver.NFE = 77;
    INT(box.s);
    ASSERT_EQ(box.hooks.prints.size(), 1u);
    EXPECT_EQ(box.hooks.prints[0].T, 5.0f);
    EXPECT_TRUE(box.listing_lines().empty());
    EXPECT_EQ(box.s.solver.NFE, 77) << "no solver call";
    EXPECT_EQ(box.s.solver.NST, 0) << "the start-time output counts no steps";
    EXPECT_EQ(box.s.solver.IWORK(11), 0);
}

struct BadTimes {
    float T0, DPRN;
};
class IllegalTimes : public ::testing::TestWithParam<BadTimes> {};

// A negative T0 and a zero or negative DPRN are refused before the first output. The stop has
// status 0, unlike the file failure further down, which has status 4.
TEST_P(IllegalTimes, StopBeforeAnythingIsDone) {
    Box box;
    linear_formation(box, 1.0f, 0.0f);
    box.s.run.T0 = GetParam().T0;
    box.s.run.DPRN = GetParam().DPRN;
    try {
        INT(box.s);
        FAIL() << "no stop";
    } catch (const platform::ProgramStop& e) {
        EXPECT_EQ(e.message, "BAD T0 OR DPRN IN INT");
        EXPECT_EQ(e.status, 0);
    }
    ASSERT_EQ(box.listing.size(), 1u);
    const std::string line = box.listing_lines()[0];
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The numbers in the middle of the line are left unchecked.
    EXPECT_EQ(line.rfind("ILLEGAL T0 =", 0), 0u) << line;
    EXPECT_NE(line.find(", OR DPRN ="), std::string::npos) << line;
    EXPECT_EQ(line.substr(line.size() - 8), " IN INT.") << line;
    EXPECT_TRUE(box.hooks.prints.empty());
}

INSTANTIATE_TEST_SUITE_P(Times, IllegalTimes,
                         ::testing::Values(BadTimes{-1.0f, 10.0f}, BadTimes{0.0f, 0.0f}, BadTimes{0.0f, -5.0f}));

// The varying coefficient COEF(5) is t up to minute 5 and 10 - t after it.
void tent(Box& box, float breakpoint = 5.0f) {
    // With a and b zero, COEF(5) alone drives the formation rate, so the build-up integral is the
    // area under the tent.
    linear_formation(box, 0.0f, 0.0f);
    box.s.model.IVC(1) = 5;
    // load_pieces already puts the first piece in force, so INT has to read only the second. Its
    // end time of 1.0e30 lies beyond any run here, so no third record is needed.
    box.load_pieces({{breakpoint, {0.0f}, {1.0f}}, {1.0e30f, {10.0f}, {-1.0f}}});
    box.s.run.TEND = 10.0f;
}

TEST(IntBreakpoints, BreakpointBetweenOutputsChangesTheSlopeThere) {
    Box box;
    tent(box);
    box.s.run.DPRN = 4.0f;
    INT(box.s);
    const auto& p = box.hooks.prints;
    ASSERT_EQ(p.size(), 4u);
    const float t[] = {0.0f, 4.0f, 8.0f, 10.0f};
    // The areas are 4*4/2 = 8 at t = 4, then 12.5 up to the breakpoint plus 10.5 from 5 to 8,
    // making 23, and 25 at the end. Staying on the first slope would give 32 at t = 8.
    const float bu[] = {0.0f, 8.0f, 23.0f, 25.0f};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(p[k].T, t[k]);
        EXPECT_NEAR(p[k].buildup, bu[k], 2.0e-5f) << "t=" << t[k];
    }
    EXPECT_EQ(p[1].TVC, 5.0f);
    EXPECT_EQ(p[2].TVC, 1.0e30f);
    EXPECT_FLOAT_EQ(box.s.model.COEF(5), 0.0f);
}

TEST(IntBreakpoints, BreakpointAtAnOutputTimeLoadsThePieceFirst) {
    Box box;
    tent(box);
    box.s.run.DPRN = 5.0f;
    INT(box.s);
    const auto& p = box.hooks.prints;
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[1].T, 5.0f);
    // The output at 5 must already show the second piece, though the integral up to it, 5*5/2 =
    // 12.5, comes wholly from the first.
    EXPECT_EQ(p[1].TVC, 1.0e30f);
    EXPECT_EQ(p[1].VCA1, 10.0f);
    EXPECT_NEAR(p[1].buildup, 12.5f, 2.0e-5f);
    EXPECT_NEAR(p[2].buildup, 25.0f, 2.0e-5f);
}

struct NearCase {
    float breakpoint, TEND;
    std::vector<float> expected;
};
class NearBreakpoint : public ::testing::TestWithParam<NearCase> {};

// Outputs are due at 5, 10 and 15. The one at 10 lands on the breakpoint whether that lies just
// below or just above it, and the next, about 5 later, still ends exactly on TEND.
TEST_P(NearBreakpoint, OutputTimeCloseToABreakpointMovesOntoItAfterTheLoad) {
    Box box;
    const NearCase& c = GetParam();
    tent(box, c.breakpoint);
    box.s.run.DPRN = 5.0f;
    box.s.run.TEND = c.TEND;
    INT(box.s);
    const auto& p = box.hooks.prints;
    ASSERT_EQ(p.size(), c.expected.size());
    for (std::size_t k = 0; k < p.size(); ++k) {
        EXPECT_EQ(p[k].T, c.expected[k]);
        // Every output at or after the breakpoint sees the next piece.
        EXPECT_EQ(p[k].TVC, p[k].T < c.breakpoint ? c.breakpoint : 1.0e30f) << "t=" << p[k].T;
    }
}

INSTANTIATE_TEST_SUITE_P(Snap, NearBreakpoint,
                         ::testing::Values(NearCase{9.999995f, 15.0f, {0.0f, 5.0f, 9.999995f, 15.0f}},
                                           NearCase{10.000004f, 15.0f, {0.0f, 5.0f, 10.000004f, 15.0f}}));

// The first output time is T0 + DPRN (cut to TEND) as it stands: only output
// times set after an output are moved onto a nearby breakpoint, so here the
// output at 5 comes before the next piece is loaded. (The solver may return
// that output at the critical time itself, which lies within its roundoff.)
TEST(IntBreakpoints, FirstOutputTimeIsNotMovedOntoANearbyBreakpoint) {
    Box box;
    tent(box, 5.000002f);
    box.s.run.DPRN = 5.0f;
    INT(box.s);
    const auto& p = box.hooks.prints;
    ASSERT_EQ(p.size(), 3u);
    const float t[] = {0.0f, 5.0f, 10.0f};
    const float tvc[] = {5.000002f, 5.000002f, 1.0e30f};
    for (int k = 0; k < 3; ++k) {
        // The tolerance accepts both 5 and the breakpoint 5.000002. The exact check on TVC is what
        // proves that the first piece was still in force.
        EXPECT_NEAR(p[k].T, t[k], 3.0e-6f);
        EXPECT_EQ(p[k].TVC, tvc[k]) << "t=" << t[k];
    }
}

TEST(IntBreakpoints, MissingPieceIsAFileFailure) {
    Box box;
    linear_formation(box, 0.0f, 0.0f);
    box.s.model.IVC(1) = 5;
    // The only record is used up by load_pieces and ends at 5, before TEND, so INT finds nothing
    // to read at the breakpoint.
    box.load_pieces({{5.0f, {0.0f}, {1.0f}}});
    box.s.run.TEND = 10.0f;
    try {
        INT(box.s);
        FAIL() << "no stop";
    } catch (const platform::ProgramStop& e) {
        EXPECT_EQ(e.status, 4);
    }
}

TEST(IntFitting, RecorderSetsTheOutputTimesUntilTheDataEnd) {
    Box box;
    linear_formation(box, 1.0f, 0.0f);
    BoxState& s = box.s;
    s.run.LOPT = true;
    s.run.TEND = 10.0f;
    // After the output at 7.5 the hook sets TPRN to 1.0e30, which ends the run with no output at
    // TEND. The four recorded calls are the start time and these three.
    box.hooks.data_times = {2.5f, 5.0f, 7.5f};
    INT(s);
    EXPECT_EQ(box.hooks.optsav_calls, 1);
    EXPECT_TRUE(box.hooks.prints.empty());
    const auto& f = box.hooks.fits;
    ASSERT_EQ(f.size(), 4u);
    const float t[] = {0.0f, 2.5f, 5.0f, 7.5f};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(f[k].T, t[k]);
        EXPECT_NEAR(f[k].buildup, t[k], 1.0e-5f);
    }
    EXPECT_EQ(s.run.TEND, 10.0f);
    EXPECT_EQ(box.listing_lines(), (std::vector<std::string>{"", closing_line(s)}));
}

// Reaction 2 runs at 0.1 * Y(1), Y(1) decaying from 1: its integral to t is
// 1 - exp(-0.1 t) and the second active species follows the same curve. The
// trapezoids over the solver's steps hold it to about 1.0E-3; one trapezoid
// over the whole interval misses it by 5.0E-2.
void decay(Box& box) {
    box.load_probe();
    box.s.model.RK(1) = 0.1f;
    box.s.model.C(box.y1()) = 1.0f;
    box.s.run.INTRATE = true;
    box.s.run.TEND = 10.0f;
    box.s.run.DPRN = 10.0f;
    box.s.model.NMAXSP = 1;
    // The 2 counts among the active species: the maximum checked below follows the rising curve of
    // Y(2), not the decaying Y(1).
    box.s.model.IMAX(1) = 2;
}

TEST(IntMaxOnly, OnlyMaximaAtStepsAndOneTrapezoidPerOutputInterval) {
    Box box;
    decay(box);
    box.s.run.LMAXONLY = true;
    INT(box.s);
    EXPECT_TRUE(box.hooks.prints.empty());
    // One trapezoid over 0 to 10 gives (0.1 + 0.0368) * 5 = 0.684, against a true integral of
    // 0.632. The tolerance is tight enough to tell them apart.
    EXPECT_NEAR(box.s.irates.RINTOUT(2), (0.1 + 0.1 * std::exp(-1.0)) * 5.0, 2.0e-4);
    EXPECT_NEAR(box.s.model.CMAXV(1), 1.0 - std::exp(-1.0), 2.0e-4);
    // The second active species rises throughout, so its maximum falls at the last time reached.
    EXPECT_EQ(box.s.model.TMAXV(1), 10.0f);
}

TEST(IntMaxOnly, WithoutItTheStepsIntegrate) {
    Box box;
    decay(box);
    INT(box.s);
    ASSERT_EQ(box.hooks.prints.size(), 2u);
    // The recorded vector counts from 0, so index 1 is reaction 2.
    EXPECT_NEAR(box.hooks.prints[1].RINTOUT[1], 1.0 - std::exp(-1.0), 2.0e-3);
}

class Continuation : public ::testing::TestWithParam<bool> {};

TEST_P(Continuation, IntegratedRatesRunOnAcrossAContinuedCalculation) {
    Box box;
    decay(box);
    INT(box.s);
    // Clearing the records makes index 0 the start output of the second run. The species are not
    // reset, so Y(1) goes on from exp(-1).
    box.hooks.prints.clear();
    box.s.run.T0 = 10.0f;
    box.s.run.TEND = 20.0f;
    box.s.run.LCONT = GetParam();
    INT(box.s);
    ASSERT_EQ(box.hooks.prints.size(), 2u);
    // Continued, the integral runs from 0.632 at t = 10 to 0.865 at t = 20. Otherwise it restarts
    // at 0 and reaches only the second interval's share, 0.233.
    const double expected = GetParam() ? 1.0 - std::exp(-2.0) : std::exp(-1.0) - std::exp(-2.0);
    EXPECT_NEAR(box.hooks.prints[0].RINTOUT[1], GetParam() ? 1.0 - std::exp(-1.0) : 0.0, 2.0e-3);
    EXPECT_NEAR(box.hooks.prints[1].RINTOUT[1], expected, 2.0e-3);
}

INSTANTIATE_TEST_SUITE_P(Lcont, Continuation, ::testing::Bool());

TEST(IntModelWithoutBuildup, IntegratesTheReactionRates) {
    Box box;
    // Without a build-up species the active ones move to C(1) and C(2) and the build-up range is
    // empty. Integrating the rates must not depend on that range.
    box.load_probe(false);
    box.s.model.RK(1) = 0.1f;
    box.s.model.C(box.y1()) = 1.0f;
    box.s.run.INTRATE = true;
    box.s.run.TEND = 10.0f;
    INT(box.s);
    EXPECT_NEAR(box.s.irates.RINTOUT(2), 1.0 - std::exp(-1.0), 2.0e-3);
}

TEST(IntConsole, EveryIntegrationButTheFirstStartsOnANewLine) {
    Box box;
    linear_formation(box, 1.0f, 0.0f);
    box.s.run.SHOWT = true;
    box.s.run.TEND = 10.0f;
    INT(box.s);
    const std::string first = box.out.str();
    EXPECT_NE(first.find("RUNID    (#   0):"), std::string::npos);
    EXPECT_EQ(first.find('\n'), std::string::npos);
    // The same box is used again because its console text accumulates. The single newline must sit
    // at first.size(), so it is the first character the second run writes.
    INT(box.s);
    const std::string both = box.out.str();
    EXPECT_EQ(std::count(both.begin(), both.end(), '\n'), 1);
    EXPECT_EQ(both.find('\n'), first.size());
}

}  // namespace
}  // namespace int_test
