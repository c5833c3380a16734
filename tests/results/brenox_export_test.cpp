// BRENOX end to end: golden CSV files of a range in one named file and of
// one calculation per file, 500 channels, subsets, skipped calculations and
// the messages that end the program.
#include <cstdio>
#include <string>
#include <vector>

#include "calc_writer.h"
#include "program_fixture.h"

namespace {

using results_test::ProgramRun;

// The values are picked for the number form: a negative one, a time with a fraction, 1E-20 and
// 123456. The third calculation stores NO before O3 and has a label of four parts, longer than the
// console line shows.
const char* const kThree = R"(
FILE CALC0001.CDT
IDENTITY 1 1
LABEL RUNA    first run
MODEL TINY
NAMES O3 NO NO2
0  0.02  0.05  0.1
10 0.025 0.045 0.105
FILE CALC0002.CDT
IDENTITY 1 2
LABEL RUNB
MODEL TINY
NAMES O3 NO NO2
0 1.5E-3 2.25 -0.1
FILE CALC0003.CDT
IDENTITY 1 3
LABEL RUNC    LBL2    LBL3    LBL4
MODEL TINY
NAMES NO O3
0    0.1   0.0
60.5 0.05  0.012346
1440 1E-20 123456
)";

class Export : public ProgramRun {
protected:
    // With the counter at 3, the word 0 means calculation 3 and -2 means calculation 1. Tests that
    // name higher numbers outright work without changing it.
    void SetUp() override {
        calc_writer::write_description(kThree, ".");
        write("CALC.PRM", "    3\r\n");
    }
    // The block of one calculation in the golden file (1-3).
    static std::string golden_block(int k) {
        // Cuts the golden file at each "CalcNO". For k below 3 the block ends two bytes before the
        // next start, which drops the CR LF of the empty line but keeps the one that ends the last
        // data row.
        const std::string all = results_test::fixture("three_calcs.CSV");
        std::vector<std::size_t> starts;
        for (std::size_t at = all.find("CalcNO"); at != std::string::npos; at = all.find("CalcNO", at + 1))
            starts.push_back(at);
        // k counts from 1; at() throws if the golden file has fewer blocks than asked for.
        const std::size_t from = starts.at(static_cast<std::size_t>(k - 1));
        // Without the empty line that separates it from the next one.
        const std::size_t to = k < 3 ? starts[static_cast<std::size_t>(k)] - 2 : all.size();
        return all.substr(from, to - from);
    }
};

TEST_F(Export, LastThreeCalculationsIntoOneNamedFile) {
    // Counter 3 less 2 gives 1, and 0 gives 3, so the range is 1 to 3. The console shows 24
    // columns of the label, which cuts LBL4 from the third one, while the CSV file has the whole
    // label.
    ASSERT_EQ(run("BRENOX", {"-2", "0", "ALL"}), 0) << errors();
    EXPECT_EQ(file("ALL.CSV"), results_test::fixture("three_calcs.CSV"));
    EXPECT_EQ(console(), (std::vector<std::string>{
                             "Calc    1 (RUNA    first run       ) copied to ALL.CSV",
                             "Calc    2 (RUNB                    ) copied to ALL.CSV",
                             "Calc    3 (RUNC    LBL2    LBL3    ) copied to ALL.CSV",
                             "Calculations copied =   3",
                         }));
}

TEST_F(Export, ReversedRangeAndLongNameShortenTheLabel) {
    // At 31 characters this name leaves room for only 8 label columns in the console line. The
    // range 3 to 1 is put in order first, so the file equals that of 1 to 3.
    const std::string name = "A_NAME_LONGER_THAN_THIRTY_CHARS";
    ASSERT_EQ(run("BRENOX", {"3", "1", name}), 0) << errors();
    EXPECT_EQ(file(name + ".CSV"), results_test::fixture("three_calcs.CSV"));
    EXPECT_EQ(console().front(), "Calc    1 (RUNA    ) copied to " + name + ".CSV");
}

TEST_F(Export, OneFilePerCalculationInTheCsvDirectory) {
    std::filesystem::create_directories("csv");
    // The directory is put in front of the file name as it stands, so the message shows the
    // backslash, while the file is found under csv/.
    write("MODELING.PRM", "CDTCSV=csv\\\r\n");
    // Without a name word each calculation gets a file named after its number. Such a file holds
    // one block and therefore no separating empty line.
    ASSERT_EQ(run("BRENOX", {"0"}), 0) << errors();
    EXPECT_EQ(file("csv/CALC0003.CSV"), golden_block(3));
    EXPECT_EQ(console(), std::vector<std::string>{"File = csv\\CALC0003.CSV created."});
    ASSERT_EQ(run("BRENOX", {"1", "2"}), 0) << errors();
    EXPECT_EQ(file("csv/CALC0001.CSV"), golden_block(1));
    EXPECT_EQ(file("csv/CALC0002.CSV"), golden_block(2));
}

TEST_F(Export, AppendedCalculationFollowsAnEmptyLine) {
    // The separating empty line depends on the file being there already: ALL.CSV gets one after
    // "kept", but NEW.CSV, made by the same /A option, starts straight with the header.
    write("ALL.CSV", "kept\r\n");
    ASSERT_EQ(run("BRENOX", {"3", "ALL/A"}), 0) << errors();
    EXPECT_EQ(file("ALL.CSV"), "kept\r\n\r\n" + golden_block(3));
    ASSERT_EQ(run("BRENOX", {"3", "NEW/A"}), 0) << errors();
    EXPECT_EQ(file("NEW.CSV"), golden_block(3));
}

TEST_F(Export, SubsetsFromTheKeyAndFromAFile) {
    // Blanks and commas both separate names. NO3 is in neither calculation and NO2 is missing from
    // the third; such names are left out, and the Species line counts only what is written, 2 and
    // then 1.
    write("MODELING.PRM", "CSVSAVE=O3 NO2,NO3\r\n");
    ASSERT_EQ(run("BRENOX", {"3", "2", "SUB"}), 0) << errors();
    EXPECT_EQ(file("SUB.CSV"),
              "CalcNO ,    2\r\nLabel  ,RUNB\r\nModel  ,TINY\r\nSpecies,    2\r\n\r\nTime   ,O3        ,NO2       ,\r\n"
              "    0.0, 1.500E-03,-1.000E-01,\r\n\r\n"
              "CalcNO ,    3\r\nLabel  ,RUNC    LBL2    LBL3    LBL4\r\nModel  ,TINY\r\nSpecies,    1\r\n\r\n"
              "Time   ,O3        ,\r\n    0.0, 0.000E+00,\r\n   60.5, 1.235E-02,\r\n 1440.0, 1.235E+05,\r\n");
    // In the list file a "!" line and an empty line are skipped, the blank before NO is dropped
    // and the second NO adds no second column. The columns follow the list, NO2 before NO,
    // although the calculation stores NO first.
    write("LIST.TXT", "! channels to keep\r\nNO2\r\n\r\n NO\r\nNO\r\n");
    write("MODELING.PRM", "CSVSAVE=@LIST.TXT\r\n");
    // Without /A the SUB.CSV of the run before is replaced, so no trace of calculations 2 and 3
    // may remain.
    ASSERT_EQ(run("BRENOX", {"1", "SUB"}), 0) << errors();
    EXPECT_EQ(file("SUB.CSV"),
              "CalcNO ,    1\r\nLabel  ,RUNA    first run\r\nModel  ,TINY\r\nSpecies,    2\r\n\r\n"
              "Time   ,NO2       ,NO        ,\r\n    0.0, 1.000E-01, 5.000E-02,\r\n   10.0, 1.050E-01, 4.500E-02,\r\n");
}

TEST_F(Export, FiveHundredChannelsFillTheLineAndOneMoreIsRefused) {
    std::string names = "NAMES", values = "0", expected_head = "Time   ", expected_line = "    0.0";
    // Builds the description and the expected header and data line side by side, so that all 500
    // columns are compared and not just the ends of the line.
    for (int i = 1; i <= 500; ++i) {
        const std::string name = "CHANNEL_" + std::to_string(i);
        names += " " + name;
        values += " " + std::to_string(i);
        // Headings are cut or padded to 10 characters, so CHANNEL_100 appears as CHANNEL_10, the
        // same heading as channel 10.
        std::string head = name.substr(0, 10);
        head.resize(10, ' ');
        expected_head += "," + head;
        char v[16];
        std::snprintf(v, sizeof v, "%10.3E", static_cast<double>(i));
        expected_line += std::string(",") + v;
    }
    calc_writer::write_description(
        "FILE CALC0004.CDT\nIDENTITY 1 4\nLABEL WIDE\nMODEL TINY\n" + names + "\n" + values + "\n", ".");
    // Number 4 is above the counter of 3 and is still accepted: the counter serves only the
    // numbers that are counted back from it.
    ASSERT_EQ(run("BRENOX", {"4"}), 0) << errors();
    EXPECT_EQ(file("CALC0004.CSV"), "CalcNO ,    4\r\nLabel  ,WIDE\r\nModel  ,TINY\r\nSpecies,  500\r\n\r\n" +
                                        expected_head + "\r\n" + expected_line + "\r\n");
    calc_writer::write_description(
        "FILE CALC0004.CDT\nIDENTITY 1 4\nLABEL WIDE\nMODEL TINY\n" + names + " ONE_MORE\n" + values + " 501\n", ".");
    // The file of the 500-channel run must go first, or the check at the end would find it and
    // could not tell whether the refused run had made one.
    std::filesystem::remove("CALC0004.CSV");
    // The status stays 0 although nothing was copied; only the console tells that the calculation
    // was refused.
    ASSERT_EQ(run("BRENOX", {"4"}), 0) << errors();
    EXPECT_EQ(console(), (std::vector<std::string>{"Increase MAXCHN", "Calc    4 NOT copied."}));
    EXPECT_FALSE(std::filesystem::exists("CALC0004.CSV"));
}

TEST_F(Export, SkippedCalculationsAndTheirMessages) {
    // Each calculation has one fault: 4 has names but no data record, 5 has format code 2, and 7
    // has no channel from the CSVSAVE list. Numbers 6 and 9 have no file at all.
    calc_writer::write_description(
        "FILE CALC0004.CDT\nIDENTITY 1 4\nLABEL EMPTY\nMODEL TINY\nNAMES O3\n"
        "FILE CALC0005.CDT\nIDENTITY 2 5\nLABEL OTHER\nMODEL TINY\nNAMES O3\n0 1\n"
        "FILE CALC0007.CDT\nIDENTITY 1 7\nLABEL NOTHING\nMODEL TINY\nNAMES XX\n0 1\n",
        ".");
    // A good first record with format 1 and number 8, then a second one of five characters where
    // the label and model need 80 + 16.
    write("CALC0008.CDT", std::string("\xFC\x01\x00\x08\x00\xFE", 6) + "short\xFE");
    write("MODELING.PRM", "CSVSAVE=O3\r\n");
    // A fault skips only its own calculation and the run goes on to the end of the range.
    // Calculation 3 comes first, so ALL.CSV already exists when the faulty ones follow and must
    // gain nothing from them.
    ASSERT_EQ(run("BRENOX", {"3", "9", "ALL"}), 0) << errors();
    EXPECT_EQ(console(), (std::vector<std::string>{
                             "Calc    3 (RUNC    LBL2    LBL3    ) copied to ALL.CSV",
                             "No data in file = .\\CALC0004.CDT",
                             "Calc    4 NOT copied.",
                             "File = .\\CALC0005.CDT has unrecognized format code =       2",
                             "Calc    5 NOT copied.",
                             "File = .\\CALC0006.CDT does not exist.",
                             "Calc    6 NOT copied.",
                             "No species to save",
                             "Calc    7 NOT copied.",
                             "Error reading file = .\\CALC0008.CDT",
                             "Calc    8 NOT copied.",
                             "File = .\\CALC0009.CDT does not exist.",
                             "Calc    9 NOT copied.",
                             "Calculations copied =   1",
                         }));
    // Only calculation 3 has a header in the file.
    EXPECT_EQ(file("ALL.CSV").find("CalcNO", 1), std::string::npos);
}

TEST_F(Export, ACalculationCutInItsDataIsCopiedUpToTheCut) {
    // Two whole records of time and O3, written without an end record, which belongs to libraries
    // only.
    std::string cdt = calc_writer::data_file_bytes({1, 1, "CUT", "TINY", {"O3"}, {{0.0f, 1.0f}, {10.0f, 2.0f}}, false});
    cdt += std::string("\x00\x00\xFE", 3);  // a record too short for the time and one value
    write("CALC0001.CDT", cdt);
    // A cut in the data, unlike one in the header records, still gives a file and status 0: the
    // two rows read before it are kept and the message warns of the loss.
    ASSERT_EQ(run("BRENOX", {"1"}), 0) << errors();
    EXPECT_EQ(console(), (std::vector<std::string>{"Error reading input data.  Output truncated.",
                                                   "File = .\\CALC0001.CSV created."}));
    EXPECT_EQ(file("CALC0001.CSV"),
              "CalcNO ,    1\r\nLabel  ,CUT\r\nModel  ,TINY\r\nSpecies,    1\r\n\r\n"
              "Time   ,O3        ,\r\n    0.0, 1.000E+00,\r\n   10.0, 2.000E+00,\r\n");
}

TEST_F(Export, MessagesThatEndTheProgramWithStatusTwo) {
    struct Case {
        std::vector<std::string> words;
        std::string prm;
        std::string counter;  // CALC.PRM; "-" none
        std::string line;
    };
    // The counter of 3 makes -3 come out as 0, one below the lowest number, while 10000 does not
    // fit the four digits of a file name. A missing counter matters only to a number counted back
    // from it, here the word 0.
    const std::vector<Case> cases = {
        {{}, "", "    3", "Creates a .CSV file from calculation result (.CDT) files."},
        {{"X1"}, "", "    3", "Creates a .CSV file from calculation result (.CDT) files."},
        {{"10000"}, "", "    3", "Bad calc. number(s)"},
        {{"1", "10000"}, "", "    3", "Bad calc. number(s)"},
        {{"-3"}, "", "    3", "Bad calc. number(s)"},
        // A counter at the bottom of the 32-bit range cannot be counted back from.
        {{"-5"}, "", " -2147483648", "Bad calc. number(s)"},
        {{"0"}, "", "-", "File = .\\CALC.PRM does not exist."},
        {{"1"}, "CSVSAVE=@NOLIST.TXT\r\n", "    3", "CSVSAVE file = NOLIST.TXT does not exist."},
        {{"1"}, "CSVSAVE=@EMPTY.TXT\r\n", "    3", "No species listed in CSVSAVE file EMPTY.TXT"},
        {{"1"}, "CSVSAVE=,,\r\n", "    3", "No species listed in CSVSAVE= option in MODELING.PRM"},
    };
    write("EMPTY.TXT", "! nothing\r\n\r\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        write("MODELING.PRM", c.prm);
        // Both parameter files are set anew in each round, so that no case sees the key or the
        // counter of the one before. This also removes the counter from SetUp, which the "-" case
        // needs.
        std::filesystem::remove("CALC.PRM");
        if (c.counter != "-") write("CALC.PRM", c.counter + "\r\n");
        EXPECT_EQ(run("BRENOX", c.words), 2);
        // Must stop here when nothing was printed, because front() of an empty vector is
        // undefined.
        ASSERT_FALSE(console().empty());
        EXPECT_EQ(console().front(), c.line);
        EXPECT_EQ(errors(), "");
        EXPECT_FALSE(std::filesystem::exists("CALC0001.CSV"));
    }
}

}  // namespace
