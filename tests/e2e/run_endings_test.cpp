// Every way a run can end, after calculations were stored in the same
// directory: the stored files, the log and the counter stay as they were or
// grow, and the next run never gives a stored number again. No ending leaves
// a scratch file, and no input makes a run wait on a keyboard it did not ask for.
#include <algorithm>
#include <set>

#include "child_run.h"
#include "e2e_fixture.h"

namespace {

using e2e::ChildRun;
using e2e::file_lines;
using e2e::slurp;
using e2e::TinyRun;

const std::string kGood = ".TITLE\nRUNA\nNO2 0.1\nNO 0.05\n.TEND 20\n.DPR 10\n.INT\n";

std::string stored_run(const std::string& options, const std::string& blocks) {
    return "ENDINGS RUN\nSAVE" + options + "\n.\n" + blocks;
}

// Numbers of the CALC.LOG lines.
std::vector<int> logged_numbers() {
    std::vector<int> n;
    for (const auto& l : file_lines("CALC.LOG")) n.push_back(std::stoi(l.substr(0, 4)));
    return n;
}

int counter_value() {
    const auto lines = file_lines("CALC.PRM");
    return lines.empty() ? 0 : std::stoi(lines[0]);
}

class Endings : public TinyRun {
protected:
    void SetUp() override {
        TinyRun::SetUp();
        model_here();
    }

    // The run's scratch files that must not outlive it.
    static std::vector<std::string> scratch_left() {
        std::vector<std::string> left;
        for (const char* name : {"ABSQY.TMP", "VCO.TMP", "OPTDAT0.TMP", "OPTDAT1.TMP", "OPTDAT2.TMP", "INTOPT.TMP",
                                 "INTOP2.TMP", "CALCPRM.TMP"})
            if (exists(name)) left.emplace_back(name);
        return left;
    }

    // What a run left of earlier stored data: files byte-identical, the log
    // and the counter grown or as they were.
    static void expect_kept(const std::map<std::string, std::string>& before) {
        const auto after = snapshot();
        for (const auto& [name, bytes] : before) {
            if (!name.starts_with("CALC0")) continue;
            ASSERT_TRUE(after.count(name)) << name;
            EXPECT_EQ(after.at(name), bytes) << name;
        }
        const std::string& log = before.at("CALC.LOG");
        EXPECT_EQ(after.at("CALC.LOG").substr(0, log.size()), log);
        EXPECT_GE(counter_value(), std::stoi(file_lines_of(before.at("CALC.PRM"))[0]));
    }
    static std::vector<std::string> file_lines_of(const std::string& text) { return e2e::split_lines(text); }

    // A later good run stores under a number never given before.
    void expect_next_number_fresh() {
        const auto given = logged_numbers();
        const auto before = snapshot();
        write_file("NEXT.INT", stored_run("", kGood));
        ASSERT_EQ(tiny({"NEXT"}), 0) << errors();
        EXPECT_EQ(file_lines("STATUS.TMP"), std::vector<std::string>{"INT OK"});
        const int fresh = logged_numbers().back();
        EXPECT_GT(fresh, *std::max_element(given.begin(), given.end()));
        EXPECT_EQ(counter_value(), fresh);
        for (const auto& [name, bytes] : before) {
            if (!name.starts_with("CALC0")) continue;
            EXPECT_EQ(slurp(name), bytes) << name;
        }
    }
};

TEST_F(Endings, NoEndingGivesAStoredNumberAgain) {
    struct Case {
        const char* name;
        std::string input;
        int status;
        const char* status_line;  // first line of STATUS.TMP, or nullptr when none is written
    };
    const std::string failing = ".TITLE\nRUNA\nNO2 0.1\nNO 0.05\n.TEND 60\n.DPR 60\n.INT\n";
    const std::vector<Case> cases = {
        {"normal end", stored_run("", kGood), 0, "INT OK"},
        {"trailing empty line after .END", stored_run("", kGood + ".END\n\n"), 0, "INT OK"},
        {"input error after a stored calculation", stored_run("", kGood + "BOGUS 1\n" + kGood), 0,
         "INT INPUT ERROR"},
        {"solver failure after a stored calculation", stored_run("\nMAXSTP 1", kGood + failing), 0,
         "ABORTED -- SOLVER PROBLEM (?)"},
        {"refused .INTAPND", stored_run("", kGood + ".INTAPND 55\n.TEND 30\n.INT\n"), 0, nullptr},
        {"input ends in the next section's options", stored_run("", kGood + ".END\nNEXT\nSAVE\n"), 2, nullptr},
        {"arithmetic failure after a stored calculation", stored_run("", kGood + ".END\nNEXT\nSAVE\nTEMP 1E-30\n.\n" + kGood),
         4, nullptr},
    };
    write_file("RUN5.INT", stored_run("", kGood + kGood));
    ASSERT_EQ(tiny({"RUN5"}), 0) << errors();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove("STATUS.TMP");
        const auto before = snapshot();
        write_file("RUN5.INT", c.input);
        EXPECT_EQ(tiny({"RUN5"}), c.status) << errors();
        if (c.status_line) {
            ASSERT_TRUE(exists("STATUS.TMP"));
            EXPECT_EQ(file_lines("STATUS.TMP")[0], c.status_line);
        } else {
            EXPECT_FALSE(exists("STATUS.TMP"));
        }
        EXPECT_EQ(scratch_left(), std::vector<std::string>{});
        expect_kept(before);
        // Every number this run gave is counted.
        const auto given = logged_numbers();
        EXPECT_EQ(counter_value(), *std::max_element(given.begin(), given.end()));
        expect_next_number_fresh();
    }
    // Numbers are never logged twice.
    const auto given = logged_numbers();
    EXPECT_EQ(std::set<int>(given.begin(), given.end()).size(), given.size());
}

// A rate data file in the way refuses the calculation before its data file
// or its log line exists.
TEST_F(Endings, ExistingRateFileRefusesTheCalculationBeforeAnythingIsWritten) {
    write_file("RUN5.INT", stored_run("", kGood));
    ASSERT_EQ(tiny({"RUN5"}), 0) << errors();
    write_file("CALC0002.RDT", "someone's rates");
    const auto before = snapshot();
    write_file("RUN5.INT", stored_run(" RATE", kGood));
    EXPECT_EQ(tiny({"RUN5"}), 0);
    EXPECT_TRUE(has(errors(), "ERROR IN OPENING CALC. RATE DATA SET")) << errors();
    EXPECT_FALSE(exists("CALC0002.CDT"));
    EXPECT_EQ(slurp("CALC0002.RDT"), "someone's rates");
    EXPECT_EQ(slurp("CALC.LOG"), before.at("CALC.LOG"));
    EXPECT_EQ(slurp("CALC.PRM"), before.at("CALC.PRM"));
    EXPECT_EQ(scratch_left(), std::vector<std::string>{});
}

// Counter values that would give a number outside 1-9999 stop the run, and
// one that is no number ends it as a failed file service; none touches a
// stored file. An empty or missing counter starts again at 1.
TEST_F(Endings, CounterValuesThatCannotNumber) {
    struct Case {
        const char* counter;
        int status;
        const char* shown;
    };
    const Case cases[] = {
        {"  -5\r\n", 0, "Bad Calc data (CDT) number =      -4"},
        {" 9999\r\n", 0, "Bad Calc data (CDT) number =   10000"},
        {"seven\r\n", 4, nullptr},
    };
    write_file("RUN5.INT", stored_run("", kGood));
    ASSERT_EQ(tiny({"RUN5"}), 0) << errors();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.counter);
        write_file("CALC.PRM", c.counter);
        const auto before = snapshot();
        EXPECT_EQ(tiny({"RUN5"}), c.status) << errors();
        if (c.shown) {
            EXPECT_TRUE(has(console(), c.shown)) << console();
        }
        auto after = snapshot();
        for (const auto& [name, bytes] : before) {
            if (!name.starts_with("CALC")) continue;
            EXPECT_EQ(after[name], bytes) << name;
        }
        EXPECT_EQ(scratch_left(), std::vector<std::string>{});
    }
    for (const char* counter : {static_cast<const char*>(""), static_cast<const char*>(nullptr)}) {
        SCOPED_TRACE(counter ? "empty counter" : "missing counter");
        std::filesystem::remove("CALC0001.CDT");
        if (counter)
            write_file("CALC.PRM", counter);
        else
            std::filesystem::remove("CALC.PRM");
        ASSERT_EQ(tiny({"RUN5"}), 0) << errors();
        EXPECT_TRUE(exists("CALC0001.CDT"));
        EXPECT_EQ(slurp("CALC.PRM"), "    1\r\n");
    }
}

// A keyboard break while a calculation is being stored ends the run with 1;
// the counter already holds its number and the data file ends with a whole
// record, so the calculation reads back.
TEST_F(Endings, KeyboardBreakLeavesWholeRecordsAndTheNumberCounted) {
    write_file("RUN5.INT", stored_run("", kGood));
    ASSERT_EQ(tiny({"RUN5"}), 0) << errors();
    write_file("LONG.INT", stored_run("\nNOOUT\nNOSHOWT", ".TITLE\nLONG\nNO2 0.1\nNO 0.05\n.TEND 1E9\n.DPR 0.01\n.INT\n"));
    ChildRun run({"LONG"});
    ASSERT_TRUE(run.started());
    ASSERT_TRUE(ChildRun::wait_for(
        [] { return exists("CALC0002.CDT") && std::filesystem::file_size("CALC0002.CDT") > 20000; }, 20));
    run.keyboard_break();
    EXPECT_EQ(run.end(20), 1);
    EXPECT_EQ(slurp("CALC.PRM"), "    2\r\n");
    EXPECT_EQ(scratch_left(), std::vector<std::string>{});
    const std::string cdt = slurp("CALC0002.CDT");
    ASSERT_FALSE(cdt.empty());
    EXPECT_EQ(static_cast<unsigned char>(cdt.back()), 0xFE);
    // The stopped calculation starts a new one from its last complete time.
    write_file("BACK.INT", stored_run("", ".GET 2 0\n.TEND 20\n.DPR 10\n.INT\n"));
    EXPECT_EQ(tiny({"BACK"}), 0) << errors();
    EXPECT_EQ(file_lines("STATUS.TMP"), std::vector<std::string>{"INT OK"});
    EXPECT_EQ(slurp("CALC.PRM"), "    3\r\n");
}

// A fit whose last run's set-up lines meet the end of the file (no "*END")
// does not turn to the keyboard: the run ends at once as an input error.
TEST_F(Endings, FitWithoutEndOfRunsEndsWithoutTheKeyboard) {
    write_file("FITX.INT",
               "OPT fit without its end\nO3 + NO\nNOSHOWT\n.\nK(R3)           1.0\n\nRUN1\nO3\n3 0.02 0.001\n"
               "0. 10. 20.\n0.03 0.029 0.028\n\nNO 0.02\nO3 0.03\n.TEND 20\n");
    ChildRun run({"FITX"});
    ASSERT_TRUE(run.started());
    EXPECT_EQ(run.end(30), 0);
    EXPECT_TRUE(has(console(), "OPT: end of input before *END in file = FITX.INT")) << console();
    EXPECT_FALSE(has(console(), "RDCKC:"));
    EXPECT_EQ(file_lines("STATUS.TMP"), std::vector<std::string>{"INT INPUT ERROR"});
    EXPECT_EQ(scratch_left(), std::vector<std::string>{});
}

// A fit whose input ends after its run set-up, before any pass, is an input
// error also when maxima are tracked: maxima of runs that never ran are no
// success.
TEST_F(Endings, FitThatNeverRanIsNoSuccessWithMaximaTracked) {
    write_file("MODELING.PRM", "MAXCAL=O3\r\n");
    write_file("FITY.INT",
               "OPT fit never run\nO3 + NO\nNOSHOWT\n.\nK(R3)           1.0\n\nRUN1\nO3\n3 0.02 0.001\n"
               "0. 10. 20.\n0.03 0.029 0.028\n\nNO 0.02\nO3 0.03\n.TEND 20\n.DPR 10\n*END\n");
    ChildRun run({"FITY"});
    ASSERT_TRUE(run.started());
    EXPECT_EQ(run.end(30), 0);
    EXPECT_EQ(file_lines("STATUS.TMP"), std::vector<std::string>{"INT INPUT ERROR"});
}

// An include of a file that never ends is given up after a bounded read,
// with a message, and counts as an input error.
TEST_F(Endings, IncludeOfAnEndlessFileEndsInBoundedMemory) {
    write_file("ZERO.INT", stored_run("", "@/dev/zero\n" + kGood));
    ChildRun run({"ZERO"});
    ASSERT_TRUE(run.started());
    EXPECT_EQ(run.end(60), 0);
    EXPECT_TRUE(has(console(), "INBUF:  No line end within 1048576 characters in file = /dev/zero")) << console();
    EXPECT_EQ(file_lines("STATUS.TMP"), std::vector<std::string>{"INT INPUT ERROR"});
    EXPECT_LT(ChildRun::peak_child_kilobytes(), 200 * 1024);
    EXPECT_FALSE(exists("CALC0001.CDT"));
}

// A line longer than the reader uses is refused with its file and line, and
// the run ends as an input error before its calculation.
TEST_F(Endings, OverlongLineIsABadLine) {
    write_file("LONG.INT", stored_run("", ".TITLE\nRUNA\nNO2 0.1" + std::string(200, ' ') + "9\n" + kGood.substr(12)));
    EXPECT_EQ(tiny({"LONG"}), 0) << errors();
    EXPECT_TRUE(has(console(), "INBUF:  Line      6 of file = LONG.INT is longer than  160 characters; it is skipped."))
        << console();
    EXPECT_EQ(file_lines("STATUS.TMP"), std::vector<std::string>{"INT INPUT ERROR"});
    EXPECT_FALSE(exists("CALC0001.CDT"));
}

}  // namespace
