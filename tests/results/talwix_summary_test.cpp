// TALWIX end to end: a summary over stored calculations and a calculation
// library with every column form and the rows of missing and bad
// calculations, appending, and the messages that end the program.
#include <string>
#include <vector>

#include "calc_writer.h"
#include "program_fixture.h"

namespace {

using results_test::ProgramRun;

// Runs TALWIX as a program over a small set of stored calculations and checks its exit code, its
// console lines and the table it writes. SetUp turns this description into calculation files and a
// library, then writes the index that leads from run IDs to them and the list of runs to
// summarize. The library must be written before the index, because the index holds the positions
// that the writer returns. Some tests then replace a calculation, the run list or the output file
// before they start the program.
const char* const kCalcs = R"(
FILE calcs/CALC0001.CDT
IDENTITY 1 1
LABEL RUN1    first
MODEL TEST
NAMES O3 NO NO2 D(O3-NO) D/DTO3
0    0.0  0.5  0.1  0.0  0.0
60   0.05 0.4  0.2  0.15 0.06
120  0.12 0.3  0.25 0.32 0.12
1440 0.2  0.1  0.3  0.6  0.2
1500 0.3  0.05 0.2  0.75 0.3
FILE calcs/CALC0002.CDT
IDENTITY 1 2
LABEL RUN2
MODEL TEST
NAMES NO2 NO O3
0 -0.2 1500 0.005
FILE calcs/CALC0003.CDT
IDENTITY 1 3
LABEL RUN3
MODEL TEST
NAMES O3 NO
0  150 1.0E12
30 50  0.5
90 -50 0.05
LIBRARY calcs/SUMMOD.CDL
CALC
LABEL RUNL1
MODEL TEST
NAMES O3 NO
0  0.01 0.2
60 0.04 0.1
END
CALC
LABEL RUNL2
MODEL TEST
NAMES NO O3 D(O3-NO)
0   0.3 0.02 0.0
120 0.2 0.08 0.16
)";

// Builds an index line with the run ID padded to 8 characters and the position right-aligned in
// 12. Position 1 thus becomes eleven blanks and a 1. A 32-bit number has at most 11 characters, so
// the blank count cannot go below zero.
std::string position_entry(const std::string& run, std::int32_t position) {
    std::string id = run;
    id.resize(8, ' ');
    std::string number = std::to_string(position);
    return id + std::string(12 - number.size(), ' ') + number + "\r\n";
}

class Summary : public ProgramRun {
protected:
    void SetUp() override {
        std::filesystem::create_directories("calcs");
        std::filesystem::create_directories("idx");
        const auto positions = calc_writer::write_description(kCalcs, ".");
        // One position for each library calculation, RUNL1 and RUNL2. The fatal check ends SetUp
        // before positions[1] could be read out of range.
        ASSERT_EQ(positions.size(), 2u);
        // Record 1 and a label record cut short.
        write("calcs/CALC0004.CDT", std::string("\xFC\x01\x00\x04\x00\xFE", 6) + "RUNBAD\xFE");
        write("MODELING.PRM", "CAL=calcs\\\r\nEXT=idx\\\r\n");
        // RUN3 is listed with 5 and then with 3; the later line must win, as there is no
        // calculation 5. RUNM points to a number without a file and RUNNL to a library that does
        // not exist.
        write("idx/SUMMOD.EXT",
              "Created by hand\r\n.\r\n3  1\r\nRUN1        1\r\nRUN3        5\r\nRUN2        2\r\n"
              "RUN3        3\r\nRUNM        7\r\nRUNBAD      4\r\nCDL\r\n" +
                  position_entry("RUNL1", positions[0]) + position_entry("RUNL2", positions[1]) +
                  "CDL=calcs/NOLIB\r\n" + position_entry("RUNNL", 1) + "NOCDL\r\n");
        // The list also holds a comment, an empty line and RUNX, which the index lacks.
        write("RUNS.TXT",
              "RUN1\r\nRUN2\r\n! not this one\r\nRUN3\r\n\r\nRUNL1\r\nRUNL2\r\nRUNM\r\nRUNBAD\r\nRUNNL\r\nRUNX\r\n");
    }
    // The first three words are the run list, the output file and the index name. The other eleven
    // make 13 columns, since RCT2 alone gives three, which stays within 16. No calculation has a
    // PAN channel, so that column covers a missing one.
    static std::vector<std::string> all_column_words() {
        return {"RUNS.TXT", "SUM.CSV", "SUMMOD", "O3",       "O3/1", "O3/I", "O3/F",
                "NO/A",     "NO/D",    "NO2-2",  "D/DTO3-1", "PAN",  "RCT2", "NO2/F"};
    }
};

TEST_F(Summary, GoldenTableOverCalculationsAndALibrary) {
    // Runs that cannot be read do not change the exit code.
    ASSERT_EQ(run("TALWIX", all_column_words()), 0) << errors();
    EXPECT_EQ(e2e::mask_stamps(file("SUM.CSV")), results_test::fixture("summary.CSV"));
    const auto lines = console();
    // Failing runs are reported in the order of the run list, and the runs after them are still
    // handled.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "RUNM file = calcs\\CALC0007.CDT does not exist.",
                         "ERROR IN READING LABEL",
                         "Calc file = calcs\\CALC0004.CDT; Calc ID = RUNBAD",
                         "RUNNL file = calcs/NOLIB.CDL does not exist.",
                         "RUNX not found on SUMMOD.EXT",
                         "File = SUM.CSV created.",
                     }));
}

TEST_F(Summary, AppendedTableFollowsAnEmptyLine) {
    write("SUM.CSV", "old table\r\n");
    std::vector<std::string> words = all_column_words();
    // The /A ending on the output name asks for appending.
    words[1] = "SUM.CSV/A";
    ASSERT_EQ(run("TALWIX", words), 0) << errors();
    EXPECT_EQ(e2e::mask_stamps(file("SUM.CSV")), "old table\r\n\r\n" + results_test::fixture("summary.CSV"));
    EXPECT_TRUE(has_line(console(), "Appended to file = SUM.CSV"));
}

TEST_F(Summary, MessagesThatEndTheProgram) {
    struct Case {
        std::vector<std::string> words;
        std::string first_line;
    };
    const std::vector<Case> cases = {
        {{}, "Outputs summary of model calculations of maximum conc's for species in runs."},
        {{"?"}, "Outputs summary of model calculations of maximum conc's for species in runs."},
        {{"RUNS.TXT", "SUM.CSV"}, "Outputs summary of model calculations of maximum conc's for species in runs."},
        {{"RUNS.TXT", "SUM.CSV", "SUMMOD"}, "No species listed"},
        {{"RUNS.TXT", "SUM.CSV", "SUMMOD", "O3/X"}, "Unrecongnized option: O3/X"},
        {{"RUNS.TXT", "SUM.CSV", "SUMMOD", "RCTC", "RCT"}, "Increase MAXOUT"},
        {{"RUNS.TXT", "SUM.CSV", "OTHER", "O3"}, "File = idx\\OTHER.EXT does not exist"},
        {{"NONE.TXT", "SUM.CSV", "SUMMOD", "O3"}, "File = NONE.TXT does not exist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first_line);
        // These endings also return 0, so only the first console line tells them apart.
        EXPECT_EQ(run("TALWIX", c.words), 0);
        const auto lines = console();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.front(), c.first_line);
        // The cases share one directory, so a table left by one of them would fail this check.
        EXPECT_FALSE(std::filesystem::exists("SUM.CSV"));
    }
}

TEST_F(Summary, TooManyChannelsEndTheProgramKeepingTheRowsWritten) {
    std::string names = "NAMES";
    std::string values = "0";
    for (int i = 1; i <= 301; ++i) {
        names += " C" + std::to_string(i);
        values += " 1";
    }
    // Replaces RUN2's calculation with one of 301 channels; RUN1 before it stays readable.
    calc_writer::write_description("FILE calcs/CALC0002.CDT\nLABEL RUN2\nMODEL TEST\n" + names + "\n" + values + "\n",
                                   ".");
    ASSERT_EQ(run("TALWIX", {"RUNS.TXT", "SUM.CSV", "SUMMOD", "O3"}), 0) << errors();
    const auto rows = test_support::text_lines(file("SUM.CSV"));
    // Three heading lines and RUN1's row, whose 0.3000 is its O3 value at minute 1500; no run
    // after RUN2 is reached.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[3], "RUN1    ,, 0.3000   ,");
    const auto lines = console();
    EXPECT_EQ(lines, (std::vector<std::string>{"Too many channels for calc RUN2", "INCREASE MAXCCH"}));
}

TEST_F(Summary, MoreThan32767RecordsAreCountedForTheAverage) {
    // 40000 records of 1.0 and one of 40001: the average is 2.0 only when every record counts.
    std::string text = "FILE calcs/CALC0001.CDT\nLABEL RUN1\nMODEL TEST\nNAMES O3\n";
    for (int i = 0; i < 40000; ++i) text += std::to_string(i) + " 1\n";
    text += "40000 40001\n";
    calc_writer::write_description(text, ".");
    write("RUNS.TXT", "RUN1\r\n");
    ASSERT_EQ(run("TALWIX", {"RUNS.TXT", "SUM.CSV", "SUMMOD", "O3/A", "O3/I", "O3/F"}), 0) << errors();
    const auto rows = test_support::text_lines(file("SUM.CSV"));
    ASSERT_EQ(rows.size(), 4u);
    // The exact average is 80001 / 40001 = 1.99998, shown as 2.000. The final value 40001 is
    // written in exponent form.
    EXPECT_EQ(rows[3], "RUN1    ,, 2.000    , 1.000    , 4.00E+4  ,");
}

}  // namespace
