// The integration driver on the TINY mechanism.
#include <gtest/gtest.h>

#include <cstdio>

#include "boxmodel/chemistry/int.h"
#include "int_fixture.h"

namespace int_test {
namespace {

using boxmodel::INT;

// Species indices in C of TINY.
constexpr int HNO3 = 3, NO2 = 5, NO = 6, O3 = 7, HCHO = 8;

void sunlit_chamber(Box& box) {
    box.load_tiny();
    auto& m = box.s.model;
    m.C(NO2) = 0.1f;
    m.C(NO) = 0.05f;
    m.C(O3) = 0.05f;
    m.COEF(11) = 0.5f;  // NO2 photolysis, per minute
}

// Nitrogen atoms of TINY's species: NO2, NO and HNO3 carry one each.
double nitrogen(const OutputCall& c) { return double(c.C[NO2 - 1]) + c.C[NO - 1] + c.C[HNO3 - 1]; }

TEST(IntTiny, NitrogenIsConservedWithoutDilution) {
    Box box;
    sunlit_chamber(box);
    auto& m = box.s.model;
    m.COEF(1) = 0.0f;  // no dilution
    // TINY's reactions that make or lose nitrogen are switched off: R8 (half an
    // HNO3 from nothing), R11 (NO to HCHO) and, with no HCHO, R5 and R7.
    m.RK(8) = 0.0f;
    m.RK(11) = 0.0f;
    m.C(HCHO) = 0.0f;
    // Much ozone, so that a good part of the nitrogen ends as HNO3.
    m.C(NO2) = 0.2f;
    m.C(NO) = 0.01f;
    m.C(O3) = 0.5f;
    box.s.run.TEND = 1440.0f;
    box.s.run.DPRN = 60.0f;
    INT(box.s);
    ASSERT_FALSE(box.s.run.LABORT);
    const auto& p = box.hooks.prints;
    ASSERT_EQ(p.size(), 25u);
    // The starting values already include CONSTR's NO2 += NO * FNO.
    const double n0 = nitrogen(p.front());
    EXPECT_NEAR(n0, 0.211, 1.0e-7);
    // Each step keeps its error within EPS; a few times that bounds the drift.
    const double bound = 3.0 * box.s.run.EPS * n0;
    for (const OutputCall& c : p) EXPECT_NEAR(nitrogen(c), n0, bound) << "t=" << c.T;
    EXPECT_GT(p.back().C[HNO3 - 1], 0.1 * n0);
}

TEST(IntTiny, SolverFailureAbortsAndLowersTheEnd) {
    Box box;
    sunlit_chamber(box);
    box.s.run.MAXSTP = 1;
    box.s.run.TEND = 60.0f;
    INT(box.s);
    const auto& s = box.s;
    EXPECT_TRUE(s.run.LABORT);
    EXPECT_EQ(s.run.ISTATE, -1);
    EXPECT_GT(s.run.T, 0.0f);
    EXPECT_LT(s.run.T, 10.0f);
    EXPECT_EQ(s.run.TEND, s.run.T);
    // The values at the failure time are printed as an output time.
    ASSERT_EQ(box.hooks.prints.size(), 2u);
    EXPECT_EQ(box.hooks.prints[1].T, s.run.T);
    char failed[80];
    std::snprintf(failed, sizeof failed, " INTEGRATION FAILED AT T =%11.3E,  KFLAG =   -1", double(s.run.T));
    char complete[80];
    std::snprintf(complete, sizeof complete, " INTEGRATION COMPLETE:%7d INVERSIONS, AND%7d STEPS", s.solver.IWORK(13),
                  s.solver.IWORK(11));
    EXPECT_EQ(box.listing_lines(), (std::vector<std::string>{"", failed, "", complete}));
    EXPECT_EQ(box.out.str(), "\n" + std::string(failed + 1));

    // The next integration starts clean.
    box.s.run.MAXSTP = 5000;
    box.s.run.TEND = 20.0f;
    INT(box.s);
    EXPECT_FALSE(box.s.run.LABORT);
    EXPECT_EQ(box.s.run.T, 20.0f);
}

TEST(IntTiny, ChemistryOffKeepsRateConstantsZeroUnderAChangingTemperature) {
    Box box;
    sunlit_chamber(box);
    BoxState& s = box.s;
    s.run.NOCHEM = true;
    s.model.IVC(1) = s.model.ITEMP;
    s.run.IVCTEMP = 1;
    box.load_pieces({{1.0e30f, {300.0f}, {1.0f}}});  // 1 K per minute
    s.run.TEND = 10.0f;
    s.run.DPRN = 2.0f;
    INT(s);
    ASSERT_EQ(box.hooks.prints.size(), 6u);
    for (const OutputCall& c : box.hooks.prints)
        for (std::size_t r = 0; r < c.RK.size(); ++r) EXPECT_EQ(c.RK[r], 0.0f) << "t=" << c.T << " reaction " << r + 1;
    EXPECT_FLOAT_EQ(s.run.TEMP, 310.0f);
    EXPECT_NEAR(s.model.COEF(5), 0.85f, 1.0e-6);  // the temperature table still follows
    // Only dilution and photolysis are left: NO2 is photolysed to NO.
    EXPECT_LT(s.model.C(NO2), 0.12f * std::exp(-0.5f * 10.0f) * 1.01f);
}

}  // namespace
}  // namespace int_test
