// Illegal input, the two stops and the failure returns.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "lsode_harness.h"
#include "platform/stop.h"

namespace solver_test {
namespace {

// Runs the solver on inputs it must refuse, calls that do nothing and integrations it cannot
// finish, and checks what comes back in ISTATE. Most cases integrate y' = -y from ones. A table
// row changes one prepared Harness, makes one call and expects that row's own code with no output.
// The repetition tests keep calling on the same Harness, because the counts that lead to
// ProgramStop carry over from call to call. The failure tests check which negative code is
// returned and, where a step was accepted, that T and Y match it.
void decay(float, Span1<const float> y, Span1<float> ydot) {
    for (int i = 1; i <= y.size(); ++i) ydot(i) = -y(i);
}

// T = 0 and ISTATE = 1 come from the Harness defaults, so the next call counts as a first call.
// With neq = 0 the loop does not run, which gives the illegal-NEQ tests their input.
Harness fresh(int neq) {
    Harness h(neq, decay);
    for (int i = 1; i <= neq; ++i) h.Y(i) = 1.0f;
    return h;
}

// Integrates one step's worth so that the solver has a problem under way.
void started(Harness& h) {
    // Leaves T at 1 and ISTATE at 2, so rows that start first choose their "behind" times relative
    // to 1.
    h.call(1.0f);
    ASSERT_EQ(h.ISTATE, 2);
}

struct IllegalCase {
    const char* what;
    int neq;
    bool start_first;  // set up a problem before the illegal call
    // Runs after the optional start, so it can overwrite the ISTATE or work array entries the
    // start left behind. tout and itask are arguments of the call rather than Harness fields,
    // which is why rows that are illegal through them alone have an empty function here.
    std::function<void(Harness&)> make_illegal;
    float tout;
    int itask;
    int expected;
};

class IllegalInput : public ::testing::TestWithParam<IllegalCase> {};

// One illegal call per row. ILLIN must be 1 for rows with a start as well, since the legal first
// call leaves the count at zero.
TEST_P(IllegalInput, ReturnsItsCodeSilently) {
    const IllegalCase& c = GetParam();
    Harness h = fresh(c.neq);
    if (c.start_first) started(h);
    c.make_illegal(h);
    // Taken after make_illegal because a row may move T itself, as the one with TOUT too close to
    // T does.
    const float t_before = h.T;
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    h.call(c.tout, c.itask);
    const std::string out = ::testing::internal::GetCapturedStdout() + ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(h.ISTATE, c.expected) << c.what;
    EXPECT_EQ(out, "") << c.what;
    EXPECT_EQ(h.T, t_before) << c.what;
    EXPECT_EQ(h.blk.ILLIN, 1) << c.what;
}

// Each row breaks one rule and leaves the rest legal, so that no earlier check answers with a
// different code. The two work array rows use 64 equations and lengths just under what that size
// needs; for LIW the standard layout takes 20 + 64 = 84, so 83 is one short.
const IllegalCase ILLEGAL[] = {
    {"ISTATE 0", 1, false, [](Harness& h) { h.ISTATE = 0; }, 1.0f, 1, -601},
    {"ISTATE 4", 1, false, [](Harness& h) { h.ISTATE = 4; }, 1.0f, 1, -601},
    {"ITASK 0", 1, false, [](Harness&) {}, 1.0f, 0, -602},
    {"ITASK 6", 1, false, [](Harness&) {}, 1.0f, 6, -602},
    {"continuing before any start", 1, false, [](Harness& h) { h.ISTATE = 2; }, 1.0f, 1, -603},
    {"NEQ 0", 0, false, [](Harness&) {}, 1.0f, 1, -604},
    {"NEQ increased with ISTATE 3", 2, true,
     [](Harness& h) {
         // The problem was started with 2 equations, so a third has no history to continue from.
         h.ISTATE = 3;
         h.blk.NEQ = 3;
     },
     2.0f, 1, -605},
    {"ITOL 5", 1, false, [](Harness& h) { h.ITOL = 5; }, 1.0f, 1, -606},
    {"IOPT 2", 1, false, [](Harness& h) { h.IOPT = 2; }, 1.0f, 1, -607},
    {"MF 23", 1, false, [](Harness& h) { h.MF = 23; }, 1.0f, 1, -608},
    {"MF 25", 1, false, [](Harness& h) { h.MF = 25; }, 1.0f, 1, -608},
    {"MF 32", 1, false, [](Harness& h) { h.MF = 32; }, 1.0f, 1, -608},
    {"MF 2", 1, false, [](Harness& h) { h.MF = 2; }, 1.0f, 1, -608},
    {"maximum order -1", 1, false,
     [](Harness& h) {
         // Optional inputs are read from IWORK and RWORK only when IOPT is 1; without this line
         // the bad value below would go unnoticed.
         h.IOPT = 1;
         h.blk.IWORK(5) = -1;
     },
     1.0f, 1, -611},
    {"step limit -1", 1, false,
     [](Harness& h) {
         h.IOPT = 1;
         h.blk.IWORK(6) = -1;
     },
     1.0f, 1, -612},
    {"warning limit -1", 1, false,
     [](Harness& h) {
         h.IOPT = 1;
         h.blk.IWORK(7) = -1;
     },
     1.0f, 1, -613},
    {"first step against TOUT", 1, false,
     [](Harness& h) {
         // TOUT lies ahead of T, so a negative first step points the wrong way.
         h.IOPT = 1;
         h.blk.RWORK(5) = -0.1f;
     },
     1.0f, 1, -614},
    {"largest step -1", 1, false,
     [](Harness& h) {
         h.IOPT = 1;
         h.blk.RWORK(6) = -1.0f;
     },
     1.0f, 1, -615},
    {"smallest step -1", 1, false,
     [](Harness& h) {
         h.IOPT = 1;
         h.blk.RWORK(7) = -1.0f;
     },
     1.0f, 1, -616},
    {"LRW 597 for 64 equations", 64, false, [](Harness& h) { h.LRW = 597; }, 1.0f, 1, -617},
    {"LIW 83 for 64 equations", 64, false, [](Harness& h) { h.LIW = 83; }, 1.0f, 1, -618},
    {"negative RTOL", 1, false, [](Harness& h) { h.RTOL = -1.0e-4f; }, 1.0f, 1, -619},
    {"negative ATOL", 1, false, [](Harness& h) { h.blk.ATOL(1) = -1.0e-6f; }, 1.0f, 1, -620},
    {"zero error weight", 1, false,
     [](Harness& h) {
         // The error weight is RTOL * |Y| + ATOL, so both Y and ATOL must be zero to make it zero.
         h.Y(1) = 0.0f;
         h.blk.ATOL(1) = 0.0f;
     },
     1.0f, 1, -621},
    {"TOUT too close to T", 1, false, [](Harness& h) { h.T = 1.0f; },
     std::nextafter(1.0f, 2.0f), 1, -622},
    {"task 3 behind the last step", 1, true, [](Harness& h) { h.ISTATE = 2; }, -5.0f, 3, -623},
    {"critical time behind the current time", 1, true, [](Harness& h) { h.blk.RWORK(1) = 0.5f; }, 2.0f,
     4, -624},
    {"critical time behind TOUT at the start", 1, false, [](Harness& h) { h.blk.RWORK(1) = 0.5f; }, 1.0f,
     4, -625},
    {"critical time behind TOUT later", 1, true, [](Harness& h) { h.blk.RWORK(1) = 3.0f; }, 5.0f, 4,
     -625},
    {"too much accuracy at the start", 1, false,
     [](Harness& h) {
         // With Y = 1 the weight becomes about 1.0e-10, far below the float roundoff of 1.2e-7.
         // ATOL has to drop too: its default of 1.0e-6 alone would keep the weight above roundoff
         // and the request legal.
         h.RTOL = 1.0e-10f;
         h.blk.ATOL(1) = 1.0e-12f;
     },
     1.0f, 1, -626},
    {"interpolation behind the last step", 1, true, [](Harness&) {}, -5.0f, 1, -627},
};

INSTANTIATE_TEST_SUITE_P(Table, IllegalInput, ::testing::ValuesIn(ILLEGAL));

// Five illegal calls return their code and the sixth throws.
TEST(IllegalInput, SixthSuccessiveIllegalCallStops) {
    Harness h = fresh(0);
    for (int k = 1; k <= 5; ++k) {
        // The previous call left -604 in ISTATE. Without the reset the next call would fail on
        // ISTATE instead of on NEQ.
        h.ISTATE = 1;
        h.call(1.0f);
        ASSERT_EQ(h.ISTATE, -604);
    }
    h.ISTATE = 1;
    try {
        h.call(1.0f);
        FAIL() << "no stop";
    } catch (const platform::ProgramStop& s) {
        EXPECT_EQ(s.message, "REPEATED OCCURRENCES OF ILLEGAL INPUT TO LSODE");
        EXPECT_EQ(s.status, 0);
    }
}

// Four illegal calls, a legal one, then five more that must all still return. Had the count
// carried on from four, the second loop would stop before its end.
TEST(IllegalInput, AnyLegalReturnResetsTheCount) {
    Harness h = fresh(1);
    for (int k = 1; k <= 4; ++k) {
        h.ISTATE = 1;
        h.call(1.0f, 9);
        ASSERT_EQ(h.ISTATE, -602);
    }
    h.ISTATE = 1;
    h.call(1.0f);
    ASSERT_EQ(h.ISTATE, 2);
    EXPECT_EQ(h.blk.ILLIN, 0);
    // ISTATE is not put back here, so from the second pass on it still holds a negative code and
    // is illegal itself. The code returned may therefore differ between passes, and the count is
    // checked instead.
    for (int k = 1; k <= 5; ++k) {
        h.call(2.0f, 9);
        ASSERT_EQ(h.blk.ILLIN, k);
    }
    EXPECT_THROW(h.call(2.0f, 9), platform::ProgramStop);
}

// A start with TOUT equal to T has nothing to integrate: it returns with ISTATE still 1 and no
// evaluation of the right-hand side. The fifth in a row is taken for a caller's endless loop.
TEST(TrivialCalls, FifthSuccessiveStartWithToutEqualTStops) {
    Harness h = fresh(1);
    for (int k = 1; k <= 4; ++k) {
        h.call(0.0f);
        ASSERT_EQ(h.ISTATE, 1);
        EXPECT_EQ(h.rhs_calls, 0);
    }
    try {
        h.call(0.0f);
        FAIL() << "no stop";
    } catch (const platform::ProgramStop& s) {
        EXPECT_EQ(s.message, "APPARENT INFINITE LOOP IN LSODE");
        EXPECT_EQ(s.status, 0);
    }
}

// Four trivial calls on each side of a real one. Without the reset the first call of the second
// loop would be the fifth and throw.
TEST(TrivialCalls, ARealCallInBetweenResetsTheCount) {
    Harness h = fresh(1);
    for (int k = 1; k <= 4; ++k) h.call(0.0f);
    h.call(1.0f);
    ASSERT_EQ(h.ISTATE, 2);
    h.ISTATE = 1;
    for (int k = 1; k <= 4; ++k) {
        // The real call moved T to 1, so TOUT must follow it to stay trivial.
        h.call(h.T);
        ASSERT_EQ(h.ISTATE, 1);
    }
    EXPECT_THROW(h.call(h.T), platform::ProgramStop);
}

TEST(Failures, StepLimitReturnsMinusOneAtTheLastStep) {
    Harness h = fresh(1);
    h.IOPT = 1;
    // Entry 6 is the number of steps allowed in one call.
    h.blk.IWORK(6) = 5;
    h.call(100.0f);
    EXPECT_EQ(h.ISTATE, -1);
    EXPECT_EQ(h.blk.NST, 5);
    EXPECT_EQ(h.T, h.blk.RWORK(13));
    EXPECT_EQ(h.T, h.hooks.back().tn);
    EXPECT_EQ(h.Y(1), h.hooks.back().yh[0]);
    EXPECT_EQ(h.blk.ILLIN, 0);
    // The next call gets another five steps.
    h.ISTATE = 2;
    // The limit of 5 stays in force although IOPT is 0, because a plain continuation does not read
    // the optional inputs again. NST runs on over both calls, hence 10.
    h.IOPT = 0;
    h.call(100.0f);
    EXPECT_EQ(h.ISTATE, -1);
    EXPECT_EQ(h.blk.NST, 10);
}

TEST(Failures, CorrectorThatNeverConvergesReturnsMinusFive) {
    // The right-hand side becomes unusable after its first 30 evaluations.
    int calls = 0;
    Harness h(1, [&calls](float, Span1<const float> y, Span1<float> ydot) {
        // Evaluations 1 to 30 give -y and the 31st gives NaN. A NaN fails every ordered
        // comparison, so the corrector cannot pass its convergence test however small the step
        // becomes.
        ydot(1) = ++calls > 30 ? std::numeric_limits<float>::quiet_NaN() : -y(1);
    });
    h.Y(1) = 1.0f;
    h.call(2.0f);
    EXPECT_EQ(h.ISTATE, -5);
    ASSERT_FALSE(h.hooks.empty());
    // Left at the last accepted step.
    EXPECT_EQ(h.T, h.hooks.back().tn);
    EXPECT_EQ(h.Y(1), h.hooks.back().yh[0]);
    EXPECT_NEAR(h.Y(1), std::exp(-static_cast<double>(h.T)), 1.0e-3);
    // Entry 16 names the component with the largest weighted error; with one equation it can only
    // be 1.
    EXPECT_EQ(h.blk.IWORK(16), 1);
}

TEST(Failures, ErrorTestAtTheSmallestStepReturnsMinusFour) {
    // A fast oscillation that a step of at least 0.1 cannot follow.
    Harness h(1, [](float t, Span1<const float>, Span1<float> ydot) { ydot(1) = 100.0f * std::cos(100.0f * t); });
    h.Y(1) = 0.0f;
    h.IOPT = 1;
    // Sets the smallest step. The oscillation has a period of 2 pi / 100, about 0.063, so one step
    // of 0.1 spans more than a full cycle and cannot be cut further.
    h.blk.RWORK(7) = 0.1f;
    h.RTOL = 1.0e-6f;
    h.call(10.0f);
    EXPECT_EQ(h.ISTATE, -4);
    EXPECT_LT(h.T, 10.0f);
}

TEST(Failures, WeightThatBecomesZeroReturnsMinusSix) {
    // Pure relative tolerance and a value that decays through the floor,
    // where it is set to exactly zero.
    Harness h = fresh(1);
    // With y = exp(-t) the floor of 1.0e-25 is reached near t = 57.6, well before TOUT. Once Y is
    // exactly zero, RTOL * |Y| + 0 is zero and the error test has nothing to divide by.
    h.blk.ATOL(1) = 0.0f;
    h.call(200.0f);
    EXPECT_EQ(h.ISTATE, -6);
    EXPECT_EQ(h.Y(1), 0.0f);
    EXPECT_LT(h.T, 200.0f);
}

}  // namespace
}  // namespace solver_test
