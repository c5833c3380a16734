#include <gtest/gtest.h>

#include "platform/array1.h"
#include "textinput/vertx.h"

namespace {

TEST(Vertx, TwoByTwo) {
    platform::Array2<float, 2, 2> a;
    a(1, 1) = 4;
    a(1, 2) = 7;
    a(2, 1) = 2;
    a(2, 2) = 6;
    ASSERT_TRUE(textinput::VERTX(2, platform::Span1<float>(a.data(), 4)));
    EXPECT_NEAR(a(1, 1), 0.6f, 1e-6f);
    EXPECT_NEAR(a(1, 2), -0.7f, 1e-6f);
    EXPECT_NEAR(a(2, 1), -0.2f, 1e-6f);
    EXPECT_NEAR(a(2, 2), 0.4f, 1e-6f);
}

TEST(Vertx, OneByOne) {
    float a[1] = {4.0f};
    ASSERT_TRUE(textinput::VERTX(1, platform::Span1<float>(a, 1)));
    EXPECT_FLOAT_EQ(a[0], 0.25f);
}

TEST(Vertx, SymmetricPositiveDefiniteTimesInverseIsIdentity) {
    // A scaled curvature matrix as the fitting step builds it: unit diagonal
    // plus the damping, off-diagonal correlations below 1.
    constexpr int n = 6;
    platform::Array2<float, n, n> a;
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) a(i, j) = i == j ? 1.1f : 0.9f / static_cast<float>(1 + (i > j ? i - j : j - i));
    platform::Array2<float, n, n> inv = a;
    ASSERT_TRUE(textinput::VERTX(n, platform::Span1<float>(inv.data(), n * n)));
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) {
            double s = 0.0;
            for (int k = 1; k <= n; ++k) s += static_cast<double>(a(i, k)) * inv(k, j);
            EXPECT_NEAR(s, i == j ? 1.0 : 0.0, 1e-4) << i << "," << j;
        }
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) EXPECT_NEAR(inv(i, j), inv(j, i), 1e-4) << i << "," << j;
}

TEST(Vertx, ZeroPivotIsReported) {
    // Singular, and invertible with a zero trailing pivot: both fail cleanly.
    const float cases[][4] = {
        {1, 2, 2, 4},  // column order: rows (1,2) and (2,4)
        {0, 1, 1, 0},  // rows (0,1), (1,0): the last diagonal element is 0
        {1, 0, 0, 0},
    };
    for (const auto& c : cases) {
        float a[4] = {c[0], c[1], c[2], c[3]};
        EXPECT_FALSE(textinput::VERTX(2, platform::Span1<float>(a, 4)));
    }
}

}  // namespace
