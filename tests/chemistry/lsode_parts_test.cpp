// The solver's building blocks: unit roundoff, method coefficients,
// interpolation, weights and norm.
#include <gtest/gtest.h>

#include <cmath>

#include "boxmodel/chemistry/lsode.h"
#include "boxmodel/chemistry/r1mach.h"

namespace {

using boxmodel::SolverState;
using platform::Span1;

// Checks the solver's helper routines one at a time, without running an integration, against
// values that can be worked out by hand. CFODE fills the coefficient tables, INTDY evaluates a
// stored history polynomial, and EWSET and VNORM supply the weights and norm of the error test.
// Each test builds its own small input, so they can run in any order. Results that involve
// rounding are compared to within a few units in the last place, the others exactly.
TEST(R1mach, IsTwoToTheMinus23) { EXPECT_EQ(boxmodel::R1MACH(), std::ldexp(1.0f, -23)); }

// Column q belongs to order q. Row i + 1 of ELCO holds the coefficient l_i, and the three rows of
// TESCO hold the test constants for going to order q - 1, staying at q and going to q + 1.
struct Coefficients {
    platform::Array2<float, SolverState::MAXL, SolverState::MAXORDS> ELCO;
    platform::Array2<float, 3, SolverState::MAXORDS> TESCO;
};

TEST(Cfode, BdfCoefficientsOfTheFirstOrders) {
    Coefficients c;
    boxmodel::CFODE(2, c.ELCO, c.TESCO);
    // l vectors of BDF 1, 2 and 3 in Nordsieck form.
    const float l1[] = {1.0f, 1.0f};
    // The vector comes from (1 + x)(1 + x/2) = 1 + 3/2 x + 1/2 x**2, divided by 3/2 so that the x
    // coefficient is 1.
    const float l2[] = {2.0f / 3, 1.0f, 1.0f / 3};
    const float l3[] = {6.0f / 11, 1.0f, 6.0f / 11, 1.0f / 11};
    for (int i = 0; i < 2; ++i) EXPECT_FLOAT_EQ(c.ELCO(i + 1, 1), l1[i]);
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(c.ELCO(i + 1, 2), l2[i]);
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(c.ELCO(i + 1, 3), l3[i]);
    // Order 5: l0 = 1 / (1 + 1/2 + 1/3 + 1/4 + 1/5), highest l5 = 1/274.
    EXPECT_FLOAT_EQ(c.ELCO(1, 5), 60.0f / 137);
    // 1 / (5! * 137/60) = 1/274.
    EXPECT_FLOAT_EQ(c.ELCO(6, 5), 1.0f / 274);
    for (int q = 1; q <= 5; ++q) {
        // For order 2 this is 3 / (2/3) = 4.5, and 4 / (2/3) = 6 for the step up to order 3.
        EXPECT_FLOAT_EQ(c.TESCO(2, q), (q + 1) / c.ELCO(1, q));
        EXPECT_FLOAT_EQ(c.TESCO(3, q), (q + 2) / c.ELCO(1, q));
    }
    EXPECT_FLOAT_EQ(c.TESCO(1, 3), 0.5f);
}

TEST(Cfode, AdamsCoefficientsAndErrorConstants) {
    Coefficients c;
    boxmodel::CFODE(1, c.ELCO, c.TESCO);
    // Trapezoid rule and third-order Adams-Moulton.
    EXPECT_FLOAT_EQ(c.ELCO(1, 2), 0.5f);
    EXPECT_FLOAT_EQ(c.ELCO(3, 2), 0.5f);
    // Integrating (x + 1)(x + 2) / 2 gives x + 3/4 x**2 + 1/6 x**3, and l0 is the same integral
    // from -1 to 0, 5/12.
    const float l3[] = {5.0f / 12, 1.0f, 0.75f, 1.0f / 6};
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(c.ELCO(i + 1, 3), l3[i]);
    // Reciprocal error constants 2, 12, 24 of orders 1 to 3.
    EXPECT_FLOAT_EQ(c.TESCO(2, 1), 2.0f);
    EXPECT_FLOAT_EQ(c.TESCO(2, 2), 12.0f);
    EXPECT_FLOAT_EQ(c.TESCO(2, 3), 24.0f);
    // Equal to TESCO(2, 2), since raising order 1 is judged with the constant of order 2.
    EXPECT_FLOAT_EQ(c.TESCO(3, 1), 12.0f);
    EXPECT_FLOAT_EQ(c.TESCO(1, 2), 1.0f);
    // Order 1 has no lower order to go to and order 12 no higher one, so these two entries are
    // zero.
    EXPECT_EQ(c.TESCO(1, 1), 0.0f);
    EXPECT_EQ(c.TESCO(3, 12), 0.0f);
    // Every order: l1 = 1, l0 in (0, 1] and a positive top coefficient.
    for (int q = 1; q <= 12; ++q) {
        EXPECT_EQ(c.ELCO(2, q), 1.0f);
        EXPECT_GT(c.ELCO(1, q), 0.0f);
        EXPECT_LE(c.ELCO(1, q), 1.0f);
        EXPECT_GT(c.ELCO(q + 1, q), 0.0f);
    }
}

// History of y = t**2 at TN = 1 with h = 0.5: z0 = 1, z1 = h y' = 1, z2 = h**2 y''/2 = 0.25.
struct Quadratic {
    SolverState S;
    platform::Array1<float, 3> YH;
    Quadratic() {
        S.N = 1;
        // Order 2 means three history columns and derivatives up to the second.
        S.NQ = 2;
        S.TN = 1.0f;
        S.H = 0.5f;
        // The last step taken sets how far back interpolation may go: from TN - HU = 0.5 to TN =
        // 1.
        S.HU = 0.5f;
        S.UROUND = std::ldexp(1.0f, -23);
        YH(1) = 1.0f;
        YH(2) = 1.0f;
        YH(3) = 0.25f;
    }
};

// For t = 0.75, s = (0.75 - 1) / 0.5 = -0.5 and the value is 1 - 0.5 + 0.25 * 0.25 = 0.5625. The
// first derivative is (1 + 2 * 0.25 * s) / h = 0.75 / 0.5 = 1.5.
TEST(Intdy, InterpolatesValueAndDerivativesWithinTheLastStep) {
    Quadratic q;
    platform::Array1<float, 1> d;
    // Starts at a value INTDY does not return, so success has to be written, not left over.
    int iflag = 9;
    const struct {
        float t;
        int k;
        float expected;
    } cases[] = {{0.75f, 0, 0.5625f}, {0.5f, 0, 0.25f}, {1.0f, 0, 1.0f},
                 {0.75f, 1, 1.5f},    {0.6f, 1, 1.2f},  {0.8f, 2, 2.0f}};
    for (const auto& c : cases) {
        boxmodel::INTDY(q.S, c.t, c.k, boxmodel::const_view(q.YH.all()), 1, d.all(), iflag);
        EXPECT_EQ(iflag, 0);
        EXPECT_FLOAT_EQ(d(1), c.expected) << "t=" << c.t << " k=" << c.k;
    }
}

// The derivative order must lie in 0 to NQ, here 0 to 2, or the flag is -1. Times 0.2 and 1.1 fall
// on either side of the range 0.5 to 1 and give -2.
TEST(Intdy, RejectsBadOrderAndTimesOutsideTheLastStep) {
    Quadratic q;
    platform::Array1<float, 1> d;
    int iflag = 0;
    boxmodel::INTDY(q.S, 0.75f, 3, boxmodel::const_view(q.YH.all()), 1, d.all(), iflag);
    EXPECT_EQ(iflag, -1);
    boxmodel::INTDY(q.S, 0.75f, -1, boxmodel::const_view(q.YH.all()), 1, d.all(), iflag);
    EXPECT_EQ(iflag, -1);
    boxmodel::INTDY(q.S, 0.2f, 0, boxmodel::const_view(q.YH.all()), 1, d.all(), iflag);
    EXPECT_EQ(iflag, -2);
    boxmodel::INTDY(q.S, 1.1f, 0, boxmodel::const_view(q.YH.all()), 1, d.all(), iflag);
    EXPECT_EQ(iflag, -2);
}

TEST(Ewset, ScalarAndVectorTolerances) {
    const float y[] = {2.0f, -4.0f};
    const float rtol[] = {0.1f, 0.01f};
    const float atol[] = {1.0f, 3.0f};
    const Span1<const float> Y(y, 2), R(rtol, 2), A(atol, 2);
    // ITOL decides which tolerances are read per component: none for 1, ATOL for 2, RTOL for 3,
    // both for 4. Otherwise the first element serves all. For y2 = -4 and ITOL 3 that is 0.01 * 4
    // + 1 = 1.04; the first component is the same in every case.
    const struct {
        int itol;
        float e1, e2;
    } cases[] = {{1, 1.2f, 1.4f}, {2, 1.2f, 3.4f}, {3, 1.2f, 1.04f}, {4, 1.2f, 3.04f}};
    for (const auto& c : cases) {
        platform::Array1<float, 2> w;
        boxmodel::EWSET(2, c.itol, R, A, Y, w.all());
        EXPECT_FLOAT_EQ(w(1), c.e1) << "ITOL " << c.itol;
        EXPECT_FLOAT_EQ(w(2), c.e2) << "ITOL " << c.itol;
    }
}

// The entries are multiplied by w, not divided, so w acts as the reciprocal of an error weight.
TEST(Vnorm, WeightedRootMeanSquare) {
    const float v[] = {3.0f, -4.0f, 0.0f, 1.0f};
    const float w[] = {1.0f, 0.5f, 7.0f, 2.0f};
    // sqrt((9 + 4 + 0 + 4) / 4)
    EXPECT_FLOAT_EQ(boxmodel::VNORM(4, Span1<const float>(v, 4), Span1<const float>(w, 4)), std::sqrt(17.0f / 4));
    // The sum and the divisor both follow the count passed in, not the length of the spans.
    EXPECT_FLOAT_EQ(boxmodel::VNORM(1, Span1<const float>(v, 4), Span1<const float>(w, 4)), 3.0f);
}

}  // namespace
