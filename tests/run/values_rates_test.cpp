// Rate constants and rate parameters changed by value lines, and the restore
// list that puts them back at the next block.
#include <cmath>
#include <string>

#include "boxmodel/chemistry/block_rates.h"
#include "boxmodel/chemistry/newrk.h"
#include "rdckc_fixture.h"

namespace rdckctest {
namespace {

using boxmodel::KT_ARRHENIUS;
using boxmodel::KT_CONSTANT;
using boxmodel::KT_COEF;
using boxmodel::MAXNKP;

// E is divided by RGAS * temp, and the power term is 1 at 300 K. With R3's A = 2600, E = 2.9 and B
// = 0 this gives about 20.06, the old K listed in the next test.
float arrhenius(float a, float e, float b, float temp) {
    return a * std::pow(temp / 300.0f, b) * std::exp(-e / (boxmodel::RGAS * temp));
}

TEST_F(BlockTest, ConstantOnArrheniusLastsOneCalculation) {
    const float rk3 = s().model.RK(R3);
    block("K(R3) 1.5E-3\n.INT\n");
    EXPECT_EQ(s().model.RK(R3), 1.5e-3f);
    EXPECT_EQ(s().rates.KTYPE(R3), KT_CONSTANT);
    // One entry keeps both the old rate constant and the old type, since the single value turned
    // the reaction into a constant one.
    EXPECT_EQ(s().model.NSAVE, 1);
    EXPECT_TRUE(listed("  OLD K =  2.006E+01")) << listing_text();
    block(".INT\n");
    EXPECT_EQ(s().model.RK(R3), rk3);
    EXPECT_EQ(s().rates.KTYPE(R3), KT_ARRHENIUS);
    EXPECT_EQ(s().model.NSAVE, 0);
}

TEST_F(BlockTest, NewArrheniusParameters) {
    const int j = s().rates.IPAR(R3);
    const float a = s().rates.PAR(j), e = s().rates.PAR(j + 1), b = s().rates.PAR(j + 2);
    const float rk3 = s().model.RK(R3);
    // When A and E follow, the first value 1.5E-3 plays no part in the result: RK comes from A =
    // 2.0E-12 and E = 1.5, and B, left out, is 0.
    block("K(R3) 1.5E-3 2.0E-12 1.5\n.INT\n");
    EXPECT_EQ(s().rates.PAR(j), 2.0e-12f);
    EXPECT_EQ(s().rates.PAR(j + 1), 1.5f);
    EXPECT_EQ(s().rates.PAR(j + 2), 0.0f);
    EXPECT_EQ(s().rates.KTYPE(R3), KT_ARRHENIUS);
    EXPECT_FLOAT_EQ(s().model.RK(R3), arrhenius(2.0e-12f, 1.5f, 0.0f, 300.0f));
    EXPECT_EQ(s().model.NSAVE, 3);
    EXPECT_TRUE(listed("  OLD A,EA,B =  2.600E+03   2.900   0.000")) << listing_text();
    // The parameters come back and the rate constant is recomputed from them.
    block(".INT\n");
    EXPECT_EQ(s().rates.PAR(j), a);
    EXPECT_EQ(s().rates.PAR(j + 1), e);
    EXPECT_EQ(s().rates.PAR(j + 2), b);
    EXPECT_EQ(s().model.RK(R3), rk3);
}

TEST_F(BlockTest, ChangedTwiceComesBackToTheFirstValue) {
    const float rk4 = s().model.RK(R4);
    const int j = s().rates.IPAR(R6);
    const float p2 = s().rates.PAR(j + 1);
    // Each target is changed twice, and the next block must return to the value before the first
    // change. Two saved entries put back oldest first would leave R4 at 2.0 and the parameter at
    // 1.0.
    block("K(R4) 2.0\nK(R4) 3.0\nKP2(R6) 1.0\nKP2(R6) 2.0\n.INT\n");
    EXPECT_EQ(s().model.RK(R4), 3.0f);
    EXPECT_EQ(s().rates.PAR(j + 1), 2.0f);
    block(".INT\n");
    EXPECT_EQ(s().model.RK(R4), rk4);
    EXPECT_EQ(s().rates.PAR(j + 1), p2);
}

TEST_F(BlockTest, ParameterForms) {
    const int j3 = s().rates.IPAR(R3), j6 = s().rates.IPAR(R6);
    struct Case {
        const char* line;
        bool ok;
        int par;  // PAR index changed
    } cases[] = {
        {"KP1(R3) 1.0E+03", true, j3},
        {"KP3(R3) 0.5", true, j3 + 2},
        {"KP4(R3) 1.0", false, 0},
        {"KP2(R6) -1.0", true, j6 + 1},
        {"KP8(R6) 2.0", true, j6 + 7},
        {"KP9(R6) 1.0", false, 0},
        {"KP0(R6) 1.0", false, 0},
        {"KPX(R6) 1.0", false, 0},
        {"KP1(R4) 1.0", false, 0},
        {"KP1(XX) 1.0", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // par is 0 for the refused lines, and PAR is not read then. KPn(label) changes element
        // IPAR + n - 1, so KP3(R3) is j3 + 2.
        const float before = c.par ? s().rates.PAR(c.par) : 0.0f;
        s().model.NSAVE = 0;
        EXPECT_EQ(value(c.line), c.ok);
        if (c.ok) {
            EXPECT_EQ(s().model.NSAVE, 1);
            // A negative SAVEI stands for a PAR index, a positive one for a reaction number; SAVEV
            // holds the old value in both cases.
            EXPECT_EQ(s().restore.SAVEI(1), -c.par);
            EXPECT_EQ(s().restore.SAVEV(1), before);
            EXPECT_EQ(s().rates.PAR(c.par), s().run.VALUE);
        } else {
            EXPECT_EQ(s().model.NSAVE, 0);
        }
        boxmodel::restore_rates(s());
    }
}

TEST_F(BlockTest, ParameterChangeRecomputesTheReaction) {
    block("KP2(R3) 0.0\n.INT\n");
    // With E = 0 the exponential is 1, and at 300 K the power term is 1 too, so RK equals A =
    // 2600.
    EXPECT_FLOAT_EQ(s().model.RK(R3), 2.6e3f);
    EXPECT_TRUE(listed(" NEW K =  2.600E+03")) << listing_text();
}

TEST_F(BlockTest, RateFormsThatAreRefused) {
    for (const char* line : {"K(R7) 1.0", "K(R8) 1.0", "K(XX) 1.0", "X(R3) 1.0", "P(R3) 1.0", "K(R3)", "K(R3) ABC"}) {
        SCOPED_TRACE(line);
        s().model.NSAVE = 0;
        EXPECT_FALSE(value(line));
        // A refused line must leave no entry behind, or the next restore would act on a change
        // that was not made.
        EXPECT_EQ(s().model.NSAVE, 0);
    }
}

TEST_F(BlockTest, PhotolysisRateAndReference) {
    block("K(R1) 0.25\nP(R5) 0.01\n.INT\n");
    EXPECT_EQ(s().model.COEF(s().model.IPHK(1)), 0.25f);
    // A photolysis rate is kept in the coefficient found through IPHK and makes no entry in the
    // restore list; the start of the next block resets it to 0.
    EXPECT_EQ(s().model.NSAVE, 0);
    EXPECT_EQ(s().run.PHREF, 0.01f);
    EXPECT_EQ(s().run.PHREFI, 2);
    EXPECT_TRUE(listed("  OLD PHOTK =  0.000E+00"));
    // The next block starts from the default rates and without normalisation.
    s().io.input.LINE = ".INT";
    block(".INT\n");
    EXPECT_EQ(s().model.COEF(s().model.IPHK(1)), 0.0f);
    EXPECT_EQ(s().run.PHREFI, 0);
}

TEST_F(BlockTest, RestoreListBoundary) {
    // 99 entries in use: one more single change fits, the next does not.
    s().model.NSAVE = MAXNKP - 1;
    // The filler entries hold R2's own rate constant, so restoring them below writes back the
    // value it has.
    for (int e = 1; e < MAXNKP; ++e) {
        s().restore.SAVEI(e) = R2;
        s().restore.SAVEV(e) = s().model.RK(R2);
        s().restore.SAVET(e) = KT_CONSTANT;
    }
    s().run.NERR = 0;
    EXPECT_TRUE(value("K(R4) 2.0"));
    EXPECT_EQ(s().model.NSAVE, MAXNKP);
    const float rk11 = s().model.RK(R11);
    EXPECT_FALSE(value("K(R11) 5.0"));
    EXPECT_EQ(s().run.NERR, 1);
    // The list is full, so the line is refused before RK changes; a change without an entry could
    // not be undone at the next block.
    EXPECT_EQ(s().model.RK(R11), rk11);
    EXPECT_TRUE(listed("**INCREASE MAXNKP**"));
    EXPECT_FALSE(value("KP1(R3) 5.0"));
    EXPECT_EQ(s().run.NERR, 2);
    EXPECT_TRUE(listed("** INCREASE MAXNKP **"));

    // An Arrhenius change needs three free entries.
    const int j = s().rates.IPAR(R3);
    const float a = s().rates.PAR(j);
    // Lowering NSAVE drops the R4 entry at the end of the list. The 97 entries left plus three
    // make 100.
    s().model.NSAVE = MAXNKP - 3;
    EXPECT_TRUE(value("K(R3) 1.0 2.0E-12 1.0 0.0"));
    EXPECT_EQ(s().model.NSAVE, MAXNKP);
    boxmodel::restore_rates(s());
    EXPECT_EQ(s().rates.PAR(j), a);
    s().model.NSAVE = MAXNKP - 2;
    s().run.NERR = 0;
    // 98 entries leave two free places: the rate-constant entry takes one, making 99, and the
    // parameters no longer fit, so A must be unchanged.
    EXPECT_FALSE(value("K(R3) 1.0 2.0E-12 1.0 0.0"));
    EXPECT_EQ(s().run.NERR, 1);
    EXPECT_EQ(s().model.NSAVE, MAXNKP - 1);  // the rate-constant entry stays
    EXPECT_EQ(s().rates.PAR(j), a);
}

TEST_F(BlockTest, RestoredParametersRecomputeAtBlockStart) {
    block("KP1(R3) 1.0\n.INT\n");
    EXPECT_FLOAT_EQ(s().model.RK(R3), arrhenius(1.0f, 2.9f, 0.0f, 300.0f));
    block(".INT\n");
    EXPECT_FLOAT_EQ(s().model.RK(R3), arrhenius(2.6e3f, 2.9f, 0.0f, 300.0f));
}

TEST_F(BlockTest, CoefficientReactionFollowsItsCoefficient) {
    // R9's rate constant is coefficient KWALL, a temperature-table coefficient.
    ASSERT_EQ(s().rates.KTYPE(R9), KT_COEF);
    block("KWALL 4.0E-4 6.0E-4\n.INT\n");
    EXPECT_FLOAT_EQ(s().model.COEF(KWALL), 5.0e-4f);
    EXPECT_FLOAT_EQ(s().model.RK(R9), 5.0e-4f);
    // A K(label) line makes it constant for one calculation.
    block("K(R9) 7.0E-3\n.INT\n");
    EXPECT_EQ(s().rates.KTYPE(R9), KT_CONSTANT);
    EXPECT_EQ(s().model.RK(R9), 7.0e-3f);
    // The constant lasted one calculation, but the table change from the first block stays: at 320
    // K R9 gets the second table value, 6.0E-4.
    block(".TEM 320\n.INT\n");
    EXPECT_EQ(s().rates.KTYPE(R9), KT_COEF);
    EXPECT_FLOAT_EQ(s().model.RK(R9), 6.0e-4f);
}

TEST_F(BlockTest, SetdefKeepsChanges) {
    block("K(R4) 2.0\nNO2 0.1\n#DILUT 0.0\n.LBL1 SETRUN\n.SETDEF\nO3 0.5\n.INT\n");
    // Lines above .SETDEF become defaults, so the entry for R4 must leave the restore list or the
    // next block would undo the change.
    EXPECT_EQ(s().model.NSAVE, 0);
    EXPECT_TRUE(listed(" ABOVE ARE DEFAULTS FOR FOLLOWING CALCULATIONS."));
    block(".INT\n");
    EXPECT_EQ(s().model.RK(R4), 2.0f);
    EXPECT_EQ(s().rates.KTYPE(R4), KT_CONSTANT);
    EXPECT_EQ(s().model.C(NO2), 0.1f);
    // O3 was set after .SETDEF and so lasted one calculation.
    EXPECT_EQ(s().model.C(O3), 0.0f);
    EXPECT_EQ(s().model.COEF(DILUT), 0.0f);
    EXPECT_EQ(s().names.TITLE.sub(1, 8), "SETRUN  ");
}

}  // namespace
}  // namespace rdckctest
