// GDORVAN's walk on small files: runs without assignment, fixed assignments,
// assignments without a usable factor, and table ratios without a denominator.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "calibration/gdorvan.h"
#include "tests/calibration/cal_support.h"

namespace {

using caltest::gc_cal;
using Lines = std::vector<std::string>;

// Runs GDORVAN inside the test process on a calibration file and a runs list built from a few
// lines, then picks lines out of the T.* outputs.
class GcWalk : public ::testing::Test {
protected:
    test_support::ScratchDir dir{"gc-walk"};

    void SetUp() override { caltest::write("EXPTSPEC.PRM", caltest::kChamber); }

    // The body is placed straight after the BENZENE line, so its first lines are BENZENE
    // calibrations; a compound name inside the body starts another record. The runs list always
    // opens with a BENZENE header for HP1, so the runs belong to that record. "T T R.LIS" gives
    // the calibration name, the output name and the runs list.
    caltest::Outcome gdorvan(const std::vector<std::string>& body, const std::vector<std::string>& runs) {
        std::vector<std::string> all{"GC HP1 HP5890 10", "Test file", ".", "BENZENE"};
        all.insert(all.end(), body.begin(), body.end());
        caltest::write("T.CAL", all);
        std::vector<std::string> ls{caltest::header("BENZENE", "HP1")};
        ls.insert(ls.end(), runs.begin(), runs.end());
        caltest::write("R.LIS", ls);
        return caltest::capture([](platform::Console& con, platform::Clock& clock) {
            return calibration::GDORVAN(con, clock, "T T R.LIS");
        });
    }
    // Returns the lines from the one equal to id up to, but not including, the next blank line, or
    // nothing if no line matches. The whole line is compared, so the trailing blanks in id matter.
    // Element 0 is the id itself and element 1 the first command below it.
    static Lines block(const std::string& file, const std::string& id) {
        const auto ls = caltest::read_lines(file);
        auto at = std::find(ls.begin(), ls.end(), id);
        Lines out;
        for (; at != ls.end() && !at->empty(); ++at) out.push_back(*at);
        return out;
    }
    // Gives the first line that contains the text, or an empty string when there is none, so a
    // missing line shows up as a failed comparison.
    static std::string line_with(const std::string& file, const std::string& text) {
        for (const auto& l : caltest::read_lines(file))
            if (l.find(text) != std::string::npos) return l;
        return {};
    }
};

TEST_F(GcWalk, OnePointAssignmentGivesTheMinimumAndAnErrorValue) {
    // The average of one point is the point itself, with no scatter to estimate an error from. The
    // uncertainty is then a tenth of the factor, 0.2 for 2.0, and the AUX line carries -1 as its
    // error value.
    ASSERT_EQ(gdorvan({gc_cal(10, 2.0, 0, 0, "A ")}, {caltest::run("R1", 15, 2.05)}).status, 0);
    EXPECT_EQ(block("T.CPO", "R1      "), (Lines{"R1      ", "CAL BENZENE  HP1  2.000E+00,, 2.000E-01  20",
                                                 "AUX BENZENE  HP1   820   20 -1.000E+00"}));
}

TEST_F(GcWalk, AssignmentWithoutUsableFactorGivesNoActiveCommand) {
    // Opened with a factor of 0, followed only by a rejected one: nothing to
    // fit.  Only a date-matched run (F(old) 1.0) reaches such a record.
    ASSERT_EQ(gdorvan({gc_cal(10, 0.0, 0, 0, "A "), gc_cal(20, 0.0, 0, 0, "  ")}, {caltest::run("R1", 15, 1.0)}).status,
              0);
    // The block has no CAL line, only the AUX line. The value -25 stands for an assignment that
    // covers the run but yields no factor, and it appears again for a line that falls below zero.
    EXPECT_EQ(block("T.CPO", "R1    "), (Lines{"R1    ", "AUX BENZENE  HP1   830   20 -2.500E+01"}));
    EXPECT_EQ(line_with("T.OUT", "R1"), "   15       1#R1      0.000E+00   No usable calibration");
}

TEST_F(GcWalk, LineExtrapolatedBelowZeroGivesNoActiveCommand) {
    // The line drops 0.1 a day from 2.0 on day 10. It gives 1.5 on day 15, so R1 gets a CAL
    // command, and 2.0 - 2.5 = -0.5 on day 35, so R2 gets none.
    ASSERT_EQ(gdorvan({gc_cal(10, 2.0, 0, 0, "L "), gc_cal(20, 1.0, 0, 0, "  ")},
                      {caltest::run("R1", 15, 1.5), caltest::run("R2", 35, 1.5)})
                  .status,
              0);
    EXPECT_EQ(block("T.CPO", "R1      ")[1], "CAL BENZENE  HP1  1.500E+00,, 1.500E-01  20");
    EXPECT_EQ(block("T.CPO", "R2      "), (Lines{"R2      ", "AUX BENZENE  HP1   820   20 -2.500E+01"}));
}

TEST_F(GcWalk, RunsWithoutAssignmentBeforeAndAfter) {
    // The calibration of day 10 is rejected and opens nothing, the assignment starts on day 20,
    // and "-" closes it on day 30. R1 on day 15 therefore lies before any assignment and R2 on day
    // 40 after the last one.
    ASSERT_EQ(gdorvan({gc_cal(10, 1.0, 0, 0, "X "), gc_cal(20, 1.0, 0, 0, "A "), gc_cal(30, 0, 0, 0, "- ")},
                      {caltest::run("R1", 15, 1.02), caltest::run("R2", 40, 1.02)})
                  .status,
              0);
    // The two cases are told apart by the capital in "Assignment" and by the AUX value: -26 before
    // the first assignment, -27 after the closing one.
    EXPECT_EQ(line_with("T.OUT", "R1"), "   15       R1        1.020E+00   No Assignment");
    EXPECT_EQ(block("T.CPO", "R1      ")[1], "AUX BENZENE  HP1   820   20 -2.600E+01");
    EXPECT_EQ(line_with("T.OUT", "R2"), "   40       R2        1.020E+00   No assignment");
    EXPECT_EQ(block("T.CPO", "R2      ")[1], "AUX BENZENE  HP1   820   20 -2.700E+01");
    // The closing calibration ends the assignment the day before.
    EXPECT_NE(caltest::read("T.SPL").find("1\r\n   20  1.000E+00\r\n   29  1.000E+00"), std::string::npos);
}

TEST_F(GcWalk, RunOnACalibrationDayComesAfterIt) {
    ASSERT_EQ(gdorvan({gc_cal(10, 2.0, 0, 0, "A "), gc_cal(20, 2.2, 0, 0, "  ")}, {caltest::run("R1", 10, 2.05)}).status,
              0);
    // If the run were taken before the calibration of its own day, it would have no assignment.
    // Instead it gets the average of 2.0 and 2.2, which is 2.1, with a tenth of that as
    // uncertainty, since the scatter of the two points (0.14) is smaller.
    EXPECT_EQ(block("T.CPO", "R1      ")[1], "CAL BENZENE  HP1  2.100E+00,, 2.100E-01  20");
}

TEST_F(GcWalk, AllRejectedRecordHasNoSegments) {
    // TOLUENE: two rejected calibrations, no assignment; BENZENE keeps the file valid.
    ASSERT_EQ(gdorvan({gc_cal(10, 2.0, 0, 0, "A "), "TOLUENE", gc_cal(10, 1.0, 0, 0, "X "), gc_cal(20, 1.1, 0, 0, "X ")},
                      {})
                  .status,
              0);
    const std::string spl = caltest::read("T.SPL");
    const auto at = spl.find("* TOLUENE ");
    ASSERT_NE(at, std::string::npos);
    // TOLUENE is the last record, so comparing everything from its heading to the end of the file
    // also proves that no segment follows. Each rejected point gets a B section of its own, and an
    // A section with no points comes after it.
    EXPECT_EQ(spl.substr(at), "* TOLUENE \r\nA Calibrations\r\n\r\nB Rejected Calibration\r\n   10  1.000E+00\r\n\r\nA\r\n"
                              "\r\nB\r\n   20  1.100E+00\r\n\r\nA\r\n");
}

TEST_F(GcWalk, TableRatiosWithoutDenominatorAreBlank) {
    // A line whose intercept is exactly 0: B/A and SA/A have no value.
    ASSERT_EQ(
        gdorvan({gc_cal(10, 1.0, 0, 0, "L "), gc_cal(20, 1.0, 0, 0, "  "), gc_cal(30, 7.0, 0, 0, "  ")}, {}).status, 0);
    const std::string row = line_with("T.TAB", "    0    1   L ");
    ASSERT_FALSE(row.empty());
    // An asterisk is how a percentage too large for its field is written, so finding one would
    // mean that a ratio had been formed with the zero intercept.
    EXPECT_EQ(row.find('*'), std::string::npos);
    // Intercept, then the blank SA text and the blank slope ratio, then SB/B
    // (residuals 1, -2, 1: s = 2.449, SB = s*sqrt(3/600) = 0.173 of B = 0.3).
    EXPECT_NE(row.find("  0.000E+00" + std::string(17, ' ') + "   58%"), std::string::npos) << row;
}

}  // namespace
