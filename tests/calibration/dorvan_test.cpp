// DORVAN: the hand-made NOx sample against its expected outputs, the three
// species classes' commands, the two-point line, and its errors.
#include "calibration/dorvan.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/process.h"
#include "tests/calibration/cal_support.h"

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// BOX_FIXTURES and BOX_BIN come from the build; BOX_BIN must be a string literal, since it is
// joined to the program name by literal concatenation.
const fs::path kSample = fs::path(BOX_FIXTURES) / "calibration" / "nox_sample";

// Runs the built program as a child process, with its console and error output caught in files;
// the other tests here call DORVAN in-process.
TEST(DorvanSample, WritesEveryOutputAsExpected) {
    test_support::ScratchDir dir("dorvan");
    // The inputs are copied so that the outputs, written under bare names, land in the scratch
    // directory and not among the fixtures.
    for (const char* f : {"NOXCAL.CAL", "RUNS.LIS"}) fs::copy_file(kSample / f, dir.path() / f);
    platform::ChildStreams streams{"/dev/null", "console.txt", "errors.txt"};
    ASSERT_EQ(platform::run_child({BOX_BIN "/DORVAN", "NOXCAL", "OUTN", "RUNS.LIS"}, streams), 0);
    for (const char* f : {"OUTN.OUT", "OUTN.CPO", "OUTN.TAB", "OUTN.SPL", "console.txt"}) {
        SCOPED_TRACE(f);
        // Just the fresh output is masked, so the expected files must already hold the placeholder
        // "MM/DD/YY (hh:mm)" where the time stamp stands.
        EXPECT_EQ(caltest::masked(caltest::read(f)), caltest::read((kSample / "expected" / f).string()));
    }
    EXPECT_EQ(caltest::read("errors.txt"), "");
}

class Dorvan : public ::testing::Test {
protected:
    test_support::ScratchDir dir{"dorvan-case"};

    // Writes T.CAL from the header line, a title, "." and the calibrations, then runs DORVAN on
    // it. The default tail names the calibration file T, the output files T and the listing R.LIS.
    // A second call in one test overwrites the files of the first.
    caltest::Outcome dorvan(const std::string& first, const std::vector<std::string>& cals,
                            const std::vector<std::string>& listing, const std::string& tail = "T T R.LIS") {
        std::vector<std::string> all{first, "Test file", "."};
        all.insert(all.end(), cals.begin(), cals.end());
        caltest::write("T.CAL", all);
        caltest::write("R.LIS", listing);
        return caltest::capture(
            [&](platform::Console& con, platform::Clock& clock) { return calibration::DORVAN(con, clock, tail); });
    }
    // An empty result means that nothing followed the time stamp, or that the file had no lines at
    // all.
    static Lines cpo() {
        auto ls = caltest::read_lines("T.CPO");
        if (!ls.empty()) ls.erase(ls.begin());  // the time stamp
        return ls;
    }
};

TEST_F(Dorvan, OtherSpeciesCommandsAndTheCommentedOutBlock) {
    // The instrument number stands right-justified in columns 20-23.
    // F(old) 1.0 with a new factor of 2.0 is left commented out; 1.7 is active.
    ASSERT_EQ(dorvan("PAN 7 PANGC 10", {"A 100 2.0", "-  150", "A 200 1.7"},
                     {caltest::header("PAN", "   7"), caltest::run("R1", 120, 1.0), caltest::run("R2", 220, 1.0)})
                  .status,
              0);
    // R1 on day 120 takes the first assignment's 2.0 and R2 on day 220 the second's 1.7; the
    // uncertainties are the header's 10% of each. In the block left out, the closing blank line
    // becomes "!" as well.
    EXPECT_EQ(cpo(), (Lines{"! R1      ", "! CAL  PAN          7   2.000E+00,,   2.000E-01 20 ! OLD=   1.000E+00", "!",
                            "R2      ", "CAL  PAN          7   1.700E+00,,   1.700E-01 20 ! OLD=   1.000E+00", ""}));
}

TEST_F(Dorvan, SpeciesNamesAreTranslatedExactly) {
    // "nox" in lower case is another species and gets the ordinary commands.
    ASSERT_EQ(
        dorvan("nox 7 TECO 10", {"A 100 1.0"}, {caltest::header("nox", "   7"), caltest::run("R1", 120, 1.05)}).status,
        0);
    EXPECT_EQ(cpo()[1], "CAL  nox          7   1.000E+00,,   1.000E-01 20 ! OLD=   1.050E+00");
    ASSERT_EQ(
        dorvan("NOX 7 TECO 10", {"A 100 1.0"}, {caltest::header("NO", "   7"), caltest::run("R1", 120, 1.05)}).status,
        0);
    // One NOX calibration serves runs listed under NO and gives three commands with the same
    // factor and uncertainty, without the old factor at the end.
    EXPECT_EQ(cpo(), (Lines{"R1      ", "CAL  NO         7   1.000E+00,,   1.000E-01 20",
                            "CAL  NO2-UNC    7   1.000E+00,,   1.000E-01 20",
                            "CAL  NOX-UNC    7   1.000E+00,,   1.000E-01 20", ""}));
}

TEST_F(Dorvan, No2UncertaintyClass) {
    // Every F(old) becomes 1.0; a factor above 1.0 is written as 1.0000.
    ASSERT_EQ(dorvan("NO2F 7 TECO 10", {"A 100 1.25 0.02"},
                     {caltest::header("NO2-UNC", "   7"), caltest::run("R1", 120, 3.0)})
                  .status,
              0);
    // The uncertainty is 10% of the fitted 1.25, that is 0.1250, and not 10% of the 1.0000 written
    // as the value.
    EXPECT_EQ(cpo(), (Lines{"R1      ", "AUX NO2-UNC    7 922 20  1.0000", "AUX NO2-UNC    7 122 20  0.1250", ""}));
    EXPECT_EQ(caltest::read_lines("T.OUT")[0], "Species = \"CF(NO2)   Instrument = \"TECO    \" (   7)");
    // The listing keeps the uncapped factor: 1.25 against an old 1.0 is the change of 25%,
    // although the run line gave 3.0.
    EXPECT_NE(caltest::read("T.OUT").find("  120   1   R1        1.000E+00   1.250E+00    25%    10%"),
              std::string::npos);
}

TEST_F(Dorvan, TwoPointLineUsesTheResidualScale) {
    // 0.707 * |1.0 - 1.2| = 0.1414 exceeds the minimum 1% of F(new).
    ASSERT_EQ(dorvan("PAN 7 PANGC 1", {"  100 1.0", "  110 1.2"},
                     {caltest::header("PAN", "   7"), caltest::run("R1", 105, 1.1)})
                  .status,
              0);
    // Day 105 lies midway, so F(new) is 1.1 and its 1% is a mere 0.011.
    EXPECT_EQ(cpo()[1], "CAL  PAN          7   1.100E+00,,   1.414E-01 20 ! OLD=   1.100E+00");
}

TEST_F(Dorvan, OnePointGivesTheMinimumUncertainty) {
    // The header gives no minimum here; 0.04 on a factor of 2.0 shows the default of 2%.
    ASSERT_EQ(
        dorvan("PAN 7 PANGC", {"A 100 2.0"}, {caltest::header("PAN", "   7"), caltest::run("R1", 120, 2.0)}).status, 0);
    EXPECT_EQ(cpo()[1], "CAL  PAN          7   2.000E+00,,   4.000E-02 20 ! OLD=   2.000E+00");
}

TEST_F(Dorvan, AssignmentWithoutUsableFactorWritesNoCommand) {
    const auto o = dorvan("PAN 7 PANGC 10", {"L 100 0", "  110 0"},
                          {caltest::header("PAN", "   7"), caltest::run("R1", 105, 1.0)});
    ASSERT_EQ(o.status, 0);
    // Not even the run's id line is written, as an id without commands would be of no use; the
    // reason goes to T.OUT.
    EXPECT_EQ(cpo(), Lines{});
    EXPECT_NE(caltest::read("T.OUT").find("  105   1   R1        1.000E+00   No usable calibration"),
              std::string::npos);
}

TEST_F(Dorvan, AssignmentEnds) {
    // A line of days 10 and 20 ends the day before a new "A" on day 50; a
    // closing calibration on day 30 ends it the day before in the walk.
    ASSERT_EQ(dorvan("PAN 7 PANGC", {"L 10 1.0", "  20 1.1", "A 50 1.2"}, {"nothing"}).status, 0);
    // The text sought is the first point of the line, day 10 with its value, followed by the day
    // of the next point, which is the end: 50 - 1 = 49.
    EXPECT_NE(caltest::read("T.SPL").find("1\r\n   10  1.000E+00\r\n   49"), std::string::npos);
    ASSERT_EQ(dorvan("PAN 7 PANGC", {"L 10 1.0", "  20 1.1", "- 30", "A 50 1.2"}, {"nothing"}).status, 0);
    // The closing record on day 30 gives 30 - 1 = 29, although the next assignment opens no
    // earlier than day 50.
    EXPECT_NE(caltest::read("T.SPL").find("1\r\n   10  1.000E+00\r\n   29"), std::string::npos);
    // Without runs after it the last assignment ends on its last calibration.
    EXPECT_NE(caltest::read("T.SPL").find("1\r\n   50  1.200E+00\r\n   50  1.200E+00"), std::string::npos);
}

TEST_F(Dorvan, HeaderAndFileErrors) {
    struct Case {
        const char* first;
        const char* message;
    } const cases[] = {
        {"NO 7", "Species, instno, instid must be given on first record of .CAL file."},
        {"NO 7 TECO x", "Error decoding global minimum uncertainty."},
    };
    // The first header lacks the instrument label, the second has a minimum that is no number.
    // Both print their own message and then the common one.
    for (const auto& c : cases) {
        const auto o = dorvan(c.first, {"A 100 1"}, {});
        EXPECT_EQ(o.status, 2) << c.first;
        EXPECT_TRUE(o.said(std::string(c.message) + "\nBlank or bad header data in T")) << o.console;
    }
    // The "X" line opens no assignment, yet its day counts for the order, so day 90 is refused
    // after day 100. That leaves no assignment, which ends the run.
    auto o = dorvan("NO 7 TECO", {"X 100 1", "  90 1"}, {});
    EXPECT_EQ(o.status, 2);
    EXPECT_TRUE(o.said("Calibration day out of order\nBad record = \"  90 1\"\nIgnored.\n"));
    EXPECT_TRUE(o.said("NO ASSIGNMENTS IN CALIBRATION FILE"));
    o = dorvan("NO 7 TECO", {"A 100 1"}, {}, "MISSING");
    EXPECT_EQ(o.status, 2);
    EXPECT_TRUE(o.said("File = MISSING.CAL does not exist"));
    // An empty command tail prints the usage text and ends with status 2 as well.
    o = dorvan("NO 7 TECO", {"A 100 1"}, {}, "");
    EXPECT_EQ(o.status, 2);
    EXPECT_TRUE(o.said("Applies calibration assignments to  data.\n"));
}

TEST_F(Dorvan, FullTableOnASharedCalibrationEndsWithAnError) {
    std::vector<std::string> cals;
    for (int d = 1; d < 500; ++d) cals.push_back("  " + std::to_string(d) + " 1.0");
    // The "-" after "A" makes the record both the end of the running assignment and the start of a
    // new one. It needs two entries after the 499 already stored, and the second does not fit.
    cals.push_back("A- 600 1.0");
    const auto o = dorvan("NO 7 TECO", cals, {});
    EXPECT_EQ(o.status, 2);
    EXPECT_TRUE(o.said("INCREASE MAXCAL"));
}

}  // namespace
