// The index legend and the output-time block of the run listing.
#include <string>
#include <vector>

#include "boxmodel/run/listing.h"
#include "tests/run/storec_harness.h"

namespace output_test {
namespace {

using Lines = std::vector<std::string>;

// Two constant, one build-up, one unclassed, seven active and two
// steady-state species, six reactions; values chosen for readable fields.
class ListingTest : public OutputTest {
protected:
    // Values are set by index after load_shape has numbered the species lists consecutively: M and
    // O2 are 1 and 2, HNO3 is 3, H2O is 4, NO2 to CO are 5 to 11, O and OH are 12 and 13. The
    // expected tables below depend on this numbering.
    void SetUp() override {
        OutputTest::SetUp();
        load_shape(s(), {{"M", "O2"}, {"HNO3"}, {"H2O"}, {"NO2", "NO", "O3", "HCHO", "ALD2", "PAN", "CO"}, {"O", "OH"},
                         {"R1", "R2", "R3", "R4", "R5", "R6"}});
        const float c[] = {2.5E+08f, 2.1E+05f, 1.25E-03f, 1.0E+04f, 0.1f, 0.05f, 0.0234f, 1.5E-3f, 2.0E-4f, 0.0f, 12.5f, 3.3E-9f, 1.2E-7f};
        for (int i = 1; i <= 13; ++i) s().model.C(i) = c[i - 1];
        // D counts from the first active species, not from species 1: D(1) belongs to species 5
        // and D(7) to species 11. D(8) then follows for the build-up species HNO3 and shows up in
        // kBuildupRates.
        for (int i = 1; i <= 7; ++i) s().solver.D(i) = -1.0e-4f * static_cast<float>(i);
        s().solver.D(8) = 2.5e-5f;
        for (int j = 1; j <= 6; ++j) s().solver.RATE(j) = 1.0e-3f * static_cast<float>(j);
        const char* conam[] = {"DILUT", "SSDEN", "TEMPK", "LIGHT"};
        const float coef[] = {1.0e-3f, 1.0e-20f, 300.0f, 1.0f};
        s().model.NCO = 4;
        for (int j = 1; j <= 4; ++j) {
            s().names.CONAM(j) = conam[j - 1];
            s().model.COEF(j) = coef[j - 1];
        }
        s().run.T = 60.0f;
        // Differs from T, so a mix-up of the two times in kTimeLine would show.
        s().solver.RWORK(13) = 62.5f;
        s().solver.NST = 123;
        s().solver.NJE = 17;
        s().run.LSTORE = false;
    }
};

const Lines kConstants = {"", "  2 CONSTANT SPECIES:", "    1M        2.500E+08    2O2       2.100E+05"};
// Five fields fill a line, so seven active species leave two for the second. The dot marks the
// first line of a class and is absent from its continuation.
const Lines kActiveLegend = {" .  5) NO2          6) NO           7) O3           8) HCHO         9) ALD2     ",
                             "   10) PAN         11) CO       "};
const Lines kOtherLegend = {" .  3) HNO3         4) H2O      "};
const Lines kSteadyLegend = {" . 12) O           13) OH       "};
const Lines kReactionLegend = {" .  1) R(R1  )      2) R(R2  )      3) R(R3  )      4) R(R4  )      5) R(R5  )  ",
                               "    6) R(R6  )  "};

const Lines kTimeLine = {"", " T =  60.00        SOLVER T =  62.50           123 STEPS, AND   17 INVERSIONS", " "};
const Lines kActiveValues = {" .  5C 1.000E-01    6C 5.000E-02    7C 2.340E-02    8C 1.500E-03    9C 2.000E-04",
                             "   10C 0.000E+00   11C 1.250E+01"};
// A line that stops short of five values still ends in the D of the next field, since the literal
// text is written before the values run out. The full first line has no such D.
const Lines kActiveDerivatives = {"     D-1.000E-04     D-2.000E-04     D-3.000E-04     D-4.000E-04     D-5.000E-04",
                                  "     D-6.000E-04     D-7.000E-04     D"};
// Build-up and unclassed species share one table, but a derivative exists for HNO3 alone, hence
// the single value in kBuildupRates.
const Lines kOtherValues = {" .  3C 1.250E-03    4C 1.000E+04"};
const Lines kBuildupRates = {"     D 2.500E-05     D"};
const Lines kSteadyValues = {" . 12C 3.300E-09   13C 1.200E-07"};
// The second line runs on to the blanks ahead of the next name field.
const Lines kCoefficients = {"", "    DILUT     1.0000E-03    SSDEN     1.0000E-20    TEMPK      300.0    ",
                             "    LIGHT      1.000        ", ""};
const Lines kRates = {" .  1R 1.000E-03    2R 2.000E-03    3R 3.000E-03    4R 4.000E-03    5R 5.000E-03",
                      "    6R 6.000E-03"};

Lines joined(std::initializer_list<Lines> parts) {
    Lines all;
    for (const Lines& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

TEST_F(ListingTest, LegendPutsSevenActiveSpeciesOnTwoLinesOfTheGrid) {
    // The lone empty line belongs to the active legend, not to the constants: a model without
    // constants gets it too, as in the ListingShapes test.
    boxmodel::INTPRP(s());
    EXPECT_EQ(listing(), joined({kConstants, {""}, kActiveLegend, kOtherLegend, kSteadyLegend}));
}

TEST_F(ListingTest, ReactionLegendOnlyWithRatesRequested) {
    s().run.WRITR = true;
    boxmodel::INTPRP(s());
    EXPECT_EQ(listing(), joined({kConstants, {""}, kActiveLegend, kOtherLegend, kSteadyLegend, kReactionLegend}));
}

TEST_F(ListingTest, OutputBlockStandsUnderTheLegendGrid) {
    boxmodel::PRNTC(s());
    EXPECT_EQ(listing(), joined({kTimeLine, kActiveValues, kOtherValues, kSteadyValues}));
    // Each value's index sits in the columns of its name's index.
    boxmodel::INTPRP(s());
    const Lines all = listing();
    // Without rates the legend closes with the second active line, the build-up and unclassed line
    // and the steady-state line. Third from the end is therefore the line of species 10, and
    // counting from the end makes the output block ahead of it irrelevant.
    const std::string& legend2 = all[all.size() - 3];
    EXPECT_EQ(legend2.substr(0, 5), kActiveValues[1].substr(0, 5));
}

TEST_F(ListingTest, EveryRequestedTableInItsOrder) {
    s().run.WRITDY = true;
    s().run.WRITR = true;
    s().run.WRITCO = true;
    boxmodel::PRNTC(s());
    // Derivatives follow directly on the concentrations they belong to, steady-state species have
    // none, and coefficients come before rates.
    EXPECT_EQ(listing(), joined({kTimeLine, kActiveValues, kActiveDerivatives, kOtherValues, kBuildupRates, kSteadyValues,
                                 kCoefficients, kRates}));
}

TEST_F(ListingTest, CoefficientsWithoutRatesLeaveOutTheReactionLegend) {
    s().run.WRITCO = true;
    boxmodel::INTPRP(s());
    boxmodel::PRNTC(s());
    EXPECT_EQ(listing(), joined({kConstants, {""}, kActiveLegend, kOtherLegend, kSteadyLegend, kTimeLine, kActiveValues,
                                 kOtherValues, kSteadyValues, kCoefficients}));
}

TEST_F(ListingTest, QuietRunsPrintNothingUntilTheSolverFails) {
    s().run.NOPRNT = true;
    boxmodel::INTPRP(s());
    boxmodel::PRNTC(s());
    EXPECT_TRUE(listing().empty());

    // LABORT overrides NOPRNT and also brings the derivatives and rates, although WRITDY and WRITR
    // are off. The coefficients stay out.
    s().run.LABORT = true;
    boxmodel::PRNTC(s());
    EXPECT_EQ(listing(), joined({kTimeLine, kActiveValues, kActiveDerivatives, kOtherValues, kBuildupRates, kSteadyValues, kRates}));
}

TEST_F(ListingTest, FittingRunHasNoLegend) {
    s().run.LOPT = true;
    boxmodel::INTPRP(s());
    EXPECT_TRUE(listing().empty());
}

// Models without build-up and unclassed species: no second table and no
// build-up rates, also with derivatives requested.
TEST(ListingShapes, NoSecondTableWithoutBuildupOrUnclassedSpecies) {
    struct Case {
        const char* what;
        ModelShape shape;
        Lines legend, values;
    };
    // Concentrations are not set in this test; the expected lines have species i at i/8. In the
    // second shape M takes number 1, so A1 is species 2 with 2.500E-01, while its derivative is
    // still D(1).
    const Case cases[] = {
        {"five active species: the line break before the repeated group is written",
         {{}, {}, {}, {"A1", "A2", "A3", "A4", "A5"}, {}, {"K1"}},
         {" .  1) A1           2) A2           3) A3           4) A4           5) A5       ", ""},
         {" .  1C 1.250E-01    2C 2.500E-01    3C 3.750E-01    4C 5.000E-01    5C 6.250E-01", "",
          "     D 1.000E+00     D 2.000E+00     D 3.000E+00     D 4.000E+00     D 5.000E+00"}},
        {"one constant and two active species",
         {{"M"}, {}, {}, {"A1", "A2"}, {}, {"K1"}},
         {"", "  1 CONSTANT SPECIES:", "    1M        1.250E-01", "", " .  2) A1           3) A2       "},
         {" .  2C 2.500E-01    3C 3.750E-01", "     D 1.000E+00     D 2.000E+00     D"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::StringSink sink;
        auto st = std::make_unique<boxmodel::BoxState>();
        st->io.listing = &sink;
        load_shape(*st, c.shape);
        for (int i = 1; i <= st->model.NACT; ++i) st->solver.D(i) = static_cast<float>(i);
        boxmodel::INTPRP(*st);
        Lines legend = c.legend;
        // The second shape lists its blank line among the constants' lines; without constants it
        // has to be added at the front.
        if (st->model.NCONST == 0) legend.insert(legend.begin(), "");
        EXPECT_EQ(sink.lines(), legend);
        sink.clear();
        st->run.WRITDY = true;
        boxmodel::print_output_block(*st);
        const Lines got = sink.lines();
        // The three extra lines are the time block, as in kTimeLine. The size must be asserted
        // before the iterator range below skips them.
        ASSERT_EQ(got.size(), 3 + c.values.size());
        EXPECT_EQ(Lines(got.begin() + 3, got.end()), c.values);
    }
}

}  // namespace
}  // namespace output_test
