// LU factorisation with partial pivoting and the solve A x = b.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "boxmodel/chemistry/linpack.h"

namespace {

using platform::Span1;

// Column-major n x n matrix with leading dimension lda, from rows.
std::vector<float> column_major(const std::vector<std::vector<float>>& rows, int lda) {
    const int n = static_cast<int>(rows.size());
    std::vector<float> a(static_cast<std::size_t>(lda * n), -99.0f);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) a[static_cast<std::size_t>(i + j * lda)] = rows[i][j];
    return a;
}

struct System {
    std::vector<std::vector<float>> rows;
    std::vector<float> x;  // the solution b is made from
    int lda;
};

class Solve : public ::testing::TestWithParam<System> {};

TEST_P(Solve, RecoversTheSolution) {
    const System& s = GetParam();
    const int n = static_cast<int>(s.rows.size());
    std::vector<float> b(n, 0.0f);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) b[i] += s.rows[i][j] * s.x[j];
    std::vector<float> a = column_major(s.rows, s.lda);
    std::vector<std::int16_t> ipvt(n, 0);
    int info = -1;
    boxmodel::SGEFA(Span1<float>(a.data(), static_cast<int>(a.size())), s.lda, n, Span1<std::int16_t>(ipvt.data(), n),
                    info);
    EXPECT_EQ(info, 0);
    for (int k = 0; k < n; ++k) {
        EXPECT_GE(ipvt[k], k + 1);
        EXPECT_LE(ipvt[k], n);
    }
    // Rows outside the matrix (lda > n) are left alone.
    for (int j = 0; j < n; ++j)
        for (int i = n; i < s.lda; ++i) EXPECT_EQ(a[static_cast<std::size_t>(i + j * s.lda)], -99.0f);
    boxmodel::SGESL(Span1<const float>(a.data(), static_cast<int>(a.size())), s.lda, n,
                    Span1<const std::int16_t>(ipvt.data(), n), Span1<float>(b.data(), n));
    for (int i = 0; i < n; ++i) EXPECT_NEAR(b[i], s.x[i], 1.0e-5f * (1.0f + std::fabs(s.x[i]))) << "x" << i + 1;
}

System diagonally_dominant(int n) {
    System s{std::vector<std::vector<float>>(n, std::vector<float>(n)), std::vector<float>(n), n};
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) s.rows[i][j] = std::sin(0.37f * (i + 1) * (j + 2));
        s.rows[i][i] = static_cast<float>(n) + 1.0f;
        s.x[i] = 1.0f + 0.5f * i;
    }
    return s;
}

INSTANTIATE_TEST_SUITE_P(
    Systems, Solve,
    ::testing::Values(System{{{4.0f}}, {2.5f}, 1},
                      // Zero in the corner: needs a row exchange.
                      System{{{0.0f, 2.0f, 1.0f}, {1.0f, 1.0f, 0.0f}, {3.0f, 0.0f, 1.0f}}, {1.0f, -2.0f, 3.0f}, 3},
                      // Same, stored with a larger leading dimension.
                      System{{{0.0f, 2.0f, 1.0f}, {1.0f, 1.0f, 0.0f}, {3.0f, 0.0f, 1.0f}}, {1.0f, -2.0f, 3.0f}, 5},
                      // Stiff-chemistry shape: I - h J with widely spread entries.
                      System{{{1.0f + 1.0e4f, -1.0f, 0.0f}, {-1.0e4f, 1.0f + 3.0f, -2.0e3f}, {0.0f, -3.0f, 1.0f + 2.0e3f}},
                             {1.0e-3f, 2.0f, 0.5f},
                             3},
                      diagonally_dominant(64)));

TEST(Sgefa, PivotsPickTheLargestElementOfEachColumn) {
    // Column 1 has its largest entry in row 3; after that exchange and
    // elimination, column 2's largest remaining entry is in row 3 again.
    std::vector<float> a = column_major({{1.0f, 1.0f, 1.0f}, {2.0f, 1.0f, 3.0f}, {4.0f, 5.0f, 6.0f}}, 3);
    std::vector<std::int16_t> ipvt(3, 0);
    int info = -1;
    boxmodel::SGEFA(Span1<float>(a.data(), 9), 3, 3, Span1<std::int16_t>(ipvt.data(), 3), info);
    EXPECT_EQ(info, 0);
    EXPECT_EQ(ipvt[0], 3);
    EXPECT_EQ(ipvt[2], 3);
    // U(1,1) is the pivot 4; the multipliers are stored negated.
    EXPECT_EQ(a[0], 4.0f);
    EXPECT_FLOAT_EQ(a[1], -0.5f);
    EXPECT_FLOAT_EQ(a[2], -0.25f);
}

TEST(Sgefa, SingularMatricesReportTheZeroPivot) {
    const struct {
        std::vector<std::vector<float>> rows;
        int info;
    } cases[] = {
        {{{0.0f}}, 1},
        {{{1.0f, 2.0f}, {2.0f, 4.0f}}, 2},                                      // dependent rows
        {{{0.0f, 1.0f, 2.0f}, {0.0f, 3.0f, 4.0f}, {0.0f, 5.0f, 6.0f}}, 1},      // zero column first
        {{{1.0f, 2.0f, 3.0f}, {4.0f, 5.0f, 6.0f}, {7.0f, 8.0f, 9.0f}}, 3},      // rank 2
    };
    for (const auto& c : cases) {
        const int n = static_cast<int>(c.rows.size());
        std::vector<float> a = column_major(c.rows, n);
        std::vector<std::int16_t> ipvt(n, 0);
        int info = -1;
        boxmodel::SGEFA(Span1<float>(a.data(), n * n), n, n, Span1<std::int16_t>(ipvt.data(), n), info);
        if (c.info == 3) {
            // Roundoff may leave a tiny nonzero pivot instead of an exact zero.
            EXPECT_TRUE(info == 3 || std::fabs(a[8]) < 1.0e-5f) << "info " << info;
        } else {
            EXPECT_EQ(info, c.info) << "n=" << n;
        }
    }
}

}  // namespace
