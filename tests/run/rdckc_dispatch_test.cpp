// The command table of a calculation block: which command a line is, and
// what the block's start and its three ends leave for the run driver.
#include <cmath>
#include <string>

#include "rdckc_fixture.h"

namespace rdckctest {
namespace {

using boxmodel::RDCKC;

// Every row runs on the same state, so a flag left by one row must be set afresh by the next:
// LNEWMOD is true after ".END" and has to be false again for the empty input. Text that runs out
// without an end command gives LEOF, whether or not it held a value line. ".INTERVAL 10" ends a
// block like ".INT" and ".ENDING" like ".END", so longer words starting with those names are
// accepted, while ".INTAPND" and ".INTCONT" must be told apart from plain ".INT".
TEST_F(BlockTest, EndsOfBlock) {
    struct Case {
        const char* text;
        bool newmod, eof, append;
        int nerr;
    } cases[] = {
        {".END\n", true, false, false, 0},
        {"", false, true, false, 0},
        {"NO2 0.1\n", false, true, false, 0},
        {".INT\n", false, false, false, 0},
        {".INTERVAL 10\n", false, false, false, 0},
        {".INTAPND\n", false, false, true, 0},
        {".INTCONT\n.INT\n", false, false, false, 1},
        {".ENDING\n", true, false, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // NERR is cleared here so that the expected count belongs to this row alone.
        s().run.NERR = 0;
        block(c.text);
        EXPECT_EQ(s().run.LNEWMOD, c.newmod);
        EXPECT_EQ(s().run.LEOF, c.eof);
        EXPECT_EQ(s().run.LAPPEND, c.append);
        EXPECT_EQ(s().run.NERR, c.nerr);
    }
}

// A relative number is kept as written: CALCNO stays -2 and is not resolved to a calculation
// number here. A number that can't be decoded still ends the block normally, with no append, no
// LEOF and no count in NERR, so the two listing lines are its only trace.
TEST_F(BlockTest, AppendNumbers) {
    block(".INTAPND -2\n");
    EXPECT_TRUE(s().run.LAPPEND);
    EXPECT_EQ(s().run.CALCNO, -2);
    EXPECT_TRUE(listed(" THIS CALCULATION IS PART OF A MULTI-PART SET."));

    // The search covers the whole listing, so lines of the first block have to go before the
    // second is checked.
    listing.clear();
    block(".INTAPND LAST\n");
    EXPECT_FALSE(s().run.LAPPEND);
    EXPECT_EQ(s().run.NERR, 0);
    EXPECT_FALSE(s().run.LEOF);
    EXPECT_TRUE(listed(" ** .INTAPND ERROR.  CALC NO. COULDN'T BE DECODED.  CALC NOT APPENDED."));
    EXPECT_TRUE(listed(" ** INPUT = .INTAPND LAST"));
}

TEST_F(BlockTest, ContinuationOnlyAsFirstCommand) {
    s().run.TEND = 120;
    s().run.T0 = 0;
    s().model.C(NO2) = 0.7f;
    // A comment line and ".OPTLOG" may come before ".CONT" without costing it its place as first
    // command.
    block(". comment\n.OPTLOG\n.CONT\n.INT\n");
    EXPECT_TRUE(s().run.LCONT);
    // The new start time is the end time of the last calculation, and NO2 keeps 0.7 instead of
    // going back to its default.
    EXPECT_EQ(s().run.T0, 120.0f);
    EXPECT_EQ(s().model.C(NO2), 0.7f);
    EXPECT_EQ(s().run.NERR, 0);
    EXPECT_TRUE(listed(" *NOTE*  THIS IS A CONTINUATION OF THE LAST CALC."));

    // On a later line it is an error and changes nothing.
    s().run.TEND = 240;
    listing.clear();
    block("NO2 0.2\n.CONT\n.INT\n");
    EXPECT_FALSE(s().run.LCONT);
    // TEND is now 240, so a T0 still at 120 shows that the refused command didn't move the start
    // time. NO2 has the 0.2 of its own line.
    EXPECT_EQ(s().run.T0, 120.0f);
    EXPECT_EQ(s().model.C(NO2), 0.2f);
    EXPECT_EQ(s().run.NERR, 1);
    EXPECT_TRUE(listed(" RDCKC ERROR: '.CONT' COMMAND OUT-OF-PLACE."));
}

// The first block changes two concentrations, a coefficient and the title. The second has nothing
// but its end command, so any value of the first that is still there was not reset at the block
// start.
TEST_F(BlockTest, BlockStartRestoresDefaults) {
    s().defaults.C0DEF(NO2) = 0.05f;
    s().names.TITLEDEF = "RUN1";
    block("NO2 0.3\nO3 0.1\n#DILUT 0.5\n.LBL2 SECOND\n.INT\n");
    EXPECT_EQ(s().model.C(NO2), 0.3f);
    EXPECT_EQ(s().model.COEF(DILUT), 0.5f);
    // The default title fills columns 1-8 and ".LBL2" writes from column 9, each padded with
    // blanks to eight columns.
    EXPECT_EQ(s().names.TITLE.sub(1, 16), "RUN1    SECOND  ");
    block(".INT\n");
    EXPECT_EQ(s().model.C(NO2), 0.05f);
    EXPECT_EQ(s().model.C(O3), 0.0f);
    EXPECT_EQ(s().model.COEF(DILUT), 1.0e-3f);
    // Only the label columns are compared, because columns 65-80 carry the time stamp.
    EXPECT_EQ(s().names.TITLE.sub(1, 48), std::string(s().names.TITLEDEF.sub(1, 48)));
}

TEST_F(BlockTest, HeaderEchoAndTitleStamp) {
    block("NO2 0.1\n.SETHV\n.INT\n");
    const auto l = lines();
    // This must stop the test if it fails, since the next checks index into the lines directly.
    ASSERT_GE(l.size(), 6u);
    EXPECT_EQ(l[0], "\f");
    EXPECT_EQ(l[1], "TINY test mechanism");
    EXPECT_EQ(l[2], "");
    EXPECT_EQ(l[3], " INITIAL CONDITIONS AND PARAMETERS SPECIFIED");
    EXPECT_TRUE(listed(" INPUT = \"NO2 0.1\""));
    EXPECT_TRUE(listed(" INPUT = \".SETHV\"") == false);  // commands before the echo are not echoed
    EXPECT_TRUE(listed(" PHOTOLYSIS RATES SET"));
    // The stamp comes from the fixture's fixed clock and takes exactly the last 16 of the 80 title
    // columns.
    EXPECT_EQ(s().names.TITLE.sub(65, 80), "06/30/94 (14:05)");
    EXPECT_TRUE(listed(" " + std::string(s().names.TITLE.trimmed())));

    // No echo at all without LECHO, and no header in a fitting run.
    listing.clear();
    // LOPT removes the header but leaves the echo of input lines; LECHO off, tried further down,
    // removes both.
    s().run.LOPT = true;
    block("NO2 0.1\n.INT\n");
    EXPECT_FALSE(listed(" INITIAL CONDITIONS AND PARAMETERS SPECIFIED"));
    EXPECT_TRUE(listed(" INPUT = \"NO2 0.1\""));
    listing.clear();
    s().run.LOPT = false;
    s().run.LECHO = false;
    block("NO2 0.1\n.INT\n");
    EXPECT_TRUE(lines().empty());
}

// The bad line sits between two good ones. Each must count one error, give its message and leave
// the block running, so that the O3 line after it still takes effect. Concentrations return to
// their defaults at each block start, so the 0.2 can't be left over from the row before.
TEST_F(BlockTest, RefusedCommands) {
    struct Case {
        const char* line;
        int nerr;
        const char* message;
    } cases[] = {
        {"", 1, " *** ERROR IN READING RUN CONDITIONS ***"},
        {".LUMP ALL", 1, " ** LUMP NOT SUPPORTED **"},
        {".INTCONT", 1, "RDCKC ERROR.  '.INTCONT' NOT USED IN THIS VERSION."},
        {".NAME XYZ ABC", 1, " BAD LINE = \".NAME XYZ ABC\""},
        {".NAME NO2", 1, " BAD LINE = \".NAME NO2\""},
        {".XYZ 1", 1, " ** UNRECOGNIZED \".\" COMMAND **"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        s().run.NERR = 0;
        listing.clear();
        block(std::string("NO2 0.1\n") + c.line + "\nO3 0.2\n.INT\n");
        EXPECT_EQ(s().run.NERR, c.nerr);
        EXPECT_TRUE(listed(c.message)) << listing_text();
        EXPECT_EQ(s().model.C(O3), 0.2f);  // reading goes on
        EXPECT_FALSE(s().run.LEOF);
    }
    // Neither faulty ".NAME" line may have altered the species name.
    EXPECT_EQ(s().names.SPNAM(NO2), "NO2");
}

// A species without a value is reported twice, in different layouts: two separate lines in the
// listing, and one combined line on the console.
TEST_F(BlockTest, BadLineReport) {
    block("NO2\n.INT\n");
    EXPECT_EQ(s().run.NERR, 1);
    const auto l = lines();
    EXPECT_TRUE(listed(" *** ERROR IN READING RUN CONDITIONS ***"));
    EXPECT_TRUE(listed(" BAD LINE = \"NO2\""));
    EXPECT_NE(console_out.str().find("INPUT ERROR.  BAD LINE = \"NO2\""), std::string::npos);
}

// The new name holds from the very next line of the same block. Only the name changes: the species
// keeps its number, so C(NO2) still finds the value.
TEST_F(BlockTest, RenameSpecies) {
    block(".NAME NO2 NITDIOX\nNITDIOX 0.25\n.INT\n");
    EXPECT_EQ(s().names.SPNAM(NO2), "NITDIOX");
    EXPECT_EQ(s().model.C(NO2), 0.25f);
    EXPECT_EQ(s().run.NERR, 0);
}

// The sign of NMAXSP is the switch and its size the species count. Repeating ".NOLOGMAX" must
// leave -2 as it is; simply negating the value would turn tracking back on.
TEST_F(BlockTest, MaximaTracking) {
    s().model.NMAXSP = 2;
    block(".NOLOGMAX\n.INT\n");
    EXPECT_EQ(s().model.NMAXSP, -2);
    block(".NOLOGMAX\n.INT\n");
    EXPECT_EQ(s().model.NMAXSP, -2);
    block(".LOGMAX\n.INT\n");
    EXPECT_EQ(s().model.NMAXSP, 2);
}

TEST_F(BlockTest, TitleLine) {
    block(".TITLE\nA NEW TITLE FOR THIS CALC\n.INT\n");
    EXPECT_EQ(s().names.TITLE.sub(1, 25), "A NEW TITLE FOR THIS CALC");
    // The title is taken from the line after the command, so input that stops there ends the block
    // with LEOF.
    block(".TITLE\n");
    EXPECT_TRUE(s().run.LEOF);
}

// The 48 columns are six slots of eight, and label n starts at column 8*(n-1)+1: ".LBL3" at 17,
// ".LBL5" at 33. No digit means slot 1. Leading blanks are dropped and inner ones kept. At most 16
// characters are used: in the row with X and Y, Y is the 17th and is lost, and the 24 letters of
// ".LBL5" stop at column 48. Slot 7 or a missing text is ignored with a note, but a letter in
// place of the digit is an error.
TEST_F(BlockTest, LabelPlacement) {
    struct Case {
        const char* line;
        const char* slots;  // columns 1-48 of the title afterwards
        int nerr;
        bool ignored;
    } cases[] = {
        {".LBL2 ABCDEFGHIJKLMNOP", "RUN7    ABCDEFGHIJKLMNOP                        ", 0, false},
        {".LBL  FIRST", "FIRST                                           ", 0, false},
        {".LBL3     AB      CD", "RUN7            AB      CD                      ", 0, false},
        {".LBL5 AAAAAAAABBBBBBBBCCCCCCCC", "RUN7                            AAAAAAAABBBBBBBB", 0, false},
        {".LBL2 X               Y", "RUN7    X                                       ", 0, false},
        {".LBL7 SEVEN", "RUN7                                            ", 0, true},
        {".LBL2", "RUN7                                            ", 0, true},
        {".LBLA XYZ", "RUN7                                            ", 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // Each block start copies this default into the title, which removes the label of the row
        // before.
        s().names.TITLEDEF = "RUN7";
        s().run.NERR = 0;
        listing.clear();
        block(std::string(c.line) + "\n.INT\n");
        EXPECT_EQ(s().names.TITLE.sub(1, 48), c.slots);
        EXPECT_EQ(s().run.NERR, c.nerr);
        // Comparing with the flag also checks that the note is absent where none is expected.
        EXPECT_EQ(listed(" ** IGNORED .LBL INPUT: \"" + std::string(c.line) + "\""), c.ignored);
    }
}

// Without photolysis reactions the command counts as an error and must not announce a new
// distribution.
TEST_F(BlockTest, SpectralDistributionNeedsPhotolysis) {
    s().model.NPHOTK = 0;
    block(".SD-BLKLT\n.INT\n");
    EXPECT_EQ(s().run.NERR, 1);
    EXPECT_FALSE(s().run.LNEWSD);
}

TEST_F(BlockTest, SunriseAtBlockEnd) {
    s().run.VARYHV = true;
    block(".LAT 34.06\n.DEC 23.5\n.INT\n");
    const float d = 0.01745329f;
    // This is the cosine of the sun's hour angle at the horizon, -tan(declination)*tan(latitude).
    // Here it is about -0.294, so acos gives 1.869 radians. At 720/pi = 229.18312 minutes per
    // radian that is 428 minutes before noon, a sunrise near minute 292.
    const float x = -std::sin(23.5f * d) * std::sin(34.06f * d) / (std::cos(23.5f * d) * std::cos(34.06f * d));
    EXPECT_NEAR(s().run.SUNRISE, 720.0f - 229.18312f * std::acos(x), 0.01f);
    EXPECT_TRUE(s().run.LNGT);
    EXPECT_EQ(s().run.TLASTD, -1.6e38f);
    EXPECT_TRUE(listed("    SOLAR LIGHT INTENSITY:"));
    EXPECT_TRUE(listed("                  LATITUDE = 34.06 DEG."));
    EXPECT_TRUE(listed("                  MINIMUM COS(Z) =  1.00E-06"));

    // With a declination of 23.5 the cosine would be about -2.5 at latitude 80 and +2.5 at -80,
    // outside the range of acos. Sunrise must then be 0 in both cases, not NaN.
    for (float lat : {80.0f, -80.0f}) {
        block(".LAT " + std::to_string(lat) + "\n.INT\n");
        EXPECT_EQ(s().run.SUNRISE, 0.0f);
    }
    // VARYHV is still on, so fixed photolysis rates are refused and counted as an error.
    block(".SETHV\n.INT\n");
    EXPECT_EQ(s().run.NERR, 1);
    EXPECT_TRUE(listed("CAN'T SET PHOT. K'S WITHVARIABLE LIGHT INTENSITY."));
}

}  // namespace
}  // namespace rdckctest
