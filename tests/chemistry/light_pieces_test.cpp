// Integral of the product of two piecewise-linear tables (absorption times
// quantum yield against a spectral distribution).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "boxmodel/chemistry/photolysis_pieces.h"

namespace {

using boxmodel::overlap_integral;
using boxmodel::photolysis_pieces;
using boxmodel::piece_integral;
using boxmodel::PiecewiseLine;

// A table of points with its straight pieces, as the photolysis routines keep it.
struct Table {
    std::vector<float> x, a, b;
    explicit Table(std::vector<std::pair<float, float>> pts) {
        const int n = static_cast<int>(pts.size());
        x.resize(n);
        a.resize(n);
        b.resize(n);
        std::vector<float> y(n);
        for (int i = 0; i < n; ++i) {
            x[i] = pts[i].first;
            y[i] = pts[i].second;
        }
        photolysis_pieces(span(x), span(y), spanw(a), spanw(b), n);
    }
    static platform::Span1<const float> span(const std::vector<float>& v) {
        return {v.data(), static_cast<int>(v.size())};
    }
    static platform::Span1<float> spanw(std::vector<float>& v) { return {v.data(), static_cast<int>(v.size())}; }
    PiecewiseLine line() const { return {span(x), span(a), span(b), static_cast<int>(x.size())}; }

    // Value of the piecewise-linear function, 0 outside its range.
    double value(double at) const {
        const int n = static_cast<int>(x.size());
        if (n < 2 || at < x[0] || at > x[n - 1]) return 0.0;
        for (int i = 0; i + 1 < n; ++i) {
            if (at >= x[i] && at <= x[i + 1] && x[i + 1] > x[i]) return a[i] + b[i] * at;
        }
        return 0.0;
    }
};

TEST(LightPieces, PieceIntegralMatchesTheAnalyticPolynomial) {
    // (1 + 2x)(3 + 4x) = 3 + 10x + 8x^2; its integral is 3x + 5x^2 + 8x^3/3.
    auto F = [](double x) { return 3 * x + 5 * x * x + 8 * x * x * x / 3; };
    EXPECT_NEAR(piece_integral(1, 2, 3, 4, 0.5, 1.5), F(1.5) - F(0.5), 1e-12);
    EXPECT_NEAR(piece_integral(1, 2, 3, 4, 0.3, 0.3), 0.0, 0.0);
    EXPECT_NEAR(piece_integral(-2, 0, 0.5, 0, 0, 2), -2.0, 1e-15);
}

struct OverlapCase {
    const char* name;
    std::vector<std::pair<float, float>> absorption;
    std::vector<std::pair<float, float>> spectrum;
    double expected;
};

TEST(LightPieces, OverlapIntegralCases) {
    const std::vector<OverlapCase> cases = {
        // Only 0.30-0.40 contributes: integral of x from 0.3 to 0.4.
        {"absorption below spectrum", {{0.25f, 0.25f}, {0.40f, 0.40f}}, {{0.30f, 1.0f}, {0.60f, 1.0f}}, 0.035},
        {"spectrum below absorption", {{0.30f, 1.0f}, {0.60f, 1.0f}}, {{0.25f, 0.25f}, {0.40f, 0.40f}}, 0.035},
        {"disjoint, absorption first", {{0.20f, 1.0f}, {0.25f, 1.0f}}, {{0.30f, 1.0f}, {0.60f, 1.0f}}, 0.0},
        {"disjoint, spectrum first", {{0.70f, 1.0f}, {0.80f, 1.0f}}, {{0.30f, 1.0f}, {0.60f, 1.0f}}, 0.0},
        {"one absorption point", {{0.35f, 5.0f}}, {{0.30f, 1.0f}, {0.60f, 1.0f}}, 0.0},
        {"one spectrum point", {{0.30f, 1.0f}, {0.60f, 1.0f}}, {{0.35f, 5.0f}}, 0.0},
        // Same breakpoints in both: 2 * 3 over 0.1 plus 4 * 1 over 0.1 (constant pieces via steps).
        {"coinciding breakpoints",
         {{0.30f, 2.0f}, {0.35f, 2.0f}, {0.40f, 2.0f}},
         {{0.30f, 3.0f}, {0.35f, 3.0f}, {0.40f, 3.0f}},
         0.6},
        // A step: two points at 0.35 make a zero-width piece that adds nothing.
        {"step in absorption",
         {{0.30f, 1.0f}, {0.35f, 1.0f}, {0.35f, 2.0f}, {0.40f, 2.0f}},
         {{0.30f, 1.0f}, {0.40f, 1.0f}},
         0.15},
        // Absorption starts on an inner breakpoint of the spectrum.
        {"start on a shared inner breakpoint",
         {{0.35f, 1.0f}, {0.45f, 1.0f}},
         {{0.30f, 2.0f}, {0.35f, 2.0f}, {0.50f, 2.0f}},
         0.2},
        // Absorption ends exactly where the spectrum begins: nothing overlaps.
        {"touching ranges", {{0.20f, 1.0f}, {0.30f, 1.0f}}, {{0.30f, 1.0f}, {0.60f, 1.0f}}, 0.0},
    };
    for (const auto& c : cases) {
        const Table p(c.absorption), q(c.spectrum);
        EXPECT_NEAR(overlap_integral(p.line(), q.line()), c.expected, 1e-6 * (1 + std::fabs(c.expected))) << c.name;
    }
}

// Each piece's integral is added to the running total in 64 bits and the sum
// rounded once: a piece worth just over half a unit of the total's last place
// moves the total up, where rounding the piece to 32 bits first would give a
// tie that stays put.
TEST(LightPieces, PieceIsAddedToTheTotalBeforeRoundingTo32Bits) {
    const std::vector<float> x = {0.0f, 1.0f, 2.0f};
    const std::vector<float> a = {1.0f, std::ldexp(1.0f, -24), 0.0f};
    const std::vector<float> b = {0.0f, std::ldexp(1.0f, -50), 0.0f};
    const std::vector<float> sx = {0.0f, 2.0f}, sa = {1.0f, 1.0f}, sb = {0.0f, 0.0f};
    const PiecewiseLine absorption{Table::span(x), Table::span(a), Table::span(b), 3};
    const PiecewiseLine spectrum{Table::span(sx), Table::span(sa), Table::span(sb), 2};
    // 1 from the first piece, 2^-24 + 1.5 * 2^-50 from the second.
    EXPECT_EQ(overlap_integral(absorption, spectrum), std::nextafter(1.0f, 2.0f));
}

// The walk over two random tables against Simpson's rule on every interval
// between the union of their breakpoints (exact for the quadratic product).
TEST(LightPieces, OverlapIntegralMatchesSimpsonOnRandomTables) {
    std::mt19937 rng(12345);
    std::uniform_real_distribution<float> step(0.0f, 0.02f), val(0.0f, 3.0f), start(0.25f, 0.35f);
    for (int trial = 0; trial < 200; ++trial) {
        auto make = [&](int n) {
            std::vector<std::pair<float, float>> pts;
            float x = start(rng);
            for (int i = 0; i < n; ++i) {
                pts.emplace_back(x, val(rng));
                x += (trial % 5 == 0 && i % 3 == 1) ? 0.0f : step(rng);
            }
            return pts;
        };
        const Table p(make(2 + trial % 17)), q(make(2 + trial % 11));
        std::vector<double> xs(p.x.begin(), p.x.end());
        xs.insert(xs.end(), q.x.begin(), q.x.end());
        std::sort(xs.begin(), xs.end());
        const double lo = std::max<double>(p.x.front(), q.x.front());
        const double hi = std::min<double>(p.x.back(), q.x.back());
        double ref = 0.0;
        for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
            const double x1 = std::max(xs[i], lo), x2 = std::min(xs[i + 1], hi);
            if (x2 <= x1) continue;
            // Midpoint values avoid the ambiguity of a step at a breakpoint.
            const double e = (x2 - x1) * 1e-9;
            const double f1 = p.value(x1 + e) * q.value(x1 + e);
            const double fm = p.value(0.5 * (x1 + x2)) * q.value(0.5 * (x1 + x2));
            const double f2 = p.value(x2 - e) * q.value(x2 - e);
            ref += (x2 - x1) / 6.0 * (f1 + 4 * fm + f2);
        }
        EXPECT_NEAR(overlap_integral(p.line(), q.line()), ref, 1e-4 * (1 + std::fabs(ref))) << "trial " << trial;
    }
}

TEST(LightPieces, PiecesOfARepeatedWavelengthAreZeroAndTheLastPointKeepsItsValue) {
    std::vector<float> x = {0.30f, 0.35f, 0.35f, 0.40f};
    std::vector<float> y = {1.0f, 2.0f, 4.0f, 5.0f};
    std::vector<float> a(4, -1.0f), b(4, -1.0f);
    photolysis_pieces({x.data(), 4}, {y.data(), 4}, {a.data(), 4}, {b.data(), 4}, 4);
    EXPECT_FLOAT_EQ(b[0], 20.0f);
    EXPECT_FLOAT_EQ(a[0] + b[0] * 0.30f, 1.0f);
    EXPECT_EQ(a[1], 0.0f);
    EXPECT_EQ(b[1], 0.0f);
    EXPECT_FLOAT_EQ(a[2] + b[2] * 0.40f, 5.0f);
    EXPECT_EQ(a[3], 5.0f);
    EXPECT_EQ(b[3], 0.0f);
    // Intercepts may replace the values in place.
    std::vector<float> z = y;
    photolysis_pieces({x.data(), 4}, {z.data(), 4}, {z.data(), 4}, {b.data(), 4}, 4);
    EXPECT_EQ(z, a);
}

}  // namespace
