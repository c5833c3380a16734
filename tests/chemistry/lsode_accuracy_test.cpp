// The solver against problems with known solutions.
#include <gtest/gtest.h>

#include <cmath>

#include "lsode_harness.h"

namespace solver_test {
namespace {

void robertson(float, Span1<const float> y, Span1<float> ydot) {
    ydot(1) = -0.04f * y(1) + 1.0e4f * y(2) * y(3);
    ydot(3) = 3.0e7f * y(2) * y(2);
    ydot(2) = -ydot(1) - ydot(3);
}

// Reference solution of the Robertson problem (y1, y2, y3).
struct RobertsonPoint {
    float t;
    double y[3];
};
constexpr RobertsonPoint ROBERTSON[] = {
    {0.4f, {9.851721e-01, 3.386395e-05, 1.479402e-02}},
    {4.0f, {9.055187e-01, 2.240476e-05, 9.445892e-02}},
    {40.0f, {7.158271e-01, 9.185535e-06, 2.841637e-01}},
    {400.0f, {4.505187e-01, 3.222901e-06, 5.494781e-01}},
};

class Robertson : public ::testing::TestWithParam<int> {};

TEST_P(Robertson, MatchesReferenceAtEachOutputTime) {
    Harness h(3, robertson);
    h.MF = GetParam();
    h.ITOL = 2;
    h.RTOL = 1.0e-5f;
    h.blk.ATOL(1) = 1.0e-8f;
    h.blk.ATOL(2) = 1.0e-12f;
    h.blk.ATOL(3) = 1.0e-8f;
    h.Y(1) = 1.0f;
    for (const auto& p : ROBERTSON) {
        h.call(p.t);
        ASSERT_EQ(h.ISTATE, 2) << "t=" << p.t;
        EXPECT_EQ(h.T, p.t);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(h.Y(i + 1), p.y[i], 2.0e-3 * p.y[i]) << "t=" << p.t << " y" << i + 1;
        EXPECT_NEAR(h.Y(1) + h.Y(2) + h.Y(3), 1.0f, 1.0e-5f);
    }
    // A stiff method on a stiff problem: a few hundred steps, not tens of thousands.
    EXPECT_LT(h.blk.NST, 1000);
    EXPECT_GT(h.blk.NJE, 0);
}

INSTANTIATE_TEST_SUITE_P(ChordIteration, Robertson, ::testing::Values(21, 22));

struct DecayCase {
    int mf;
    float k;
    float rtol;
};

class LinearDecay : public ::testing::TestWithParam<DecayCase> {};

TEST_P(LinearDecay, FollowsTheExponential) {
    const DecayCase c = GetParam();
    Harness h(1, [k = c.k](float, Span1<const float> y, Span1<float> ydot) { ydot(1) = -k * y(1); });
    h.MF = c.mf;
    h.RTOL = c.rtol;
    h.blk.ATOL(1) = 1.0e-10f;
    h.Y(1) = 1.0f;
    for (float t = 0.5f; t <= 5.0f; t += 0.5f) {
        h.call(t);
        ASSERT_EQ(h.ISTATE, 2);
        const double exact = std::exp(-static_cast<double>(c.k) * t);
        EXPECT_NEAR(h.Y(1), exact, 50.0 * c.rtol * exact + 1.0e-9) << "t=" << t;
    }
}

INSTANTIATE_TEST_SUITE_P(AllMethods, LinearDecay,
                         ::testing::Values(DecayCase{10, 1.0f, 1.0e-5f}, DecayCase{11, 1.0f, 1.0e-5f},
                                           DecayCase{12, 1.0f, 1.0e-5f}, DecayCase{20, 1.0f, 1.0e-5f},
                                           DecayCase{21, 1.0f, 1.0e-5f}, DecayCase{22, 1.0f, 1.0e-5f},
                                           DecayCase{22, 3.0f, 1.0e-4f}, DecayCase{10, 0.2f, 1.0e-6f}));

// y1 -> y2 -> y3 with k1 = 1 and k2 = 1000: the fast second step makes it stiff.
TEST(StiffChain, MatchesTheClosedForm) {
    constexpr double k1 = 1.0, k2 = 1000.0;
    Harness h(3, [](float, Span1<const float> y, Span1<float> ydot) {
        ydot(1) = -static_cast<float>(k1) * y(1);
        ydot(2) = static_cast<float>(k1) * y(1) - static_cast<float>(k2) * y(2);
        ydot(3) = static_cast<float>(k2) * y(2);
    });
    h.RTOL = 1.0e-5f;
    h.ITOL = 2;
    h.blk.ATOL(1) = h.blk.ATOL(3) = 1.0e-9f;
    h.blk.ATOL(2) = 1.0e-12f;
    h.Y(1) = 1.0f;
    for (float t : {0.001f, 0.01f, 0.1f, 1.0f, 2.0f, 5.0f, 10.0f}) {
        h.call(t);
        ASSERT_EQ(h.ISTATE, 2);
        const double e1 = std::exp(-k1 * t), e2 = std::exp(-k2 * t);
        const double y1 = e1, y2 = k1 / (k2 - k1) * (e1 - e2), y3 = 1.0 - y1 - y2;
        EXPECT_NEAR(h.Y(1), y1, 1.0e-3 * y1 + 1.0e-8) << "t=" << t;
        EXPECT_NEAR(h.Y(2), y2, 1.0e-3 * y2 + 1.0e-10) << "t=" << t;
        EXPECT_NEAR(h.Y(3), y3, 1.0e-3 * y3 + 1.0e-8) << "t=" << t;
    }
    EXPECT_LT(h.blk.NST, 400);
}

// Two coupled components with a conserved sum: y1' = -a y1 + b y2, y2' = a y1 - b y2.
TEST(StiffExchange, RelaxesToEquilibrium) {
    constexpr double a = 2000.0, b = 1.0;
    Harness h(2, [](float, Span1<const float> y, Span1<float> ydot) {
        ydot(1) = -static_cast<float>(a) * y(1) + static_cast<float>(b) * y(2);
        ydot(2) = -ydot(1);
    });
    h.RTOL = 1.0e-5f;
    h.blk.ATOL(1) = 1.0e-9f;
    h.Y(1) = 1.0f;
    for (float t : {1.0e-4f, 1.0e-3f, 1.0e-2f, 1.0f, 100.0f}) {
        h.call(t);
        ASSERT_EQ(h.ISTATE, 2);
        const double eq = b / (a + b);
        const double y1 = eq + (1.0 - eq) * std::exp(-(a + b) * t);
        EXPECT_NEAR(h.Y(1), y1, 1.0e-3 * y1) << "t=" << t;
        EXPECT_NEAR(h.Y(1) + h.Y(2), 1.0f, 1.0e-5f);
    }
}

TEST(Counters, CountEveryEvaluationAndReachIwork) {
    Harness h(3, robertson);
    h.Y(1) = 1.0f;
    h.call(40.0f);
    ASSERT_EQ(h.ISTATE, 2);
    // Every right-hand side evaluation of the solver is counted (Jacobian
    // columns included), every accepted step reached the hook once.
    EXPECT_EQ(h.blk.NFE, h.rhs_calls);
    EXPECT_EQ(static_cast<int>(h.hooks.size()), h.blk.NST);
    EXPECT_EQ(h.blk.IWORK(11), h.blk.NST);
    EXPECT_EQ(h.blk.IWORK(12), h.blk.NFE);
    EXPECT_EQ(h.blk.IWORK(13), h.blk.NJE);
    EXPECT_GE(h.blk.IWORK(14), 1);
    EXPECT_LE(h.blk.IWORK(15), 5);
    EXPECT_EQ(h.blk.RWORK(13), h.hooks.back().tn);
    EXPECT_GE(h.blk.RWORK(13), 40.0f);

    // A new problem starts the counts again.
    h.ISTATE = 1;
    h.T = 0.0f;
    h.Y(1) = 1.0f;
    h.Y(2) = h.Y(3) = 0.0f;
    h.rhs_calls = 0;
    h.hooks.clear();
    h.call(0.4f);
    ASSERT_EQ(h.ISTATE, 2);
    EXPECT_EQ(h.blk.NFE, h.rhs_calls);
    EXPECT_EQ(static_cast<int>(h.hooks.size()), h.blk.NST);
}

TEST(Counters, BlockKeepsFullCountWhileIworkSaturates) {
    Harness h(1, [](float, Span1<const float> y, Span1<float> ydot) { ydot(1) = -y(1); });
    h.Y(1) = 1.0f;
    h.call(1.0f);
    ASSERT_EQ(h.ISTATE, 2);
    // As after a very long run: the step count beyond 16 bits.
    h.blk.NST += 40000;
    h.blk.state.NSLAST = h.blk.NST;
    const int before = h.blk.NST;
    h.call(2.0f);
    ASSERT_EQ(h.ISTATE, 2);
    EXPECT_GT(h.blk.NST, before);
    EXPECT_EQ(h.blk.IWORK(11), 32767);
}

TEST(ChangedInputs, ContinuesAfterLoweringTheOrderAndSwitchingMethod) {
    Harness h(3, robertson);
    h.ITOL = 2;
    h.RTOL = 1.0e-5f;
    h.blk.ATOL(1) = h.blk.ATOL(3) = 1.0e-8f;
    h.blk.ATOL(2) = 1.0e-12f;
    h.Y(1) = 1.0f;
    h.call(4.0f);
    ASSERT_EQ(h.ISTATE, 2);
    ASSERT_GT(h.blk.IWORK(15), 2);
    // Highest order 2 from here on: the order is cut at once.
    h.ISTATE = 3;
    h.IOPT = 1;
    h.blk.IWORK(5) = 2;
    h.call(40.0f);
    ASSERT_EQ(h.ISTATE, 2);
    EXPECT_LE(h.blk.IWORK(14), 2);
    EXPECT_LE(h.blk.IWORK(15), 2);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(h.Y(i + 1), ROBERTSON[2].y[i], 2.0e-3 * ROBERTSON[2].y[i]);
    // A tighter tolerance and the chord iteration with the Adams family.
    h.ISTATE = 3;
    h.IOPT = 0;
    h.MF = 12;
    h.RTOL = 1.0e-6f;
    h.call(400.0f);
    ASSERT_EQ(h.ISTATE, 2);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(h.Y(i + 1), ROBERTSON[3].y[i], 2.0e-3 * ROBERTSON[3].y[i]);
    EXPECT_EQ(h.blk.NFE, h.rhs_calls);
}

TEST(Tasks, SingleStepAndStopPastTout) {
    Harness h(1, [](float, Span1<const float> y, Span1<float> ydot) { ydot(1) = -y(1); });
    h.Y(1) = 1.0f;
    h.call(10.0f, 2);
    ASSERT_EQ(h.ISTATE, 2);
    EXPECT_EQ(h.blk.NST, 1);
    EXPECT_GT(h.T, 0.0f);
    EXPECT_LT(h.T, 10.0f);
    EXPECT_EQ(h.T, h.blk.RWORK(13));
    // Task 3: the first step at or past TOUT, values of that step, no interpolation.
    h.call(1.0f, 3);
    ASSERT_EQ(h.ISTATE, 2);
    EXPECT_GE(h.T, 1.0f);
    EXPECT_NEAR(h.Y(1), std::exp(-static_cast<double>(h.T)), 1.0e-3);
    EXPECT_EQ(static_cast<int>(h.hooks.size()), h.blk.NST);
    // Task 1 back inside the last step: answered by interpolation, no step.
    const int nst = h.blk.NST;
    const float tback = h.T - 0.25f * h.blk.RWORK(11);
    h.call(tback, 1);
    ASSERT_EQ(h.ISTATE, 2);
    EXPECT_EQ(h.T, tback);
    EXPECT_EQ(h.blk.NST, nst);
    EXPECT_NEAR(h.Y(1), std::exp(-static_cast<double>(tback)), 1.0e-3);
}

}  // namespace
}  // namespace solver_test
