// The TINY build run as a program in a fresh directory: exit statuses,
// configuration keys, the status file and the listing.
#include "driver_fixture.h"
#include "tests/e2e/e2e_fixture.h"

namespace {

using drivertest::DriverTest;
using drivertest::file_lines;
using drivertest::slurp;

// Each test writes its input, parameter and model files into the scratch directory, runs the
// program through tiny and judges it by the exit status and by what it leaves on disk: the
// captured console and error text, STATUS.TMP, the listing and the calculation counter. A test
// that needs the model has to put it there first, because the directory starts without one. Exit
// status 0 does not mean a good calculation, so the tests read the status file as well.
class ProgramTest : public DriverTest {
protected:
    static int tiny(const std::vector<std::string>& words) { return e2e::run_tiny(words); }
    void model_here() { write_file("TINY.MOD", tiny_model()); }
    // The lines passed in must end with a newline, or .TEND would run on into the last species
    // line.
    static std::string calc(const std::string& lines) { return lines + ".TEND 20\n.DPR 10\n.INT\n"; }
};

// The steps build on each other: each run gets past the previous obstacle and meets the next, and
// RUN5.INT must not exist before the second one.
TEST_F(ProgramTest, ExitStatusTable) {
    EXPECT_EQ(tiny({}), 1);
    EXPECT_NE(slurp("console.txt").find("Use: TINY intfilename [prmfilename]"), std::string::npos);
    EXPECT_EQ(tiny({"RUN5"}), 1);
    EXPECT_NE(slurp("console.txt").find("File = RUN5.INT does not exist."), std::string::npos);
    write_file("RUN5.INT", "PLAIN RUN\n.\n" + calc("NO2 0.1\n"));
    EXPECT_EQ(tiny({"RUN5", "NOPE"}), 2);
    EXPECT_NE(slurp("console.txt").find("File = NOPE.PRM does not exist."), std::string::npos);
    // No model file here and MOD= not given.
    EXPECT_EQ(tiny({"RUN5"}), 0);
    // A missing model still exits with 0, so only the error text and the absent status file show
    // the failure.
    EXPECT_NE(slurp("errors.txt").find("MODL: ERROR IN OPENING MODEL FILE."), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists("STATUS.TMP"));
    // The options lack their closing "." line. There is still no model file, yet the status is now
    // 2 instead of 0.
    write_file("RUN5.INT", "PLAIN RUN\nEPS 1E-5\n");
    EXPECT_EQ(tiny({"RUN5"}), 2);
    EXPECT_FALSE(std::filesystem::exists("STATUS.TMP"));
}

TEST_F(ProgramTest, PlainRunWithTrailingEndLeavesIntOk) {
    model_here();
    write_file("RUN5.INT", "PLAIN RUN\nSAVE\n.\n" + calc("NO2 0.1\nNO 0.05\n") + ".END\n");
    EXPECT_EQ(tiny({"RUN5"}), 0) << slurp("errors.txt");
    EXPECT_EQ(file_lines("STATUS.TMP"), std::vector<std::string>{"INT OK"});
    // Made empty when it was missing.
    ASSERT_TRUE(std::filesystem::exists("MODELING.PRM"));
    EXPECT_EQ(std::filesystem::file_size("MODELING.PRM"), 0u);
    // No CALC.PRM existed beforehand, so the first stored calculation gets number 1.
    EXPECT_EQ(file_lines("CALC.PRM"), std::vector<std::string>{"    1"});
    EXPECT_TRUE(std::filesystem::exists("RUN5.OUT"));
    EXPECT_NE(slurp("RUN5.OUT").find(" INT RUN5     :   1 CALCS."), std::string::npos);
}

TEST_F(ProgramTest, NamedParameterFileWinsAndMovesTheCounter) {
    std::filesystem::create_directories("models");
    std::filesystem::create_directories("calcs");
    write_file("models/TINY.MOD", tiny_model());
    // Neither path exists, so a run that took its keys from this default file would find no model.
    write_file("MODELING.PRM", "MOD=nowhere/\r\nCAL=nowhere/\r\n");
    write_file("TMP.PRM", "MOD=models/\r\nCAL=calcs/\r\n");
    write_file("RUN5.INT", "PLAIN RUN\nSAVE\n.\n" + calc("NO2 0.1\n"));
    EXPECT_EQ(tiny({"RUN5", "TMP"}), 0) << slurp("errors.txt");
    EXPECT_EQ(file_lines("STATUS.TMP"), std::vector<std::string>{"INT OK"});
    EXPECT_EQ(file_lines("calcs/CALC.PRM"), std::vector<std::string>{"    1"});
    EXPECT_NE(slurp("RUN5.OUT").find("PARAMETERS READ FROM TMP.PRM."), std::string::npos);
}

TEST_F(ProgramTest, StatusFileForErrorsAndMaxima) {
    model_here();
    // The parameter file may be empty but must exist: it is the second word, ahead of MAX, and a
    // missing one ends with status 2.
    write_file("TMP.PRM", "");
    write_file("RUN5.INT", "PLAIN RUN\n.\n" + calc("NO2 0.1\nNO 0.05\nO3 0.02\n"));
    EXPECT_EQ(tiny({"RUN5", "TMP", "MAX", "O3"}), 0) << slurp("errors.txt");
    const auto st = file_lines("STATUS.TMP");
    ASSERT_EQ(st.size(), 2u);
    EXPECT_EQ(st[0], "INT OK  1");
    // Only the name field, padded to 20 characters, is compared; the figures after it are left
    // open.
    EXPECT_EQ(st[1].substr(0, 20), "MAX O3              ");
    // A quiet maximum run deletes its listing and keeps the counter untouched.
    EXPECT_FALSE(std::filesystem::exists("RUN5.OUT"));

    // An unknown species name is an input error, which shows in the status file while the exit
    // status stays 0.
    write_file("RUN5.INT", "PLAIN RUN\n.\n" + calc("NO2 0.1\nBOGUS 1\n"));
    EXPECT_EQ(tiny({"RUN5"}), 0);
    EXPECT_EQ(file_lines("STATUS.TMP"), std::vector<std::string>{"INT INPUT ERROR"});
    EXPECT_TRUE(std::filesystem::exists("RUN5.OUT"));
}

TEST_F(ProgramTest, ModelBeyondTheLimitsIsStatus2) {
    std::string m = tiny_model();
    // Both strings are 18 characters, three fields of six, so the columns after them do not shift.
    // The first count becomes 141, one above the limit of 140.
    m.replace(m.find("    10     4     2"), 18, "   141     4     2");
    write_file("TINY.MOD", m);
    write_file("RUN5.INT", "PLAIN RUN\n.\n" + calc("NO2 0.1\n"));
    EXPECT_EQ(tiny({"RUN5"}), 2);
    EXPECT_NE(slurp("RUN5.OUT").find(" TOTAL SPECIES:   141   140"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists("STATUS.TMP"));
}

}  // namespace
