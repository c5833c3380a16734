// The lumping control file: keywords, blocks, limits, the range mode and
// integrated OH, and reading a second control file.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/lumping/lumping_support.h"

namespace {

using lumping_test::columns;

// A general-form data set of n species SP1..SPn with OH rate constants 1E-12..n E-12.
std::string general_set(int n, const std::string& prefix = "SP") {
    // The set has one temperature column at 300 K and one parameter name, PP. Each species gets
    // its OH rate constant from column 31, the line "PP 1", and a blank line that ends its block.
    // With n = 2 that is SP1 at 1.E-12 and SP2 at 2.E-12.
    std::string s = "x 1 300\n 1 PP\n";
    for (int i = 1; i <= n; ++i)
        s += columns({{1, prefix + std::to_string(i)}, {31, std::to_string(i) + ".E-12"}}) + "\nPP 1\n\n";
    return s;
}

class ControlFile : public lumping_test::InProcess {};

// One control file text that must stop the reading, with a piece of the console text it must
// leave. The texts are std::string because some are generated by repeated() and numbered().
struct BadCase {
    const char* name;
    std::string text;
    std::string message;
};

// WithParamInterface is used rather than TestWithParam because ControlFile already brings in the
// gtest base class, and a second copy of it would make the test class ambiguous.
class ControlFileErrors : public ControlFile, public ::testing::WithParamInterface<BadCase> {};

TEST_P(ControlFileErrors, EndTheProgramWithTheirMessage) {
    // Written for each case, so that the PARM lines of the table find a valid set with SP1 and
    // SP2. Cases about FIXKOH or the number of PARM lines then fail for their own reason and not
    // for a missing file.
    write("GEN.PRM", general_set(2));
    // read_control returns the exit status of a stop, here 2, and -1 when the reading came to its
    // normal end.
    EXPECT_EQ(read_control(GetParam().text), 2);
    EXPECT_NE(console().find(GetParam().message), std::string::npos) << console();
}

std::string repeated(const std::string& line, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += line + "\n";
    return s;
}

std::string numbered(const std::string& head, int n, const std::string& tail) {
    std::string s;
    for (int i = 1; i <= n; ++i) s += head + std::to_string(i) + tail + "\n";
    return s;
}

// Ends with an open quote, so a case can append the rejected line and the closing quote to check
// the echo, or use it alone to check just the heading.
const char* const kBadLine = "ERROR READING DATA FROM LUMPING CONTROL FILE:\nBad line = \"";

// The "TooMany" cases generate lists that pass a table limit by count alone; each of their lines
// is well formed. Species names in messages are padded to eight characters, which is why "SP9
// " carries its blanks.
INSTANTIATE_TEST_SUITE_P(
    Cases, ControlFileErrors,
    ::testing::Values(
        BadCase{"UnknownKeyword", "GROPE 1 ALK1\n", std::string(kBadLine) + "GROPE 1 ALK1\"\nPROGRAM ABORTED."},
        BadCase{"GroupTypeZero", "GROUP 0 ALK1 A1\n", kBadLine},
        BadCase{"GroupTypeBeyondTheCounts", "GROUP 10 ALK1 A1\n", "Bad line = \"GROUP 10 ALK1 A1\""},
        BadCase{"GroupTypeNotANumber", "GROUP X ALK1 A1\n", kBadLine},
        BadCase{"GroupWeightNotANumber", "GROUP 1 ALK1 A1 W\n", kBadLine},
        BadCase{"GroupAFactorNotANumber", "GROUP 1 ALK1 A1 1 0 A\n", kBadLine},
        BadCase{"IntohNotANumber", "INTOH lots\n", kBadLine},
        BadCase{"SpeciesCarbonNotANumber", "SPECIES\nETHANE two\nEND\n", "Bad line = \"ETHANE two\""},
        BadCase{"FixkohBeforeParm", "FIXKOH SP1 100\n", "FIXKOH input given before any PARM input.\nPROGRAM ABORTED."},
        BadCase{"FixkohForUnknownSpecies", "PARM 1 1 GEN.PRM\nFIXKOH SP9 100\n",
                "FIXKOH given for unrecognized species = \"SP9     \"\nPROGRAM ABORTED."},
        BadCase{"FixkohValueNotANumber", "PARM 1 1 GEN.PRM\nFIXKOH SP1 fast\n", kBadLine},
        BadCase{"FormatCode", "PARM 1 7 GEN.PRM\n", "BAD FORMAT CODE GIVEN FOR LUMPING FILE = \nGEN.PRM "},
        BadCase{"MissingDataSet", "PARM 1 1 NONE.PRM\n", "ERROR OPENING LUMPING PARM FILE = NONE.PRM\nPROGRAM ABORTED."},
        BadCase{"ReplaceWithoutReplacement", "REPLACE\nNO\nEND\n", std::string(kBadLine) + "NO\"\nPROGRAM ABORTED."},
        BadCase{"MissingReplaceFile", "REPLACE NONE.SUB\n", "ERROR OPENING LUMPING PARM FILE = NONE.SUB"},
        BadCase{"TooManyGroups", numbered("GROUP 1 G", 16, " S 0 0"), "INCREASE MAXGRP IN LUMPSPEC"},
        BadCase{"TooManySubstitutions", "REPLACE\n" + numbered("A", 301, " B") + "END\n", "INCREASE MAXSUB IN LUMPSPEC"},
        BadCase{"TooManyModelSpecies", "SPECIES\n" + numbered("M", 61, "") + "END\n", "INCREASE NMODSP IN LUMPSPEC"},
        BadCase{"TooManyParmLines", repeated("PARM 1 1 GEN.PRM", 21), "INCREASE MAXINP IN RDLUMP"},
        BadCase{"ThighAfterParm", "PARM 1 1 GEN.PRM\nTHIGH 330\n", "Can't change Thigh after parms input"},
        BadCase{"TlowAfterParm", "PARM 1 1 GEN.PRM\nTLOW 270\n", "Can't change Tlow after parms input"},
        BadCase{"TlowNotPositive", "TLOW -5\n", kBadLine}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ControlFile, TablesStartAfreshAndTakeTheLines) {
    write("GEN.PRM", general_set(2));
    write("SUBS.TXT", "OLD1 SP1 2\nOLD2 SP2\n");  // no END: the file's end ends the block
    // Besides ordinary keywords, the text mixes in lines that must leave no trace: a comment at
    // the start, an indented TEMP, a comment inside a block, and the substitution of SAME by
    // itself.
    const std::string text =
        "! comment\n TEMP 298 (indented lines are skipped)\nTEMP 298\nPREFIX ZZ\nNOSHORT\nINTFMT\n"
        "INTOH 2.0E6\nPARM 2 1 GEN.PRM\nGROUP 2 ALK1 A1 0 0\nGROUP 2 ALK2 A2 2 500 1.0E3 0.5 1.0\n"
        "REPLACE SUBS.TXT\nREPLACE\nSAME SAME\nZERO SP2 0\n! inside a block\nEND\n"
        "SPECIES\nETHENE\nHCHO 1 0.5 9.0E-12\nEND\nFIXKOH SP2 777\n";
    ASSERT_EQ(read_control(text), -1) << console();
    EXPECT_TRUE(prog->shared.INTFMT);
    EXPECT_FALSE(t.SHORTF);
    // INTOH is stored in millionths of the given number: 2.0E6 becomes 2, and the 10 of the next
    // test becomes 1.0E-5.
    EXPECT_FLOAT_EQ(t.INTOH, 2.0F);
    ASSERT_EQ(t.NPSP, 2);
    EXPECT_EQ(t.PSTYPE(1), 2);
    // FIXKOH replaces the constant computed from the data set, which for SP2 would be about 2936
    // (4.40373E17 / 300 * 2.0E-12).
    EXPECT_FLOAT_EQ(t.KOH(2), 777);
    // Two GROUP lines give three groups, because NROG with type 0 takes the first place. The
    // groups of the control file therefore start at index 2 throughout these tests.
    ASSERT_EQ(t.NGRP, 3);
    EXPECT_EQ(t.GRNAME(1), "NROG");
    EXPECT_EQ(t.GRTYPE(1), 0);
    EXPECT_EQ(t.GRNAME(3), "ALK2");
    EXPECT_FLOAT_EQ(t.GRKLO(3), 500);
    // The group's own A is taken in kOH units: 1.0E3 * (300/300)**1 * exp(-0.5/(0.0019872*300)).
    EXPECT_NEAR(t.GRKREF(3), 1.0E3 * std::exp(-0.5 / (0.0019872 * 300)), 0.01);
    // Two lines from SUBS.TXT and one from the inline block: both REPLACE forms add to the same
    // list, and SAME SAME is dropped because it changes nothing.
    ASSERT_EQ(t.NSUBST, 3);
    EXPECT_EQ(t.SUBFRM(1), "OLD1");
    EXPECT_FLOAT_EQ(t.SUBFAC(1), 2);
    EXPECT_FLOAT_EQ(t.SUBFAC(2), 1);
    EXPECT_EQ(t.SUBFRM(3), "ZERO");
    // A factor of 0 is taken as 1, just like the missing factor of OLD2.
    EXPECT_FLOAT_EQ(t.SUBFAC(3), 1);
    ASSERT_EQ(t.NMSP, 2);
    EXPECT_EQ(t.MSNC(1), 1);
    EXPECT_FLOAT_EQ(t.MSKOH(1), 0);
    EXPECT_FLOAT_EQ(t.MSAUX(2), 0.5F);
    // The conversion is at 300 K although the control file says TEMP 298, so that line does not
    // change the temperature used here. The result is about 13211.
    EXPECT_NEAR(t.MSKOH(2), 4.40373E17 / 300 * 9.0E-12, 0.01);
    EXPECT_EQ(console(), "");
}

TEST_F(ControlFile, IntohDecidesTheWeightOfReactedAmounts) {
    // Both groups ask for weight 1, which depends on INTOH. Without it they fall back to weight 2,
    // with one warning for the two of them; a negative INTOH turns the weight into 0, and a
    // positive one leaves it at 1.
    EXPECT_EQ(read_control("GROUP 1 ALK1 A1 1 0\nGROUP 1 ALK2 A2 1 100\n"), -1);
    EXPECT_EQ(console(), "Warning.  INTOH is undefined.");
    EXPECT_EQ(t.GRWT(2), 2);
    EXPECT_EQ(t.GRWT(3), 2);
    EXPECT_EQ(read_control("INTOH -1\nGROUP 1 ALK1 A1 1 0\n"), -1);
    EXPECT_EQ(t.GRWT(2), 0);
    EXPECT_EQ(read_control("INTOH 10\nGROUP 1 ALK1 A1 1 0\n"), -1);
    EXPECT_EQ(t.GRWT(2), 1);
    EXPECT_FLOAT_EQ(t.INTOH, 1.0E-5F);
}

// The limits expected after the reading; 0 in both means that range mode is off.
struct RangeCase {
    const char* text;
    float thigh, tlow;
};

class RangeMode : public ControlFile, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(RangeMode, NeedsBothTemperaturesAroundTemp) {
    ASSERT_EQ(read_control(GetParam().text), -1);
    EXPECT_FLOAT_EQ(prog->shared.THIGH, GetParam().thigh);
    EXPECT_FLOAT_EQ(prog->shared.TLOW, GetParam().tlow);
}

// Range mode needs TLOW below TEMP and THIGH above it, in either order of the lines. With TEMP at
// 300, the pair 270 and 290 fails at the top and 310 and 330 at the bottom. A refused pair is no
// error: the reading ends normally and both limits become 0.
INSTANTIATE_TEST_SUITE_P(Cases, RangeMode,
                         ::testing::Values(RangeCase{"THIGH 330\nTLOW 270\n", 330, 270},
                                           RangeCase{"TLOW 270\nTHIGH 330\n", 330, 270},
                                           RangeCase{"TLOW 270\n", 0, 0}, RangeCase{"THIGH 290\nTLOW 270\n", 0, 0},
                                           RangeCase{"THIGH 330\nTLOW 310\n", 0, 0},
                                           RangeCase{"TLOW 270\nTHIGH 260\n", 0, 0}));

TEST_F(ControlFile, ParmTypeWithoutGroupIsOnlyAWarning) {
    write("GEN.PRM", general_set(1));
    EXPECT_EQ(read_control("PARM 2 1 GEN.PRM\nGROUP 1 ALK1 A1 0 0\n"), -1);
    EXPECT_EQ(console(), "No group defined for type = 2");
    // After GROUP=TEST a group is stored with its type negated, here -2. It does not count as a
    // group for type 2, so the warning comes again.
    EXPECT_EQ(read_control("PARM 2 1 GEN.PRM\nGROUP=TEST\nGROUP 2 TST1 T1 0 0\n"), -1);
    EXPECT_EQ(t.GRTYPE(2), -2);
    EXPECT_EQ(console(), "No group defined for type = 2");
}

TEST_F(ControlFile, ASecondControlFileStartsItsParmListAndProductModeAfresh) {
    write("GEN.PRM", general_set(1));
    write("NAMES.PRM", "x 1 300\nAB PROD1\n\n" + columns({{1, "N1"}, {31, "1.E-12"}}) + "\nAB 1\n");
    // Nineteen PARM lines in all, the first with format code 0, whose names may carry product
    // species and which turns product mode on.
    EXPECT_EQ(read_control(std::string("PARM 1 0 NAMES.PRM\n") + repeated("PARM 1 1 GEN.PRM", 18)), -1);
    EXPECT_TRUE(t.PRODMD);
    EXPECT_EQ(t.PMPROD(parameter("AB")), "PROD1");
    // Two more lines would make 21, the number that stops in the TooManyParmLines case, so this
    // passes just when the count restarts. The species are counted afresh too: SP1 from each of
    // the two readings of GEN.PRM, which gives 2 and not 21.
    EXPECT_EQ(read_control(repeated("PARM 1 1 GEN.PRM", 2), 2), -1) << console();
    EXPECT_FALSE(t.PRODMD);
    EXPECT_EQ(t.NPSP, 2);
}

TEST_F(ControlFile, MechPrefixIsJoinedToDataSetNames) {
    std::filesystem::create_directory("mech");
    write("mech/GEN.PRM", general_set(1));
    // The prefix is put before the name as it stands, so it carries its own slash. GEN.PRM exists
    // just inside mech, and the load would stop without the prefix.
    prog->shared.MECHDR = "mech/";
    EXPECT_EQ(read_control("PARM 1 1 GEN.PRM\n"), -1) << console();
    EXPECT_EQ(t.NPSP, 1);
}

TEST_F(ControlFile, EndOfTheControlFileInsideAnInlineBlockEndsTheReading) {
    EXPECT_EQ(read_control("REPLACE\nA B\nGROUP 1 ALK1 A1 0 0\n"), -1) << console();
    EXPECT_EQ(t.NSUBST, 2);  // the GROUP line is a substitution line of the block
    // The one group is the built-in NROG; ALK1 was not defined.
    EXPECT_EQ(t.NGRP, 1);
}

}  // namespace
