// What the per-step hook sees, and the critical time of task 4.
#include <gtest/gtest.h>

#include <cmath>

#include "lsode_harness.h"

namespace solver_test {
namespace {

TEST(AcceptedStep, ValueDrivenNegativeIsZeroedBeforeTheHook) {
    // Constant consumption drives the value through zero at t = 0.5.
    Harness h(2, [](float, Span1<const float> y, Span1<float> ydot) {
        ydot(1) = -1.0f;
        ydot(2) = -y(2);
    });
    h.Y(1) = 0.5f;
    h.Y(2) = 1.0f;
    // A loose absolute tolerance: once the value is held at zero every step
    // has an error of the order of its length.
    h.blk.ATOL(1) = 1.0e-2f;
    h.call(1.0f);
    ASSERT_EQ(h.ISTATE, 2);
    bool zeroed_a_negative = false;
    for (const auto& s : h.hooks) {
        // The hook never sees a value under the floor other than exactly zero.
        EXPECT_TRUE(s.yh[0] == 0.0f || s.yh[0] >= 1.0e-25f) << "tn=" << s.tn;
        if (s.yh[0] == 0.0f && s.y_seen[0] < 0.0f) zeroed_a_negative = true;
        // The state vector still holds the step's own values for the hook's
        // evaluation; only the history was cut.
        if (s.yh[0] != 0.0f) {
            EXPECT_EQ(s.y_seen[0], s.yh[0]);
        }
    }
    EXPECT_TRUE(zeroed_a_negative);
    EXPECT_GT(h.hooks.back().tn, 0.5f);
    EXPECT_EQ(h.hooks.back().yh[0], 0.0f);
    // Interpolation to TOUT starts from the zeroed history.
    EXPECT_NEAR(h.Y(1), 0.0f, 1.0e-6f);
    // The other component is untouched.
    EXPECT_NEAR(h.Y(2), std::exp(-1.0), 2.0e-2);
}

TEST(AcceptedStep, HistoryOfZeroedComponentIsClearedInTheFirstFiveColumns) {
    Harness h(1, [](float, Span1<const float>, Span1<float> ydot) { ydot(1) = -1.0f; });
    h.Y(1) = 0.01f;
    h.call(1.0f, 1);
    ASSERT_EQ(h.ISTATE, 2);
    const auto& S = h.blk.state;
    for (int j = 1; j <= 5; ++j) EXPECT_EQ(h.blk.RWORK(S.LYH + (j - 1) * S.NYH), 0.0f) << "column " << j;
}

class TinyStart : public ::testing::TestWithParam<float> {};

TEST_P(TinyStart, ValueBelowTheFloorReachesTheHookAsZero) {
    Harness h(2, [](float, Span1<const float> y, Span1<float> ydot) {
        ydot(1) = -y(1);
        ydot(2) = -y(2);
    });
    h.Y(1) = GetParam();
    h.Y(2) = 1.0f;
    h.call(0.5f);
    ASSERT_EQ(h.ISTATE, 2);
    ASSERT_FALSE(h.hooks.empty());
    for (const auto& s : h.hooks) EXPECT_EQ(s.yh[0], 0.0f) << "tn=" << s.tn;
    EXPECT_EQ(h.Y(1), 0.0f);
    EXPECT_GT(h.hooks.front().yh[1], 0.0f);
}

INSTANTIATE_TEST_SUITE_P(BelowFloor, TinyStart, ::testing::Values(5.0e-26f, 9.0e-26f, -1.0e-30f, -1.0e-3f));

TEST(AcceptedStep, HookGetsEveryStepInOrder) {
    Harness h(1, [](float, Span1<const float> y, Span1<float> ydot) { ydot(1) = -y(1); });
    h.Y(1) = 1.0f;
    h.call(3.0f);
    ASSERT_EQ(h.ISTATE, 2);
    ASSERT_EQ(static_cast<int>(h.hooks.size()), h.blk.NST);
    for (std::size_t k = 1; k < h.hooks.size(); ++k) EXPECT_GT(h.hooks[k].tn, h.hooks[k - 1].tn);
    for (const auto& s : h.hooks) EXPECT_NEAR(s.yh[0], std::exp(-static_cast<double>(s.tn)), 1.0e-3);
}

// A coefficient that jumps at t = 1, as at a breakpoint of a time-varying input.
void step_input(float t, Span1<const float> y, Span1<float> ydot) { ydot(1) = (t > 1.0f ? 5.0f : 0.5f) - y(1); }

TEST(CriticalTime, TaskFourNeverEvaluatesPastIt) {
    Harness h(1, step_input);
    h.blk.RWORK(1) = 1.0f;
    for (float tout : {0.25f, 0.5f, 1.0f}) {
        h.call(tout, 4);
        ASSERT_EQ(h.ISTATE, 2);
        EXPECT_EQ(h.T, tout);
        EXPECT_LE(h.latest_rhs_time, 1.0f);
    }
    EXPECT_NEAR(h.Y(1), 0.5 * (1.0 - std::exp(-1.0)), 1.0e-4);
    // The next piece: only the critical time changes, the history continues.
    const int nst = h.blk.NST;
    h.blk.RWORK(1) = 3.0f;
    h.call(3.0f, 4);
    ASSERT_EQ(h.ISTATE, 2);
    EXPECT_EQ(h.T, 3.0f);
    EXPECT_LE(h.latest_rhs_time, 3.0f);
    EXPECT_GT(h.blk.NST, nst);
    const double y1 = 0.5 * (1.0 - std::exp(-1.0));
    EXPECT_NEAR(h.Y(1), 5.0 + (y1 - 5.0) * std::exp(-2.0), 2.0e-3);
}

TEST(CriticalTime, TaskOneStepsBeyondToutForComparison) {
    Harness h(1, step_input);
    h.call(1.0f, 1);
    ASSERT_EQ(h.ISTATE, 2);
    EXPECT_GT(h.latest_rhs_time, 1.0f);
}

TEST(CriticalTime, TaskFiveStopsAtItWithTheCriticalTime) {
    Harness h(1, step_input);
    h.blk.RWORK(1) = 1.0f;
    int calls = 0;
    do {
        h.call(1.0f, 5);
        ASSERT_EQ(h.ISTATE, 2);
        ASSERT_LE(h.latest_rhs_time, 1.0f);
        ASSERT_LT(++calls, 200);
    } while (h.T < 1.0f);
    EXPECT_EQ(h.T, 1.0f);
    EXPECT_EQ(calls, h.blk.NST);
}

}  // namespace
}  // namespace solver_test
