// RKROV end to end: the run input file of a one-sided run line by line, the
// listing, print intervals, both sides of a dual chamber, undefined inputs,
// errors, base cases and list files.
#include <functional>

#include "rundata/rsub.h"
#include "tests/rundata/rkrov_fixture.h"

namespace rundata_test {
namespace {

// A text field of exactly w characters: shorter text is filled with blanks, and resize would also
// cut longer text.
std::string padded(const std::string& s, std::size_t w) {
    std::string p = s;
    p.resize(w, ' ');
    return p;
}

TEST_F(RkrovRun, OneSidedRunBecomesItsRunInputFile) {
    auto rs = model_run();
    write_krv("VZ1234.KRV", *rs, kModelComments);
    write("LIST.TXT", "VZ1234\r\n");
    ASSERT_EQ(rkrov({"LIST.TXT"}), 0) << console();
    // Times in the file are minutes from TZERO: 10930 to 11130 is 120 minutes, which gives the 12
    // minute print interval. Wavelengths 3000 and 4000 become 0.3000 and 0.4000. The HONO input at
    // 10900 lies before the start and so joins the initial conditions. The two changes at 11030
    // share one stop at 60 minutes, and the run then continues to 120.
    const std::vector<std::string> expected = {
        "VZ1234   " + padded("Propene - NOx", 40),
        "! Created by RKROVINP MM/DD/YY (hh:mm)",
        "MODEL=",
        "SAVE",
        "NOOUT",
        ".",
        ".LBL1 VZ1234  ",
        ".DPRN    12.",
        "@MODDOC.IN",
        "! Chan used: Sdist   ",
        "#SDADJ",
        " 0.3000  1.000E+00",
        " 0.4000  2.500E+00",
        "#END",
        "@CHAR\\VZ-07.CHR",
        ".VARYCO",
        "L#TEMPR",
        "     0. 300.00",
        "    60. 301.50",
        "   120. 303.00",
        "#END",
        "P(1) 0.3500",
        "H2O  1.500E+04",
        ".LUMP",
        "NOLUMP",
        "O3        0.000E+00",
        "NO        5.000E-01",
        "NO2       1.000E-01",
        "PROPENE   1.200E+00",
        ".",
        "HONO 0.002",
        ".DIL 1.500E-04",
        ".SETDEF",
        ".TEND    60.",
        ".INT",
        ".CONT",
        "NO2 0.05",
        ".LUMP",
        "PROPENE 0.1",
        ".",
        ".TEND   120.",
        ".INTAPND",
    };
    // The second line carries the creation date and time, so the lines are compared with that
    // stamp masked.
    EXPECT_EQ(masked_lines("VZ1234.INP"), expected);
    EXPECT_EQ(slurp("VZ1234.INP").substr(0, 8), "VZ1234  ");
    // The expected lines hold no line ends, so CR LF is looked for in the raw text.
    EXPECT_NE(slurp("VZ1234.INP").find("\r\n"), std::string::npos);
    EXPECT_EQ(lines_of("RKROV.OUT"), (std::vector<std::string>{"VZ1234    VZ1234.INP"}));
    const std::string c = console();
    EXPECT_TRUE(has(c, "READING VZ1234\n"));
    EXPECT_TRUE(has(c, "File = VZ1234.INP created\n"));
    EXPECT_TRUE(has(c, "Processed OK:  VZ1234 \n"));
    EXPECT_TRUE(has(c, "File = RKROV.OUT created.\n"));
}

// A clock value is the day times 10000 plus hours and minutes as hhmm. 52359 is day 5 at 23:59, or
// 5 * 1440 + 23 * 60 + 59 = 8639 minutes, and 10930 is 1440 + 9 * 60 + 30 = 2010.
TEST(Mclk, ClockValuesInMinutes) {
    EXPECT_EQ(rundata::MCLK(52359), 8639);
    EXPECT_EQ(rundata::MCLK(10930), 2010);
    EXPECT_EQ(rundata::MCLK(0), 0);
    EXPECT_EQ(rundata::MCLK(2359), 1439);
}

// One end time for the model run, which starts at 10930, with the print interval line and the end
// line it must give.
struct Interval {
    int32_t tend;
    const char* dprn;
    const char* tend_line;
};

class RkrovIntervals : public RkrovRun, public ::testing::WithParamInterface<Interval> {};

TEST_P(RkrovIntervals, PrintIntervalIsATenthOfTheRunFromOneTo15Minutes) {
    auto rs = model_run();
    rs->TEND = GetParam().tend;
    write_krv("VZ1234.KRV", *rs);
    ASSERT_EQ(rkrov({"VZ1234"}), 0) << console();
    // No comments are saved with the run, so there are no changes to split the integration. The
    // file therefore closes with one .TEND line and a plain .INT, where the golden run needs .CONT
    // and .INTAPND.
    const auto lines = masked_lines("VZ1234.INP");
    // Index 7 is the eighth line of the file, so a line added to the fixed opening part would
    // shift this check.
    EXPECT_EQ(lines.at(7), GetParam().dprn);
    EXPECT_EQ(lines.at(lines.size() - 2), GetParam().tend_line);
    EXPECT_EQ(lines.back(), ".INT");
}

// A tenth of 120 minutes is 12 and is used as it is. For 360 and 1440 minutes the tenths are 36
// and 144, both held down to 15; for 5 minutes and 1 minute they are below 1 and are raised to 1.
INSTANTIATE_TEST_SUITE_P(Table, RkrovIntervals,
                         ::testing::Values(Interval{11130, ".DPRN    12.", ".TEND   120."},
                                           Interval{11530, ".DPRN    15.", ".TEND   360."},
                                           Interval{10935, ".DPRN     1.", ".TEND     5."},
                                           Interval{10931, ".DPRN     1.", ".TEND     1."},
                                           Interval{20930, ".DPRN    15.", ".TEND  1440."}));

// A dual-chamber run: one temperature channel per side, common initial values.
std::unique_ptr<RUNSET> dual_run() {
    // Only the temperature channels get a side number. The others keep side 0 from model_run and
    // serve both sides. The constant 300 and 310 tell the two output files apart in the tests
    // below.
    auto rs = model_run();
    rs->SIDES = 2;
    set_channel(*rs, 2, "Tmodel", 1, {300.0f, 300.0f, 300.0f}, 1);
    set_channel(*rs, 6, "Tmodel", 1, {310.0f, 310.0f, 310.0f}, 2);
    return rs;
}

// A run name without a side letter asks for both sides. Each gets its own file and listing line,
// with A or B added to the name.
TEST_F(RkrovRun, DualRunWithoutSideWritesBothSides) {
    auto rs = dual_run();
    write_krv("VZ1234.KRV", *rs);
    write("LIST.TXT", "VZ1234\r\n");
    ASSERT_EQ(rkrov({"LIST.TXT"}), 0);
    ASSERT_TRUE(exists("VZ1234A.INP"));
    ASSERT_TRUE(exists("VZ1234B.INP"));
    EXPECT_EQ(masked_lines("VZ1234A.INP").at(6), ".LBL1 VZ1234A ");
    EXPECT_TRUE(has(slurp("VZ1234A.INP"), "     0. 300.00\r\n"));
    EXPECT_TRUE(has(slurp("VZ1234B.INP"), "     0. 310.00\r\n"));
    EXPECT_EQ(lines_of("RKROV.OUT"), (std::vector<std::string>{"VZ1234A   VZ1234A.INP", "VZ1234B   VZ1234B.INP"}));
}

// A BASE request on a dual run is passed over without an error: both ordinary side files appear,
// the title has no "Base for: " in front, and PROPENE keeps its full 1.2 instead of 1.2 - 1.0 =
// 0.2.
TEST_F(RkrovRun, DualRunIsNoBaseCase) {
    auto rs = dual_run();
    write_krv("VZ1234.KRV", *rs, ". Species (0):  PROPENE 1.2\r\n");
    write("LIST.TXT", "VZ1234 BASE PROPENE 1.0\r\n");
    ASSERT_EQ(rkrov({"LIST.TXT"}), 0) << console();
    EXPECT_FALSE(exists("VZ1234AS.INP"));
    ASSERT_TRUE(exists("VZ1234A.INP"));
    ASSERT_TRUE(exists("VZ1234B.INP"));
    EXPECT_EQ(masked_lines("VZ1234A.INP").at(0), "VZ1234A  " + padded("Propene - NOx", 40));
    EXPECT_TRUE(has(slurp("VZ1234B.INP"), "\r\nPROPENE   1.200E+00\r\n"));
    EXPECT_EQ(lines_of("RKROV.OUT"), (std::vector<std::string>{"VZ1234A   VZ1234A.INP", "VZ1234B   VZ1234B.INP"}));
}

// The run read for side A is kept and used again when the next list line names side B of the same
// run.
TEST_F(RkrovRun, DualRunSidesOnConsecutiveLinesShareOneRead) {
    auto rs = dual_run();
    write_krv("VZ1234.KRV", *rs);
    write("LIST.TXT", "VZ1234A\r\nVZ1234B\r\n");
    ASSERT_EQ(rkrov({"LIST.TXT"}), 0);
    EXPECT_TRUE(exists("VZ1234A.INP"));
    EXPECT_TRUE(exists("VZ1234B.INP"));
    const std::string c = console();
    // The first and the last READING are at the same position, so the file was not announced a
    // second time.
    EXPECT_EQ(c.find("READING"), c.rfind("READING"));
}

// The letter at the end of the name picks the side and is not part of the file name: VZ1234B is
// read from VZ1234.KRV.
TEST_F(RkrovRun, DualRunAskedForSideBWritesOnlyB) {
    auto rs = dual_run();
    write_krv("VZ1234.KRV", *rs);
    ASSERT_EQ(rkrov({"VZ1234B"}), 0);
    EXPECT_FALSE(exists("VZ1234A.INP"));
    ASSERT_TRUE(exists("VZ1234B.INP"));
    EXPECT_TRUE(has(slurp("VZ1234B.INP"), "     0. 310.00\r\n"));
    EXPECT_TRUE(has(console(), "Processed OK:  VZ1234B"));
}

// The name already fills eight characters, which leaves no place for a side letter. Side A is
// written under the plain name, side B is refused with an error line, and the console counts the
// run as not processed although one file exists. The exit status stays 0.
TEST_F(RkrovRun, DualRunWithFullLengthNameRefusesSideB) {
    auto rs = dual_run();
    write_krv("VZ123456.KRV", *rs);
    ASSERT_EQ(rkrov({"VZ123456"}), 0);
    ASSERT_TRUE(exists("VZ123456.INP"));
    EXPECT_TRUE(has(slurp("VZ123456.INP"), "     0. 300.00\r\n"));
    // The first listing line belongs to the file that was written and the second to the refused
    // side.
    const auto listing = lines_of("RKROV.OUT");
    ASSERT_EQ(listing.size(), 2u);
    EXPECT_EQ(listing[1], "VZ123456: ERROR: No room for side letter B; side B not written.");
    EXPECT_TRUE(has(console(), "NOT processed: VZ123456"));
}

// Three inputs are undefined here: a character set of 0, a K1 of 0, and HCHO, which the comments
// call present although no channel gives it an initial value. O3 is named in the same comment but
// has its value from channel 3, so it raises no complaint.
TEST_F(RkrovRun, UndefinedInputsDropTheFileUnlessErrok) {
    auto rs = model_run();
    rs->CHARSET = 0;
    rs->K1 = 0.0f;
    write_krv("VZ1234.KRV", *rs, ". Present (0):  O3       HCHO\r\n");
    ASSERT_EQ(rkrov({"VZ1234"}), 0);
    EXPECT_FALSE(exists("VZ1234.INP"));
    std::string c = console();
    EXPECT_TRUE(has(c, "VZ1234: Char Set?\n"));
    EXPECT_TRUE(has(c, "VZ1234: K1?\n"));
    EXPECT_TRUE(has(c, "VZ1234: HCHO=?\n"));
    EXPECT_TRUE(has(c, "File = VZ1234.INP NOT created\n"));
    EXPECT_TRUE(has(c, "NOT processed: VZ1234"));
    EXPECT_EQ(lines_of("RKROV.OUT"), (std::vector<std::string>{"VZ1234: Char Set?", "VZ1234: K1?", "VZ1234: HCHO=?"}));

    // With ERROK the same run file gives an input file in which each undefined input is marked by
    // a question mark. The run then counts as processed, and its ordinary listing line comes last.
    ASSERT_EQ(rkrov({"VZ1234", "KEPT.OUT", "ERROK"}), 0);
    ASSERT_TRUE(exists("VZ1234.INP"));
    const std::string inp = slurp("VZ1234.INP");
    EXPECT_TRUE(has(inp, "\r\n? Char Set\r\n"));
    EXPECT_TRUE(has(inp, "\r\nP(1)  ?\r\n"));
    EXPECT_TRUE(has(inp, "\r\nHCHO ?\r\n"));
    c = console();
    EXPECT_TRUE(has(c, "** File has undefined inputs **"));
    EXPECT_TRUE(has(c, "Processed OK:  VZ1234"));
    EXPECT_EQ(lines_of("KEPT.OUT").back(), "VZ1234    VZ1234.INP");
}

// A temperature channel whose values are all missing counts as no temperature. NO2 gets 0.1 from
// channel 5, named NO2-UNC, and 0.2 from channel 6, so it is defined twice. Both are undefined
// inputs that ERROK lets through, unlike two initial values on one channel, which are an error.
TEST_F(RkrovRun, MissingTemperatureAndTwiceDefinedSpeciesAreUndefined) {
    auto rs = model_run();
    rs->DATA(1, 2) = rs->DATA(2, 2) = rs->DATA(3, 2) = krovsubs::MISSING;  // Tmodel holds no value
    set_channel(*rs, 6, "NO2", 1, {0.1f, 0.1f, 0.1f});
    set_c0(*rs, 6, 0.2f);
    write_krv("VZ1234.KRV", *rs);
    ASSERT_EQ(rkrov({"VZ1234", "RKROV.OUT", "ERROK"}), 0);
    const std::string inp = slurp("VZ1234.INP");
    EXPECT_TRUE(has(inp, "\r\n.TEMP ?\r\n"));
    EXPECT_TRUE(has(inp, "\r\nNO2 (DEFINED TWICE) ?\r\n"));
    EXPECT_TRUE(has(console(), "VZ1234: NO2 DEFINED TWICE ?"));
    EXPECT_TRUE(has(console(), "VZ1234: Tmodel?"));
}

// The .VSD file is empty, so its presence alone is enough to replace K1. The #VARYSD line then
// stands inside the .VARYCO block, after the temperature table, and no P(1) line is written, so
// the K1 of 0 is not reported.
TEST_F(RkrovRun, VariedSpectrumFileStandsInForK1) {
    auto rs = model_run();
    rs->K1 = 0.0f;
    write_krv("VZ1234.KRV", *rs);
    write("VZ1234.VSD", "");
    ASSERT_EQ(rkrov({"VZ1234"}), 0) << console();
    const std::string inp = slurp("VZ1234.INP");
    EXPECT_TRUE(has(inp, "   120. 303.00\r\n#VARYSD=VZ1234  \r\n#END\r\n"));
    EXPECT_FALSE(has(inp, "P(1)"));
}

// One way to spoil the model run: an edit made before it is saved, the comment lines saved with
// it, and the message expected without its run name prefix.
struct RunError {
    const char* what;
    std::function<void(RUNSET&)> edit;
    const char* comments;
    const char* message;
};

class RkrovErrors : public RkrovRun, public ::testing::WithParamInterface<RunError> {};

// A run with an error gets one listing line and no input file, but the program still ends with
// status 0. The listing puts "ERROR: " before the message and the console does not.
TEST_P(RkrovErrors, ErrorLeavesNoFileAndIsListed) {
    auto rs = model_run();
    GetParam().edit(*rs);
    write_krv("VZ1234.KRV", *rs, GetParam().comments);
    write("LIST.TXT", "VZ1234\r\n");
    ASSERT_EQ(rkrov({"LIST.TXT"}), 0);
    EXPECT_FALSE(exists("VZ1234.INP"));
    EXPECT_EQ(lines_of("RKROV.OUT"), (std::vector<std::string>{std::string("VZ1234: ERROR: ") + GetParam().message}));
    EXPECT_TRUE(has(console(), std::string("VZ1234: ") + GetParam().message + "\n")) << console();
    EXPECT_TRUE(has(console(), "NOT processed: VZ1234"));
}

// An end equal to the start is refused like an earlier one, since the run would last 0 minutes. Of
// two changes out of time order the later line is the one reported, and each bad model input is
// echoed as it was written after the colon.
INSTANTIATE_TEST_SUITE_P(
    Table, RkrovErrors,
    ::testing::Values(
        RunError{"no end", [](RUNSET& rs) { rs.TEND = 0; }, "", "TEND?"},
        RunError{"end before start", [](RUNSET& rs) { rs.TEND = 10900; }, "", "TEND?"},
        RunError{"end at start", [](RUNSET& rs) { rs.TEND = 10930; }, "", "TEND?"},
        RunError{"no start", [](RUNSET& rs) { rs.TZERO = 0; }, "", "TZERO?"},
        RunError{"no channels", [](RUNSET& rs) { rs.NCHAN = 0; }, "", "No data."},
        RunError{"two temperatures", [](RUNSET& rs) { set_channel(rs, 6, "Tmodel", 1, {1, 2, 3}); }, "",
                 "More than 1 Tmodel channel."},
        RunError{"two spectra", [](RUNSET& rs) { set_channel(rs, 6, "Sdist", 2, {1, 2, 3}); }, "",
                 "More than 1 Sdist channel."},
        RunError{"two initial values", [](RUNSET& rs) { set_c0(rs, 3, 0.1f); }, "", "Duplicate C0: O3"},
        RunError{"spectra on different wavelengths",
                 [](RUNSET& rs) {
                     // Channel 1 stays on time set 2, which holds the wavelengths, while channel 6
                     // is put on time set 1, which holds clock times. Two spectra can be combined
                     // only on common wavelengths, so this is an error.
                     rs.NAME(1) = "Sd-A";
                     rs.PRIORY(1) = 1;
                     set_channel(rs, 6, "Sd-B", 1, {1, 2, 3});
                     rs.PRIORY(6) = 1;
                 },
                 "", "Wavelengths for \"Sd-\" channels different"},
        RunError{"changes out of order", [](RUNSET&) {},
                 ". Model_Input: 11100 NO2 0.1\r\n. Model_Input: 11000 NO2 0.2\r\n", "Bad Model_input:  11000 NO2 0.2"},
        RunError{"change without time", [](RUNSET&) {}, ". Model_Input: soon NO2 0.1\r\n",
                 "Bad Model_input:  soon NO2 0.1"},
        RunError{"change without text", [](RUNSET&) {}, ". Model_Input: 11000\r\n", "Bad Model_input:  11000"},
        RunError{"bad dilution", [](RUNSET&) {}, ". Model_Input: Dilution= fast\r\n",
                 "Bad Model_input:  Dilution= fast"}),
    WhatName());

// Several channels whose names begin with "Sd-" are averaged point by point, while two channels
// named Sdist are an error.
TEST_F(RkrovRun, SpectrumFromSdChannelsIsTheirMean) {
    auto rs = model_run();
    rs->NAME(1) = "Sd-A";
    rs->PRIORY(1) = 1;
    // The means are (1.0 + 3.0) / 2 = 2.0 at 0.3000 and (2.5 + 3.5) / 2 = 3.0 at 0.4000. The
    // middle wavelength is missing in both channels and gets no line.
    set_channel(*rs, 6, "Sd-B", 2, {3.0f, krovsubs::MISSING, 3.5f});
    rs->PRIORY(6) = 1;
    rs->NPT(2) = 3;
    rs->DATA(2, 1) = krovsubs::MISSING;
    write_krv("VZ1234.KRV", *rs);
    ASSERT_EQ(rkrov({"VZ1234"}), 0) << console();
    const std::string inp = slurp("VZ1234.INP");
    EXPECT_TRUE(has(inp, "! Chan used: Sd-A    \r\n! Chan used: Sd-B    \r\n#SDADJ\r\n 0.3000  2.000E+00\r\n"
                         " 0.4000  3.000E+00\r\n#END\r\n"))
        << inp;
}

// The level on the list line is subtracted from the initial value: 1.2 - 1.0 leaves 0.2, and the
// listing gives the remainder as 0.2 / 1.2 = 16.7%. The file name gets an S so that it does not
// replace the ordinary input file of the run.
TEST_F(RkrovRun, BaseCaseRemovesTheTestCompoundLevel) {
    auto rs = model_run();
    write_krv("VZ1234.KRV", *rs, ". Species (0):  PROPENE 1.2\r\n");
    write("LIST.TXT", "VZ1234 BASE PROPENE 1.0\r\n");
    ASSERT_EQ(rkrov({"LIST.TXT"}), 0) << console();
    const auto lines = masked_lines("VZ1234S.INP");
    EXPECT_EQ(lines.at(0), "VZ1234   Base for: " + padded("Propene - NOx", 40));
    const std::string inp = slurp("VZ1234S.INP");
    EXPECT_TRUE(has(inp, "\r\nPROPENE   2.000E-01\r\n! Initial PROPENE  TestHC =   1.200E+00\r\n.\r\n")) << inp;
    EXPECT_EQ(lines_of("RKROV.OUT"), (std::vector<std::string>{"VZ1234    VZ1234S.INP   PROPENE    16.7% *"}));
    // A test compound without an initial value: no percentage to give.
    write("LIST.TXT", "VZ1234 BASE HCHO 0.1\r\n");
    ASSERT_EQ(rkrov({"LIST.TXT"}), 0) << console();
    EXPECT_EQ(lines_of("RKROV.OUT"), (std::vector<std::string>{"VZ1234    VZ1234S.INP   HCHO           % ?"}));
}

// The first line stops after BASE and the second gives a level that is no number. Each is reported
// by itself, so a bad line does not end the list.
TEST_F(RkrovRun, BaseCaseFieldsAreChecked) {
    auto rs = model_run();
    write_krv("VZ1234.KRV", *rs);
    write("LIST.TXT", "VZ1234 BASE\r\nVZ1234 BASE PROPENE lots\r\n");
    ASSERT_EQ(rkrov({"LIST.TXT"}), 0);
    EXPECT_EQ(lines_of("RKROV.OUT"), (std::vector<std::string>{"VZ1234: ERROR: Reactant name not given",
                                                               "VZ1234: ERROR: Bad reactant level"}));
    EXPECT_FALSE(exists("VZ1234S.INP"));
}

// The comment and the heading leave no trace in the listing, while the empty line is kept as an
// empty line. A name with "*" needs no run file, but without an end time it ends in the TEND
// error. VZ5555 has no file, which is noted without stopping the program.
TEST_F(RkrovRun, ListFileLinesOfEveryKind) {
    auto rs = model_run();
    write_krv("VZ1234.KRV", *rs);
    write("LIST.TXT",
          "! my runs\r\n"
          "RunID  notes\r\n"
          "VZ1234 first\r\n"
          "\r\n"
          "*VZ9999 no data\r\n"
          "VZ1234 again\r\n"
          "VZ5555\r\n");
    ASSERT_EQ(rkrov({"LIST.TXT", "RUNS.LIS"}), 0) << console();
    EXPECT_EQ(lines_of("RUNS.LIS"),
              (std::vector<std::string>{"VZ1234    VZ1234.INP", "", "*VZ9999: ERROR: TEND?", "VZ1234    VZ1234.INP",
                                        "VZ5555  , No file."}));
    const std::string c = console();
    // The "*" line leaves no run to reuse: the next VZ1234 is read again.
    EXPECT_NE(c.find("READING"), c.rfind("READING"));
    // The note behind the run name is repeated on the console but left out of the listing.
    EXPECT_TRUE(has(c, "Processed OK:  VZ1234 first\n"));
    EXPECT_TRUE(has(c, "NOT processed: *VZ9999 no data\n"));
    EXPECT_TRUE(has(c, "File = VZ5555.KRV does not exist.\n"));
    EXPECT_TRUE(has(c, "File = RUNS.LIS created.\n"));
}

// "/A" after the listing name adds to a file that exists and keeps its earlier lines. If there is
// none, the file is created, and the console message tells the two cases apart.
TEST_F(RkrovRun, ListingIsAppendedToWhenAsked) {
    auto rs = model_run();
    write_krv("VZ1234.KRV", *rs);
    write("OUT.LIS", "earlier\r\n");
    ASSERT_EQ(rkrov({"VZ1234", "OUT.LIS/A"}), 0);
    EXPECT_EQ(lines_of("OUT.LIS"), (std::vector<std::string>{"earlier", "VZ1234    VZ1234.INP"}));
    EXPECT_TRUE(has(console(), "Appended to file = OUT.LIS\n"));
    ASSERT_EQ(rkrov({"VZ1234", "NEW.LIS/A"}), 0);
    EXPECT_TRUE(has(console(), "File = NEW.LIS created.\n"));
}

// A missing run file named on the command line ends the program with status 2, whereas in a list
// file it is only noted and the status stays 0.
TEST_F(RkrovRun, MissingSingleRunAborts) {
    EXPECT_EQ(rkrov({"VZ7777"}), 2);
    EXPECT_TRUE(has(console(), "File = VZ7777 does not exist.\n"));
    EXPECT_TRUE(has(console(), "Aborted."));
}

// No line names a run, so no listing is reported as created.
TEST_F(RkrovRun, ListOfCommentsOnlyEndsQuietly) {
    write("LIST.TXT", "! nothing\r\n\r\n");
    EXPECT_EQ(rkrov({"LIST.TXT"}), 0);
    EXPECT_FALSE(has(console(), "created."));
}

TEST_F(RkrovRun, KeyboardRunsUntilAnEmptyAnswer) {
    auto rs = model_run();
    write_krv("VZ1234.KRV", *rs);
    // The first line answers the prompt with a run and the empty second line ends the questions.
    // Without it the input would simply run out.
    write("KEYS.TXT", "VZ1234\n\n");
    EXPECT_EQ(rkrov({}, "KEYS.TXT"), 0);
    EXPECT_TRUE(exists("VZ1234.INP"));
    EXPECT_TRUE(has(console(), "RunID = "));
    EXPECT_TRUE(exists("RKROV.OUT"));
}

// The KRV and INP entries go in front of the file names as they stand, which is why both end in a
// slash. The listing itself stays in the current directory and shows the input file with its
// prefix.
TEST_F(RkrovRun, DirectoriesOfTheConfiguration) {
    auto rs = model_run();
    std::filesystem::create_directory("K");
    std::filesystem::create_directory("INP");
    write_krv("K/VZ1234.KRV", *rs);
    write("MODELING.PRM", "KRV=K/\r\nINP=INP/\r\n");
    ASSERT_EQ(rkrov({"VZ1234"}), 0) << console();
    EXPECT_TRUE(exists("INP/VZ1234.INP"));
    EXPECT_EQ(lines_of("RKROV.OUT"), (std::vector<std::string>{"VZ1234    INP/VZ1234.INP"}));
}

TEST_F(RkrovRun, DamagedRunFileEndsWithStatus2) {
    // One record with a body of 150 zero bytes between a leading FC and a closing FE. The body
    // starts at index 1, so body offset 134 is index 1 + 134. Setting that byte announces a
    // channel for which no record follows, and the reader fails at channel 1.
    write("VZ1234.KRV", std::string(1, '\xFC') + std::string(150, '\0') + "\xFE");
    auto bytes = slurp("VZ1234.KRV");
    // Header of one channel, then nothing.
    bytes[1 + 134] = 1;
    write("VZ1234.KRV", bytes);
    // Damage in the file itself stops the program with status 2, while a readable run with bad
    // contents is listed and leaves the status at 0.
    EXPECT_EQ(rkrov({"VZ1234"}), 2);
    EXPECT_TRUE(has(console(), "ERROR READING CHAN INFO       1"));
    EXPECT_TRUE(has(slurp("errors.txt"), "KROVPRO ABORTED"));
}

}  // namespace
}  // namespace rundata_test
