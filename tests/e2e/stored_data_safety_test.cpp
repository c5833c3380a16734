// Failing runs leave the stored results of earlier runs as they were: data
// files, the counter, the log and the index file (which only grow).
#include "e2e_fixture.h"

namespace {

using e2e::slurp;
using e2e::TinyRun;

const std::string kGood = ".TITLE\nRUNA\nNO2 0.1\nNO 0.05\n.TEND 20\n.DPR 10\n.INT\n";

std::string input(const std::string& options, const std::string& blocks) {
    return "SAFETY RUN\nSAVE\nLOGEXT=IDX\n" + options + ".\n" + blocks;
}

class Safety : public TinyRun {};

TEST_F(Safety, FailedRunsKeepEarlierResults) {
    model_here();
    write_file("RUN5.INT", input("", kGood + kGood));
    ASSERT_EQ(tiny({"RUN5"}), 0) << errors();
    ASSERT_EQ(e2e::file_lines("CALC.PRM"), std::vector<std::string>{"    2"});
    const auto good = snapshot();

    struct Case {
        const char* name;
        std::string input;
        const char* model_from;  // model file edit, or nullptr
        const char* model_to;
    };
    const std::string failing = ".TITLE\nRUNA\nNO2 0.1\nNO 0.05\n.TEND 60\n.DPR 60\n.INT\n";
    const std::vector<Case> cases = {
        {"missing include", input("", "@NOFILE.INC\n" + kGood), nullptr, nullptr},
        {"bad option", input("EPS,1E-5\n", kGood), nullptr, nullptr},
        {"bad value line", input("", "BOGUS 1\n" + kGood), nullptr, nullptr},
        {"solver failure", input("MAXSTP 1\n", failing), nullptr, nullptr},
        {"model beyond the limits", input("", kGood), "    10     4     2     1", "   141     4     2     1"},
        {"stop in a varying-coefficient block", input("", ".VARYCO\nL#NOSUCH\n0 1\n10 2\n#END\n" + kGood), nullptr,
         nullptr},
        {"stop reading a spectrum", input("", ".SD-NOSUCH\n" + kGood), nullptr, nullptr},
        {"append to a missing calculation", input("", ".INTAPND 77\n"), nullptr, nullptr},
        {"input ends in the options", "SAFETY RUN\nSAVE\nLOGEXT=IDX\n", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove("STATUS.TMP");
        const auto before = snapshot();
        if (c.model_from) {
            model_edited(c.model_from, c.model_to);
        } else {
            model_here();
        }
        write_file("RUN5.INT", c.input);
        tiny({"RUN5"});
        if (exists("STATUS.TMP")) {
            EXPECT_NE(e2e::file_lines("STATUS.TMP")[0], "INT OK");
        }
        const auto after = snapshot();
        for (const char* stored : {"CALC0001.CDT", "CALC0002.CDT"}) EXPECT_EQ(after.at(stored), good.at(stored)) << stored;
        // The counter stays, or moves on to the numbers this run gave.
        EXPECT_GE(std::stoi(after.at("CALC.PRM")), std::stoi(before.at("CALC.PRM")));
        // The log and the index only grow, by the numbers given in this run.
        for (const char* grown : {"CALC.LOG", "IDX.EXT"}) {
            const std::string& old = before.at(grown);
            EXPECT_EQ(after.at(grown).substr(0, old.size()), old) << grown;
        }
        for (const auto& l : e2e::split_lines(after.at("CALC.LOG").substr(before.at("CALC.LOG").size())))
            EXPECT_GT(std::stoi(l.substr(0, 4)), 2) << l;
    }
}

// A solver failure is not hidden by a later good section in the status file,
// while the counter follows the last integration: the failed calculation was
// stored as 3 up to its failure and the good section's as 4, and the counter
// says 4, so no later run gives either number again.
TEST_F(Safety, SolverFailureBeforeAGoodSectionIsReportedAndItsNumberKept) {
    model_here();
    write_file("CALC.PRM", "    2\r\n");
    write_file("RUN5.INT", input("MAXSTP 1\n", ".TITLE\nRUNA\nNO2 0.1\nNO 0.05\n.TEND 60\n.DPR 60\n.INT\n.END\nGOOD\nSAVE\n.\n" + kGood));
    ASSERT_EQ(tiny({"RUN5"}), 0) << errors();
    EXPECT_EQ(e2e::file_lines("STATUS.TMP"), std::vector<std::string>{"ABORTED -- SOLVER PROBLEM (?)"});
    EXPECT_EQ(slurp("CALC.PRM"), "    4\r\n");
    EXPECT_TRUE(exists("CALC0003.CDT"));
    EXPECT_TRUE(exists("CALC0004.CDT"));
}

// A run that stored calculations before its input error keeps their numbers:
// the counter moves to the last number given, so none is given twice.
TEST_F(Safety, NumbersGivenBeforeAnInputErrorAreCounted) {
    model_here();
    write_file("RUN5.INT", input("", kGood + kGood + "BOGUS 1\n.INT\n" + kGood));
    ASSERT_EQ(tiny({"RUN5"}), 0) << errors();
    EXPECT_EQ(e2e::file_lines("STATUS.TMP"), std::vector<std::string>{"INT INPUT ERROR"});
    EXPECT_EQ(e2e::file_lines("CALC.PRM"), std::vector<std::string>{"    2"});
    EXPECT_EQ(e2e::file_lines("CALC.LOG").size(), 2u);
    EXPECT_FALSE(exists("CALC0003.CDT"));
}

}  // namespace
