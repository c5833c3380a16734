// Piece records built from ".VARYCO" coefficients: straight lines, steps and
// the merge of several coefficients' breakpoints.
#include <gmock/gmock.h>

#include "boxmodel/run/rdvco.h"
#include "rdvco_fixture.h"

namespace vcotest {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::FloatEq;

// Checks the pieces that RDVCO makes from valid points, each an end time with an A and a B per
// coefficient, the value being A + B * t. Most cases copy text into VCO.TMP, call RDVCO and
// evaluate the decoded pieces with value_at; others look at the piece loaded into TVC, VCA and VCB
// for the start time T0, or at the echo in the listing. An end time is exclusive: at a breakpoint
// the next piece is already in force. The constant is the end time of the closing piece.
constexpr float kLast = 1.0e30f;

class RdvcoPieces : public VcoTest {};

// The first and last values are held outside the points. Between them B is (3 - 1) / (20 - 10) =
// 0.2 and A is 1 - 0.2 * 10 = -1, so A is the value extended back to time 0 and not the value at
// the start of the piece.
TEST_F(RdvcoPieces, StraightLineBetweenPoints) {
    copy_varyco({"L#EMIS", "10 1.0", "20 3.0"});
    boxmodel::RDVCO(s());
    const auto p = pieces();
    ASSERT_THAT(end_times(p), ElementsAre(10.0f, 20.0f, kLast));
    EXPECT_THAT(p[0].ab, ElementsAre(1.0f, 0.0f));
    EXPECT_FLOAT_EQ(p[1].b(1), 0.2f);
    EXPECT_FLOAT_EQ(p[1].a(1), -1.0f);
    EXPECT_THAT(p[2].ab, ElementsAre(3.0f, 0.0f));
    EXPECT_FLOAT_EQ(value_at(p, 1, 0.0f), 1.0f);
    EXPECT_FLOAT_EQ(value_at(p, 1, 9.9f), 1.0f);
    EXPECT_FLOAT_EQ(value_at(p, 1, 15.0f), 2.0f);
    EXPECT_FLOAT_EQ(value_at(p, 1, 25.0f), 3.0f);
    EXPECT_FLOAT_EQ(value_at(p, 1, 1.0e6f), 3.0f);
    EXPECT_EQ(s().model.NVC, 1);
    EXPECT_EQ(s().model.IVC(1), 3);
    EXPECT_EQ(s().run.NERR, 0);
    // The flag is down once the data have been read.
    EXPECT_FALSE(s().run.LRDVCO);
}

TEST_F(RdvcoPieces, StepsHoldEachValueUpToTheNextPoint) {
    copy_varyco({"C#EMIS", "10 1.0", "20 3.0", "40 5.0"});
    boxmodel::RDVCO(s());
    const auto p = pieces();
    // The first point gives a boundary here although the value is 1 on both sides of it, so four
    // pieces result from three points.
    ASSERT_THAT(end_times(p), ElementsAre(10.0f, 20.0f, 40.0f, kLast));
    for (const auto& x : p) EXPECT_EQ(x.b(1), 0.0f);
    EXPECT_FLOAT_EQ(value_at(p, 1, 5.0f), 1.0f);
    EXPECT_FLOAT_EQ(value_at(p, 1, 19.9f), 1.0f);
    // At exactly 20 the new value already holds, while 19.9 still gives the old one.
    EXPECT_FLOAT_EQ(value_at(p, 1, 20.0f), 3.0f);
    EXPECT_FLOAT_EQ(value_at(p, 1, 39.0f), 3.0f);
    EXPECT_FLOAT_EQ(value_at(p, 1, 41.0f), 5.0f);
}

// A boundary of one coefficient splits the other's line too, without changing its values: EMIS has
// the same A and B before and after 15. Each record carries both pairs, hence four values.
TEST_F(RdvcoPieces, TwoCoefficientsMergeTheirBreakpoints) {
    copy_varyco({"L#EMIS", "10 1.0", "20 3.0", "L#VOL", "15 100", "30 130"});
    boxmodel::RDVCO(s());
    const auto p = pieces();
    ASSERT_THAT(end_times(p), ElementsAre(10.0f, 15.0f, 20.0f, 30.0f, kLast));
    for (const auto& x : p) EXPECT_EQ(x.ab.size(), 4u);
    // Worked from the points: at 17 EMIS is 1 + 0.2 * 7 = 2.4 and VOL is 100 + 2 * 2 = 104. At 25
    // EMIS is past its last point and holds 3, while VOL is still rising.
    const struct {
        float t, emis, vol;
    } cases[] = {{0, 1, 100}, {12, 1.4f, 100}, {17, 2.4f, 104}, {25, 3, 120}, {35, 3, 130}};
    for (const auto& c : cases) {
        EXPECT_NEAR(value_at(p, 1, c.t), c.emis, 1e-5) << "t=" << c.t;
        EXPECT_NEAR(value_at(p, 2, c.t), c.vol, 1e-4) << "t=" << c.t;
    }
    EXPECT_EQ(s().run.IVCDIL, 2);
    EXPECT_EQ(s().run.IVCTEMP, 0);
}

// Times 10 and 20 occur in both blocks but must not give pieces of zero length. At 15 the line has
// reached 2 while the step still holds 100.
TEST_F(RdvcoPieces, IdenticalTimesGiveOneBoundary) {
    copy_varyco({"L#EMIS", "10 1.0", "20 3.0", "C#VOL", "10 100", "20 130"});
    boxmodel::RDVCO(s());
    const auto p = pieces();
    ASSERT_THAT(end_times(p), ElementsAre(10.0f, 20.0f, kLast));
    EXPECT_FLOAT_EQ(value_at(p, 1, 15.0f), 2.0f);
    EXPECT_FLOAT_EQ(value_at(p, 2, 15.0f), 100.0f);
    EXPECT_FLOAT_EQ(value_at(p, 2, 25.0f), 130.0f);
}

TEST_F(RdvcoPieces, MergedStepAndLineMatchTheirSingleForms) {
    // Each coefficient alone, then both together: the values must agree.
    const std::vector<std::string> lin = {"L#EMIS", "0 2", "30 8", "45 2"};
    const std::vector<std::string> con = {"C#VOL", "5 1", "25 4", "50 9"};
    copy_varyco(lin);
    boxmodel::RDVCO(s());
    const auto alone1 = pieces();
    TearDown();
    SetUp();
    copy_varyco(con);
    boxmodel::RDVCO(s());
    const auto alone2 = pieces();
    TearDown();
    SetUp();
    std::vector<std::string> both = lin;
    both.insert(both.end(), con.begin(), con.end());
    copy_varyco(both);
    boxmodel::RDVCO(s());
    const auto merged = pieces();
    // The range starts before the first point and ends after the last, so the held ends are
    // compared too. Half steps are exact in binary, so t hits the breakpoints themselves. VOL is
    // coefficient 2 in the merged pieces but 1 when alone.
    for (float t = -5; t < 60; t += 0.5f) {
        EXPECT_NEAR(value_at(merged, 1, t), value_at(alone1, 1, t), 1e-5) << "t=" << t;
        EXPECT_NEAR(value_at(merged, 2, t), value_at(alone2, 1, t), 1e-5) << "t=" << t;
    }
    // Boundaries of both, once each; a step's first point changes nothing.
    EXPECT_THAT(end_times(merged), ElementsAre(0.0f, 25.0f, 30.0f, 45.0f, 50.0f, kLast));
}

// T0 = 25 lies in the piece from 20 to 30, whose slope is (2 - 3) / 10 = -0.1, so the value there
// is 3 - 0.5 = 2.5.
TEST_F(RdvcoPieces, PieceInForceAtT0IsLoaded) {
    copy_varyco({"L#EMIS", "10 1.0", "20 3.0", "30 2.0"});
    s().run.T0 = 25;
    boxmodel::RDVCO(s());
    EXPECT_EQ(s().model.TVC, 30.0f);
    EXPECT_FLOAT_EQ(s().solver.VCB(1), -0.1f);
    EXPECT_FLOAT_EQ(s().solver.VCA(1) + s().solver.VCB(1) * 25.0f, 2.5f);
    // The file stays positioned for the integration: the next piece is the last.
    ASSERT_TRUE(boxmodel::read_piece(s()));
    EXPECT_EQ(s().model.TVC, kLast);
    EXPECT_FLOAT_EQ(s().solver.VCA(1), 2.0f);
    // After the closing piece there is no further record, which read_piece reports by returning
    // false.
    EXPECT_FALSE(boxmodel::read_piece(s()));
}

// T0 = 10 must load the piece that ends at 20, since the one ending at 10 is already over. From
// the last breakpoint on, the closing piece is loaded however late T0 is.
TEST_F(RdvcoPieces, T0OnABreakpointLoadsThePieceAfterIt) {
    const struct {
        float t0, tvc;
    } cases[] = {{0, 10}, {10, 20}, {19.5f, 20}, {20, kLast}, {500, kLast}};
    for (const auto& c : cases) {
        TearDown();
        SetUp();
        copy_varyco({"L#EMIS", "10 1.0", "20 3.0"});
        s().run.T0 = c.t0;
        boxmodel::RDVCO(s());
        EXPECT_EQ(s().model.TVC, c.tvc) << "T0=" << c.t0;
        // The held ends are 1 and 3; for T0 = 19.5 the line gives 1 + 0.2 * 9.5 = 2.9.
        const float expected = c.t0 <= 10 ? 1.0f : c.t0 >= 20 ? 3.0f : 1.0f + 0.2f * (c.t0 - 10);
        EXPECT_FLOAT_EQ(s().solver.VCA(1) + s().solver.VCB(1) * c.t0, expected) << "T0=" << c.t0;
    }
}

TEST_F(RdvcoPieces, ANewBlockReplacesThePieces) {
    copy_varyco({"L#EMIS", "10 1.0", "20 3.0", "L#VOL", "0 1", "5 2"});
    boxmodel::RDVCO(s());
    // No TearDown comes between the two runs, so the second text is written to the path that holds
    // the first run's pieces, with the state as that run left it.
    copy_varyco({"C#VOL", "30 7", "40 8"});
    boxmodel::RDVCO(s());
    EXPECT_EQ(s().model.NVC, 1);
    // VOL was coefficient 2 and is now 1, so IVCDIL follows the order of the input and not VOL's
    // place in CONAM, which stays 2.
    EXPECT_EQ(s().run.IVCDIL, 1);
    const auto p = pieces();
    ASSERT_THAT(end_times(p), ElementsAre(30.0f, 40.0f, kLast));
    EXPECT_EQ(value_at(p, 1, 35), 7.0f);
}

// Comma, equals sign and tab separate like blanks, leading blanks and empty lines are passed over,
// and an exponent works for the time as well: 5.0E1 is 50.
TEST_F(RdvcoPieces, DataLinesTakeCommasEqualsAndTabs) {
    copy_varyco({"L#EMIS", "10,1.5", "20=2.5", "30\t3.5", "  40   4.5E0  ", "", "5.0E1 5.5"});
    boxmodel::RDVCO(s());
    const auto p = pieces();
    ASSERT_THAT(end_times(p), ElementsAre(10.0f, 20.0f, 30.0f, 40.0f, 50.0f, kLast));
    EXPECT_FLOAT_EQ(value_at(p, 1, 0), 1.5f);
    EXPECT_FLOAT_EQ(value_at(p, 1, 45), 5.0f);
    EXPECT_FLOAT_EQ(value_at(p, 1, 60), 5.5f);
}

TEST_F(RdvcoPieces, RecordsHoldEveryCoefficientInOrder) {
    // Three coefficients: each record is the end time and three (A, B) pairs,
    // read back the way the integration reads them.
    copy_varyco({"C#EMIS", "0 1", "10 2", "C#VOL", "0 5", "20 6", "L#TEMP", "0 300", "10 310"});
    boxmodel::RDVCO(s());
    const auto p = pieces();
    for (const auto& x : p) ASSERT_EQ(x.ab.size(), 6u);
    EXPECT_THAT(end_times(p), ElementsAre(0.0f, 10.0f, 20.0f, kLast));
    EXPECT_EQ(s().model.NVC, 3);
    EXPECT_EQ(s().model.IVC(1), 3);
    EXPECT_EQ(s().model.IVC(2), 2);
    EXPECT_EQ(s().model.IVC(3), 1);
    EXPECT_EQ(s().run.IVCDIL, 2);
    EXPECT_EQ(s().run.IVCTEMP, 3);
    // With T0 = 0 the piece ending at 0 is already over, so the one ending at 10 is loaded. TEMP
    // rises there by 10 in 10 time units from 300, which gives B = 1 and A = 300.
    EXPECT_EQ(s().model.TVC, 10.0f);
    EXPECT_EQ(s().solver.VCA(1), 1.0f);
    EXPECT_EQ(s().solver.VCA(2), 5.0f);
    EXPECT_FLOAT_EQ(s().solver.VCB(3), 1.0f);
    EXPECT_FLOAT_EQ(s().solver.VCA(3), 300.0f);
}

TEST_F(RdvcoPieces, ConstantSpeciesAreTargetsAfterTheCoefficients) {
    copy_varyco({"L#H2O", "0 1.0E4", "60 2.0E4"});
    boxmodel::RDVCO(s());
    // H2O is the first constant species, so its target number is NCO + 1 = 7. SetUp fills CONAM
    // only up to 6, and the name must be found at 7 after the call.
    EXPECT_EQ(s().model.IVC(1), s().model.NCO + 1);
    EXPECT_EQ(s().names.CONAM(s().model.NCO + 1), platform::FixedString<8>("H2O"));
    EXPECT_THAT(end_times(pieces()), ElementsAre(0.0f, 60.0f, kLast));
}

// Five points fit on a line, so EMIS with seven needs a second one, indented past type and name.
// The values cover the number forms: 300 keeps only its point, and 12345, halfway between two
// four-digit forms, appears as 1.234E+04.
TEST_F(RdvcoPieces, EchoListsEachCoefficientsPoints) {
    s().run.LECHO = true;
    copy_varyco({"L#EMIS", "10 300", "20 310", "30 1.0E-5", "40 0", "50 12345", "60 2", "70 3", "C#VOL",
                 "10 300", "20 310"});
    boxmodel::RDVCO(s());
    const auto l = listing_lines();
    ASSERT_GE(l.size(), 6u);
    EXPECT_EQ(l[0], "");
    EXPECT_EQ(l[1], " TIME-VARYING COEFFICIENTS INPUT:");
    EXPECT_EQ(l[2].substr(0, 36), " TYPE NAME             TIME    VALUE");
    EXPECT_EQ(l[3],
              " LIN EMIS             10.00    300.         20.00    310.         30.00   1.000E-05     40.00"
              "    0.00         50.00   1.234E+04");
    EXPECT_EQ(l[4], "                       60.00    2.00         70.00    3.00    ");
    EXPECT_EQ(l[5], " CON VOL              10.00    300.         20.00    310.    ");
}

}  // namespace
}  // namespace vcotest
