// Emission profiles: the SAROAD assignment file, the .EMIT block input and
// the emissions lumping with its reports.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "FENDRIL/emissions.h"
#include "tests/lumping/lumping_support.h"

namespace {

using lumping_test::crlf;
using lumping_test::fixture;

// An assignment line: type digit, SAROAD number, carbon number, molecular weight, name.
std::string assignment(const char* type, int number, int nc, double mw, const std::string& name) {
    // Fixed columns: the carbon number ends in column 41, the molecular weight in column 49, and
    // the name begins in column 60. A blank type means that the line counts for any type. The
    // longest line made here is 67 characters.
    char buf[96];
    std::snprintf(buf, sizeof buf, "%1s%5d%32s%3d%8.2f%10s%-8s", type, number, "", nc, mw, "", name.c_str());
    return buf;
}

// These tests run the whole program on files in the working directory, unlike the classes further
// down, which call the readers themselves.
class Emissions : public lumping_test::FendrilRun {};

TEST_F(Emissions, AProfileGivesItsSpeciesGroupsAndCarbonReports) {
    write("SAROAD.PRM", fixture("emit_saroad.prm"));
    write("DS.PRM", fixture("emit.prm"));
    write("CTL.LPC", fixture("emit.lpc"));
    write("RUN.INP", fixture("emit.inp"));
    // LPC=CTL selects CTL.LPC; the extension is added by the program.
    write("MODELING.PRM", "DFLMOD=QURN\nLPC=CTL\nMPR=QURN\n");
    ASSERT_EQ(fendril({"RUN.INP", "RUN.INT"}), 0) << console();
    // The whole output is compared, with its lines ending in CR LF, so any change of format or
    // rounding shows up here.
    EXPECT_EQ(read("RUN.INT"), crlf(test_support::text_lines(fixture("emit.int"))));
    EXPECT_EQ(status_line(), "QURN");  // any .EMIT: the default model
    EXPECT_NE(console().find("WARNING!  Normalization error =     2.09% for total assigned mass."), std::string::npos);
    EXPECT_NE(console().find("Warning:  Unrecognized model species = \"METHANE\" is being output."), std::string::npos);
}

TEST_F(Emissions, PrefixRangeModeReferenceRateConstantsAndProducts) {
    // The mixture reads the control file for mixtures: the one-a-line data set gives product species.
    write("SAROAD.PRM", fixture("emit_saroad.prm"));
    write("NAM.PRM", fixture("emit2.prm"));
    write("CTL.LPC", fixture("emit2.lpc"));
    write("RUN.INP", fixture("emit2.inp"));
    write("MODELING.PRM", "DFLMOD=QURN\nLPC=CTL\n");
    // A second full run with other inputs, compared like the first; here MODELING.PRM has no MPR
    // line.
    ASSERT_EQ(fendril({"RUN.INP", "RUN.INT"}), 0) << console();
    EXPECT_EQ(read("RUN.INT"), crlf(test_support::text_lines(fixture("emit2.int"))));
}

TEST_F(Emissions, ABadLineInsideTheBlockIsAnErrorEnd) {
    write("SAROAD.PRM", fixture("emit_saroad.prm"));
    write("DS.PRM", fixture("emit.prm"));
    write("CTL.LPC", fixture("emit.lpc"));
    write("MODELING.PRM", "DFLMOD=QURN\nLPC=CTL\n");
    // A status file left by an earlier run. It must be gone after the error end, or a later step
    // could take it for the result of this run.
    write("STATUS.TMP", "OLD\r\n");
    // The bad line has no blank after the equals sign; the Profile tests below write "FAC= 2".
    // Valid lines stand before and after it, and still no output file is left.
    write("RUN.INP", "TITLE\n.EMIT\n43202 20\nFAC=0.5\n43212 30\n.\nAFTER\n");
    EXPECT_EQ(fendril({"RUN.INP", "RUN.INT"}), 2);
    EXPECT_NE(console().find("Error in reading emissions data.\nBad line: \"FAC=0.5\""), std::string::npos) << console();
    EXPECT_FALSE(exists("RUN.INT"));
    EXPECT_FALSE(exists("STATUS.TMP"));
}

TEST_F(Emissions, SaroadFileProblemsAreErrorEnds) {
    write("DS.PRM", fixture("emit.prm"));
    write("CTL.LPC", fixture("emit.lpc"));
    write("RUN.INP", ".EMIT\n43202 20\n.\n");
    // SARPRM names another assignment file in place of SAROAD.PRM. It does not exist at first, and
    // then exists without the "." line that ends the header.
    write("MODELING.PRM", "DFLMOD=QURN\nLPC=CTL\nSARPRM=MINE.PRM\n");
    EXPECT_EQ(fendril({"RUN.INP", "RUN.INT"}), 2);
    EXPECT_NE(console().find("SAROAD File = MINE.PRM does not exist."), std::string::npos) << console();
    write("MINE.PRM", "no header end\n" + assignment(" ", 43202, 2, 30.07, "ETHANE") + "\n");
    EXPECT_EQ(fendril({"RUN.INP", "RUN.INT"}), 2);
    EXPECT_NE(console().find("has no \".\" line to end its header."), std::string::npos) << console();
    EXPECT_FALSE(exists("RUN.INT"));
}

// The SAROAD reader and the profile reader in-process.
class SaroadFile : public lumping_test::InProcess {
protected:
    // A reference to the engine's own tables, so after each load() it shows the latest reading
    // without being fetched again.
    lumping::SaroadTables& sar = engine.state().saroad;

    // True when LDSAR reported no error. The type is the assignment type asked for, four
    // characters wide and blank by default.
    bool load(const std::string& text, const char* type = "    ") {
        write("SAROAD.PRM", text);
        platform::TextFile file;
        file.open("SAROAD.PRM", platform::FileStatus::existing, platform::FileAccess::read_only);
        bool ierr = false;
        platform::FixedString<4> t = type;
        engine.LDSAR(*prog, file, t, ierr);
        return !ierr;
    }
    int entry(int number) const {
        // The tables count from 1, which leaves 0 free to mean that the number has no entry. A
        // result of 0 must not be used as an index.
        for (int k = 1; k <= sar.NSAR; ++k)
            if (sar.SARNUM(k) == number) return k;
        return 0;
    }
};

TEST_F(SaroadFile, TypeLinesSelectWhichAssignmentsCount) {
    // Lines up to "." are header. The first matching type line makes 3 the wanted type, so lines
    // marked 3, 0 or blank count and the one marked 2 is skipped. 43202 is of type 3 but has no
    // carbon number and no name, and gets no entry; two remain.
    const std::string text = "header line\n.\n! a comment\n3       ARB  \n4       ARB  second match: ignored\n" +
                             assignment(" ", 45209, 7, 92.14, "TOLUENE") + "\n" +
                             assignment("3", 45209, 7, 92.14, "ARO1") + "\n" +
                             assignment("2", 45210, 8, 106.17, "SKIPPED") + "\n" +
                             assignment("0", 43201, 1, 16.04, "METHANE") + "\n" +
                             assignment("3", 43202, 0, 30.07, "") + "\n";
    ASSERT_TRUE(load(text)) << console();
    ASSERT_EQ(sar.NSAR, 2);
    const int k = entry(45209);
    EXPECT_EQ(sar.NDET, 2);
    EXPECT_EQ(sar.DETNAM(sar.SARFST(k)), "ARO1");  // the type-3 line replaced the general one
    EXPECT_EQ(sar.SARNC(k), 7);
    EXPECT_EQ(entry(45210), 0);
    EXPECT_EQ(sar.DETNAM(sar.SARFST(entry(43201))), "METHANE");
    // Another requested type selects nothing: only lines of type 0 or blank count.
    ASSERT_TRUE(load(text, "CMU "));
    EXPECT_EQ(sar.DETNAM(sar.SARFST(entry(45209))), "TOLUENE");
}

TEST_F(SaroadFile, InertSplitsAndMixtures) {
    // "+3" announces three shares on a line of their own, and "+2" with carbon number and weight 0
    // announces two members, one per line.
    const std::string text = ".\n" + assignment(" ", 43100, 1, 16.04, "INERT") + "\n" +
                             assignment(" ", 43101, 4, 58.12, "INERT") + "\n" +
                             assignment(" ", 43300, 6, 86.18, "+3") + "\n" +
                             lumping_test::columns({{7, " 0.5000"}, {15, "HEX1"}, {23, "   0.2500"}, {33, "HEX2"},
                                                    {41, "   0.2500"}, {51, "HEX3"}}) +
                             "\n" +
                             assignment(" ", 43400, 0, 0, "+2") + "\n" +
                             "        MEMBER1  0.10000E-01   4   58.12\n" + "        INERT    0.50000E-02   1   14.00\n" +
                             assignment("5", 43500, 2, 30.0, "+2") + "\n" + "        SKIPPED1 0.1E-01   2   30.0\n" +
                             "        SKIPPED2 0.1E-01   2   30.0\n" + assignment(" ", 43600, 2, 30.07, "ETHANE") + "\n";
    ASSERT_TRUE(load(text)) << console();
    ASSERT_EQ(sar.NSAR, 5);
    // With one carbon, INERT can stand for the entry directly as a detailed species.
    EXPECT_EQ(sar.DETNAM(sar.SARFST(entry(43100))), "INERT");
    const int inert = entry(43101);
    // A negative SARFST points into the mixture tables, where its absolute value is the index.
    // With four carbons the entry is turned into one-carbon units: 58.12 / 4 = 14.53 g each, and 4
    // / 58.12 = 0.06882 moles per gram.
    ASSERT_LT(sar.SARFST(inert), 0);
    const int j = -sar.SARFST(inert);
    EXPECT_EQ(sar.MIXNAM(j), "INERT");
    EXPECT_EQ(sar.MIXNC(j), 1);
    EXPECT_NEAR(sar.MIXMW(j), 14.53, 1e-4);
    EXPECT_NEAR(sar.MIXMOL(j), 0.06882, 1e-5);
    const int split = entry(43300);
    // First and last are both included, so a difference of 2 means three species.
    EXPECT_EQ(sar.SARLST(split) - sar.SARFST(split), 2);
    EXPECT_EQ(sar.DETNAM(sar.SARLST(split)), "HEX3");
    EXPECT_FLOAT_EQ(sar.DETFRC(sar.SARFST(split)), 0.5F);
    const int mix = entry(43400);
    EXPECT_EQ(sar.MIXNAM(-sar.SARFST(mix)), "MEMBER1");
    // For a mixture just SARFST carries the minus sign; SARLST is used as it is.
    EXPECT_EQ(sar.MIXNC(sar.SARLST(mix)), 1);
    EXPECT_FLOAT_EQ(sar.MIXMOL(-sar.SARFST(mix)), 0.01F);
    EXPECT_EQ(entry(43500), 0);  // a line of another type still takes its member lines with it
    EXPECT_EQ(sar.DETNAM(sar.SARFST(entry(43600))), "ETHANE");
}

TEST_F(SaroadFile, ReadErrorsAndUnusableInertEntries) {
    // The third line has no number where one must stand. The message names the two numbers read
    // before it, which helps to find the place in a long file.
    EXPECT_FALSE(load(".\n" + assignment(" ", 43100, 1, 16.04, "ALKA") + "\n" + assignment(" ", 43101, 1, 16.04, "B") +
                      "\nX3101                                 1   16.04          C\n"));
    EXPECT_NE(console().find("Error reading SAROAD assignment data.  NSP=   2\nCurrent SAROAD no. =     43101\n"
                             "Last SAROAD no. =     43100"),
              std::string::npos)
        << console();
    // Five shares are announced and the file ends after one.
    EXPECT_FALSE(load(".\n" + assignment(" ", 43300, 6, 86.18, "+5") + "\n       0.5000 HEX1\n"));
    // An INERT entry without a molecular weight or a carbon number cannot be turned into
    // one-carbon units. It is left out with a message, and the file still counts as read.
    EXPECT_TRUE(load(".\n" + assignment(" ", 43101, 4, 0, "INERT") + "\n" + assignment(" ", 43102, 0, 16, "INERT") +
                     "\n"));
    EXPECT_EQ(sar.NSAR, 0);
    EXPECT_NE(console().find("INERT entry for SAROAD no. 43102 needs a carbon number and a molecular weight;"),
              std::string::npos)
        << console();
}

// Runs the block reader on a small table: methane, ethane, and 43203, an entry whose molecular
// weight is 0.
class Profile : public SaroadFile {
protected:
    lumping::EmissionProfile& p = prog->profile;

    Profile() {
        // A test may call load() again, which replaces these three entries.
        load(".\n" + assignment(" ", 43201, 1, 16.04, "METHANE") + "\n" + assignment(" ", 43202, 2, 30.07, "ETHANE") +
             "\n" + assignment(" ", 43203, 2, 0, "ETHANE") + "\n");
        prog->out.open("RUN.INT", platform::FileStatus::unknown);
    }

    // The block read from the input file; the exit status of a stop, or -1.
    int block(const std::string& lines, int16_t& nrmode) {
        write("BLOCK.INP", lines);
        // The input is set up as the program does it: INITIN first, then the file name in LINE,
        // from which FILEIN opens the file. LMPEMI then reads the lines up to the "." of the
        // block.
        textinput::INITIN(prog->in, 3);
        prog->in.LINE = "BLOCK.INP";
        textinput::FILEIN(prog->in, con);
        try {
            // nrmode goes in as the wanted normalization and may come back changed. A stop arrives
            // as an exception; its message is kept in err for the tests to look at.
            engine.LMPEMI(*prog, lumping::kOutputUnit, p, nrmode);
        } catch (const platform::ProgramStop& e) {
            err << e.message;
            return e.status;
        }
        return -1;
    }
    std::vector<std::string> output() {
        // The file must be closed before it is read back, or lines still in the buffer could be
        // missing. Nothing more can be written to it after this call.
        prog->out.close(platform::Disposition::keep);
        return test_support::text_lines(test_support::read_file("RUN.INT"));
    }
};

TEST_F(Profile, ZeroFactorIgnoresLinesUntilTheNextFactor) {
    int16_t mode = 1;
    // Under the factor 0 both lines vanish, even the unknown 12345, so the share of unknowns stays
    // 0. With the factor 2, 30.07 g count as 60.14 g: 2 moles of ethane with 4 moles of carbon.
    // NORM=X leaves NORM=C in force.
    ASSERT_EQ(block("FAC= 0\n43202 99\n12345 50\nFAC= 2\n43202 30.07\nNORM=C\nNORM=X\n.\n", mode), -1) << console();
    ASSERT_EQ(p.NDMS, 1);
    EXPECT_FLOAT_EQ(p.TOTWT, 60.14F / 2 * 1.0F);  // normalised to 2 moles of non-methane carbon: factor 0.5
    EXPECT_FLOAT_EQ(p.DMSMOL(1), 1.0F);
    EXPECT_FLOAT_EQ(p.DMSCN(1), 2.0F);
    EXPECT_NEAR(p.DMSMW(1), 30.07, 1e-4);
    EXPECT_NE(console().find("UNRECOGNIZED NORMALIZATION OPTION (X   ) IGNORED."), std::string::npos);
    EXPECT_EQ(output(), (std::vector<std::string>{"!", "! Normalized to give     2.00     NMHC's.",
                                                  "! Factor =    0.500    ", "!", "! Total wt. (g)           =  30.070",
                                                  "! Wt. percent of unknowns =   0.000  (See below for list)",
                                                  "! Total number of moles   =  1.0000", "! Total number of moles C =  2.0000",
                                                  "! No. model species used  =    1", "! Normalization checked OK.", "!"}));
}

TEST_F(Profile, MethaneAloneCannotBeNormalized) {
    int16_t mode = 1;
    ASSERT_EQ(block("43201 16.04\n.\n", mode), -1);
    // Methane is left out of the carbon that is normalized, so the sum is 0 and no factor can be
    // formed. The mode changes from 1 to 2, the amounts stay as given, and the report drops its
    // factor line and prints in exponent form.
    EXPECT_EQ(mode, 2);
    EXPECT_NE(console().find("Cannot be normalized."), std::string::npos);
    EXPECT_EQ(output(), (std::vector<std::string>{"!", "! Total wt. (g)           = 1.604E+01",
                                                  "! Wt. percent of unknowns =   0.000",
                                                  "! Total number of moles   = 1.000E+00",
                                                  "! Total number of moles C = 1.000E+00",
                                                  "! No. model species used  =    1", "! Normalization checked OK.", "!"}));
}

TEST_F(Profile, AProfileWithoutWeightHasNoShareOfUnknowns) {
    int16_t mode = 1;
    // A known species with 0 g is not kept. The total weight is then 0, and the line with the
    // percentage of unknowns, which would divide by it, is left out: the moles follow directly on
    // the weight.
    ASSERT_EQ(block("43202 0\n.\n", mode), -1);
    EXPECT_EQ(p.NDMS, 0);
    const auto out = output();
    ASSERT_EQ(out.size(), 5U);
    EXPECT_EQ(out[1], "! Total wt. (g)           = 0.000E+00");
    EXPECT_EQ(out[2], "! Total number of moles   = 0.000E+00");
}

TEST_F(Profile, ZeroMolecularWeightCountsAsUnassigned) {
    int16_t mode = 1;
    // Grams cannot become moles without a molecular weight, so the 10 g go to the unknowns and the
    // run continues.
    ASSERT_EQ(block("43203 10\n43202 30.07\n.\n", mode), -1);
    EXPECT_FLOAT_EQ(p.UNKWT, 10.0F / 2);  // normalised by 0.5 like the rest
    EXPECT_NE(console().find("SAROAD no. 43203 has molecular weight 0; it is treated as unassigned."),
              std::string::npos)
        << console();
}

TEST_F(Profile, AHundredAndOneUnknownsKeepTheHundredHeaviest) {
    std::string lines = "43202 30.07\n";
    // The unknowns 50000 to 50100 weigh 2 to 102 g, except for 50007 with 0.5 g. The lightest
    // stands near the beginning, so a list that merely dropped the last arrival would fail.
    for (int i = 0; i < 101; ++i) lines += std::to_string(50000 + i) + " " + std::to_string(i == 7 ? 0.5 : 2.0 + i) + "\n";
    int16_t mode = 1;
    ASSERT_EQ(block(lines + ".\n", mode), -1);
    const auto out = output();
    int listed = 0;
    bool smallest_seen = false;
    for (const auto& l : out) {
        // Picks the lines of the list by their prefix and exact length: "! 50100   1.9" has 13
        // characters.
        if (l.size() == 13 && l.rfind("! 5", 0) == 0) ++listed;
        if (l.rfind("! 50007", 0) == 0) smallest_seen = true;
    }
    EXPECT_EQ(listed, 100);
    EXPECT_FALSE(smallest_seen);
    // Largest first: 50100 with 102 of the 5243.5 g of all unknowns.
    const auto first = std::find(out.begin(), out.end(), "! ID       %");
    // Must hold before the line after the heading is looked at.
    ASSERT_NE(first, out.end());
    EXPECT_EQ(*(first + 1), "! 50100   1.9");
}

TEST_F(Profile, TooManyDetailedSpeciesEndWithStatusTwo) {
    std::string text = ".\n";
    std::string lines;
    // Each entry has its own name, so the 201 lines cannot be merged into fewer species.
    for (int i = 1; i <= 201; ++i) {
        text += assignment(" ", 10000 + i, 1, 10, "S" + std::to_string(i)) + "\n";
        lines += std::to_string(10000 + i) + " 1\n";
    }
    // The assignment tables hold all 201 entries, so the stop below comes from the profile's own
    // limit.
    ASSERT_TRUE(load(text));
    int16_t mode = 1;
    EXPECT_EQ(block(lines + ".\n", mode), 2);
    EXPECT_NE(err.str().find("Dimension overrun. Increase MAXNMS in PRPEMI."), std::string::npos);
}

}  // namespace
