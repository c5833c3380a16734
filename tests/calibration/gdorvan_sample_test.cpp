// GDORVAN run as a program on the hand-made sample: every output file and
// the console against the expected files; the log appended by a second run;
// the runs-only option; the help text.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/run_program.h"
#include "tests/calibration/cal_support.h"

namespace {

namespace fs = std::filesystem;

const fs::path kSample = fs::path(BOX_FIXTURES) / "calibration" / "gc_sample";

int gdorvan(const std::vector<std::string>& words) { return test_support::run_program(BOX_BIN "/GDORVAN", words); }

class GdorvanSample : public ::testing::Test {
protected:
    // Tests name their files without a directory, while SetUp copies into dir.path(), so both must
    // mean the same place for a run to see the sample and for the checks to see its output.
    test_support::ScratchDir dir{"gdorvan"};
    void SetUp() override {
        // The iterator does not descend and directories are skipped, so the "expected" folder
        // stays behind and is read from kSample. Working on copies keeps the fixture unchanged
        // however many files a run writes.
        for (const auto& e : fs::directory_iterator(kSample))
            if (e.is_regular_file()) fs::copy_file(e.path(), dir.path() / e.path().filename());
    }
};

TEST_F(GdorvanSample, WritesEveryOutputAsExpected) {
    ASSERT_EQ(gdorvan({"GCTEST", "OUTA", "RUNS.LIS"}), 0) << caltest::read("errors.txt");
    // Only the program's output goes through masked(); the expected file is compared as it stands,
    // so it has to be stored in masked form already.
    for (const char* f : {"OUTA.SPE", "OUTA.OUT", "OUTA.CPO", "OUTA.TAB", "OUTA.SPL", "GDORVAN.LOG", "console.txt"}) {
        SCOPED_TRACE(f);
        EXPECT_EQ(caltest::masked(caltest::read(f)), caltest::read((kSample / "expected" / f).string()));
    }
    EXPECT_EQ(caltest::read("errors.txt"), "");
}

TEST_F(GdorvanSample, SecondRunAppendsToTheLogWithoutAHeader) {
    ASSERT_EQ(gdorvan({"GCTEST", "OUTA", "RUNS.LIS"}), 0);
    const auto first = caltest::read_lines("GDORVAN.LOG");
    ASSERT_EQ(gdorvan({"GCTEST", "OUTB"}), 0);
    EXPECT_NE(caltest::read("console.txt").find("Appended to file = GDORVAN.LOG"), std::string::npos);
    const auto both = caltest::read_lines("GDORVAN.LOG");
    // The first log holds two lines ahead of its N records, N + 2 in all. The second run adds a
    // blank line and N records, giving 2N + 3, which is 2(N + 2) - 1.
    ASSERT_EQ(both.size(), first.size() * 2 - 1);
    EXPECT_EQ(both[first.size()], "");
    // Without runs no run was written for any record.
    EXPECT_EQ(both[first.size() + 1].substr(0, 47), "HP1 ,HP5890   ,BENZENE ,STD     ,  8,   2,    0");
    EXPECT_FALSE(fs::exists("OUTB.OUT"));
    EXPECT_FALSE(fs::exists("OUTB.CPO"));
    EXPECT_TRUE(fs::exists("OUTB.SPL"));
}

TEST_F(GdorvanSample, RunsOnlyKeepsRecordsWithRuns) {
    // The list has a run for PROPENE only, so BENZENE, which is calibrated in the sample, is the
    // record that RUNSONLY must drop from the table, the plot file and the log.
    caltest::write("ONE.LIS", {caltest::header("PROPENE", "HP1"), caltest::run("EC110", 8975, 3.2)});
    ASSERT_EQ(gdorvan({"GCTEST", "OUTR", "ONE.LIS", "RUNSONLY"}), 0);
    const std::string tab = caltest::read("OUTR.TAB");
    EXPECT_EQ(tab.find("BENZENE"), std::string::npos);
    EXPECT_NE(tab.find("PROPENE  (FID)"), std::string::npos);
    EXPECT_EQ(caltest::read("OUTR.SPL").find("BENZENE"), std::string::npos);
    const auto log = caltest::read_lines("GDORVAN.LOG");
    // Two lines ahead of the records plus a single record; the size is asserted first because
    // log[2] is indexed next.
    ASSERT_EQ(log.size(), 3u);
    EXPECT_NE(log[2].find("PROPENE"), std::string::npos);
}

TEST_F(GdorvanSample, RunsOnlyOptionMayBeLongerThanAName) {
    caltest::write("ONE.LIS", {caltest::header("PROPENE", "HP1"), caltest::run("EC110", 8975, 3.2)});
    ASSERT_EQ(gdorvan({"GCTEST", "OUTR", "ONE.LIS", "RUNS_ONLY_PLEASE"}), 0) << caltest::read("errors.txt");
    EXPECT_EQ(caltest::read("OUTR.TAB").find("BENZENE"), std::string::npos);
}

TEST_F(GdorvanSample, RunsOnlyWithoutRunsDeletesThePlotFile) {
    // All words come in one argument here. The empty field between the two commas holds the place
    // of the runs list, so RUNS is still taken as the option.
    ASSERT_EQ(gdorvan({"GCTEST,OUTN,,RUNS"}), 0);
    EXPECT_FALSE(fs::exists("OUTN.SPL"));
    EXPECT_TRUE(fs::exists("OUTN.TAB"));
    EXPECT_EQ(caltest::read("console.txt").find("OUTN.SPL"), std::string::npos);
}

TEST_F(GdorvanSample, OptionSpeltShortIsReportedAndIgnored) {
    // Three letters are too few, whereas RUNS is accepted above. The run still ends with 0 and
    // keeps its plot file, as it would with no option.
    ASSERT_EQ(gdorvan({"GCTEST,OUTS,,RUN"}), 0);
    EXPECT_NE(caltest::read("console.txt").find("Unrecognized option \"RUN\" ignored."), std::string::npos);
    EXPECT_TRUE(fs::exists("OUTS.SPL"));
}

TEST_F(GdorvanSample, HelpTextWithoutWords) {
    EXPECT_EQ(gdorvan({}), 2);
    const auto out = caltest::read_lines("console.txt");
    ASSERT_EQ(out.size(), 12u);
    EXPECT_EQ(out[0], "Applies calibration assignments to GC data.");
    EXPECT_EQ(out[11], " - outname.CPO gives EDKROV commands to apply new factors");
}

}  // namespace
