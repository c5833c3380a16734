// VASKEL run as a program: mixtures lumped by assignments into the model
// input, the status line, and the emission commands it refuses.
#include <string>
#include <vector>

#include "tests/lumping/lumping_support.h"

namespace {

// The path is joined from adjacent string literals, so BOX_FIXTURES must be defined as a quoted
// literal.
std::string fixture(const std::string& name) {
    return test_support::read_file(std::string(BOX_FIXTURES "/vaskel/") + name);
}

// Runs the VASKEL executable through the shared program fixture, with ASSIGN.LCC written before
// each test. A test still has to name that file, in MODELING.PRM or as the third word, before it
// is used.
class Vaskel : public lumping_test::FendrilRun {
protected:
    Vaskel() { program = BOX_BIN "/VASKEL"; }
    void SetUp() override { write("ASSIGN.LCC", fixture("assign.lcc")); }
    int vaskel(const std::vector<std::string>& words) { return fendril(words); }
};

// Chains of substitutions in both orders, assignments with coefficients to
// several model species, a model species named only in an assignment (a
// comment line), unrecognised species summed, the #FAC factor and a prefix.
TEST_F(Vaskel, LumpsMixturesByAssignments) {
    write("MODELING.PRM", "LCC=ASSIGN\nMPR=QURN\n");
    write("RUN.INP", fixture("assign.inp"));
    // On failure both the error file and the console are printed, since a wrong exit status alone
    // says little about a separate process.
    ASSERT_EQ(vaskel({"RUN.INP", "RUN.INT"}), 0) << read("errors.txt") << console();
    EXPECT_EQ(read("RUN.INT"), fixture("assign.int"));
    // No lumped groups: the bare model-program prefix.
    EXPECT_EQ(status_line(), "QURN");
}

TEST_F(Vaskel, ControlFileFromTheThirdWordAndTheDefaultModelAsStatus) {
    write("RUN.INP", "MODEL=QURNX\n.LUMP\nPENTANE 2\n.\n");
    // No MODELING.PRM is written here, so the control file name can come just from the third word,
    // which is given without its extension.
    ASSERT_EQ(vaskel({"RUN.INP", "RUN.INT", "ASSIGN"}), 0) << console();
    // The input sets no temperature, so the heading shows 300.00. Output lines end in CR LF
    // although the input was written with LF.
    EXPECT_EQ(read("RUN.INT"), "! Lumping T =   300.00\r\nALK2      2.0000E+00\r\n");
    EXPECT_EQ(status_line(), "QURNX");
}

TEST_F(Vaskel, MissingControlFileNameNamesItsType) {
    // ASSIGN.LCC exists but nothing names it, so the stop is about the missing name and not about
    // a missing file.
    write("RUN.INP", ".LUMP\nPENTANE 2\n.\n");
    EXPECT_EQ(vaskel({"RUN.INP", "RUN.INT"}), 2);
    EXPECT_NE(console().find("LCC FILE MUST BE SPECIFIED TO PROCESS .LUMP."), std::string::npos);
    EXPECT_FALSE(exists("RUN.INT"));
    EXPECT_FALSE(exists("STATUS.TMP"));
}

TEST_F(Vaskel, EmissionsAreRefusedKeepingTheOutput) {
    write("MODELING.PRM", "LCC=ASSIGN\n");
    // An empty file is enough to pass the existence check that stops the next test, so the run
    // gets as far as the refusal.
    write("SAROAD.PRM", "");
    write("RUN.INP", "FIRST LINE\n.EMIT\n43202 1.0\n.\n");
    EXPECT_EQ(vaskel({"RUN.INP", "RUN.INT"}), 2);
    EXPECT_NE(console().find("Emissions lumping not supported."), std::string::npos);
    // The copied line and the heading written before the refusal stay in RUN.INT, whereas an error
    // end leaves no such file.
    EXPECT_EQ(read("RUN.INT"), "FIRST LINE\r\n! Lumping T =   300.00\r\n");
    EXPECT_FALSE(exists("STATUS.TMP"));
}

TEST_F(Vaskel, EmissionsWithoutSaroadFileAreAnErrorEnd) {
    write("MODELING.PRM", "LCC=ASSIGN\n");
    write("RUN.INP", ".EMIT\n43202 1.0\n.\n");
    EXPECT_EQ(vaskel({"RUN.INP", "RUN.INT"}), 2);
    EXPECT_NE(console().find("SAROAD File = SAROAD.PRM does not exist."), std::string::npos);
    EXPECT_FALSE(exists("RUN.INT"));
}

TEST_F(Vaskel, SpectralCommandsAreThoseOfTheLumpingProgram) {
    write("MODELING.PRM", "DFLMOD=QURN\n");
    // Without a .LUMP command no control file is asked for. The values 1 and 4 are written divided
    // by 4, as 0.25 and 1.
    write("RUN.INP", "#SDADJ\n0.30 1\n0.35 4\n#END\n.DSD-RUN\n");
    ASSERT_EQ(vaskel({"RUN.INP", "RUN.INT"}), 0) << console();
    EXPECT_EQ(read("RUN.INT"),
              ".SD-\r\nMeasured spectrum of the run (#SDADJ)\r\n  0.3000  2.500E-01\r\n  0.3500  1.000E+00\r\n#END\r\n");
}

TEST_F(Vaskel, TooManyUnrecognisedSpeciesIsAnErrorEnd) {
    write("MODELING.PRM", "LCC=ASSIGN\n");
    std::string mixture = "BEFORE\n.LUMP\n";
    // 101 different names, so none can be added to an entry already present.
    for (int k = 1; k <= 101; ++k) mixture += "U" + std::to_string(k) + " 1\n";
    write("RUN.INP", mixture + ".\nAFTER\n");
    EXPECT_EQ(vaskel({"RUN.INP", "RUN.INT"}), 2);
    EXPECT_NE(console().find("Too many unrecognized species.  Bad input file or MAXUNK too small."),
              std::string::npos);
    // The line BEFORE had been passed when the stop came, yet no output file remains.
    EXPECT_FALSE(exists("RUN.INT"));
    EXPECT_FALSE(exists("STATUS.TMP"));
}

}  // namespace
