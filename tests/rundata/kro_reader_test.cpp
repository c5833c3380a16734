// The run text file reader on hand-edited files: keyword defaults, lines
// kept as comments, channel blocks and their rows, limits and bad lines.
#include <functional>

#include "tests/rundata/kro_test_support.h"

namespace rundata_test {
namespace {

using krovsubs::INITIAL_SDEV;
using krovsubs::MISSING;

TEST_F(KroFiles, MissingHeaderLinesGetDefaults) {
    auto rs = fresh();
    // Values from before the load show which fields the reader resets: K1 goes back to 0, TZERO
    // keeps what it had.
    rs->K1 = 5.0f;
    rs->TZERO = 10500;
    ASSERT_EQ(load(*rs, "FILE    ,VZ1234\r\nTITLE   ,\"Smog run\"\r\n"), 0);
    // The title is taken by columns and not up to the closing quote. This one is shorter than its
    // 40-column cell, so the quote falls inside and becomes part of it.
    EXPECT_EQ(rs->TITLE, "Smog run\"");
    EXPECT_EQ(rs->NCHAN, 0);
    EXPECT_EQ(rs->PR, 1.0f);
    EXPECT_EQ(rs->SDFAC, 1.0f);
    EXPECT_EQ(rs->TEMP, MISSING);
    EXPECT_EQ(rs->K1, 0.0f);
    EXPECT_EQ(rs->SIDES, 1);
    EXPECT_EQ(rs->PSTPDT, 1);
    EXPECT_EQ(rs->TZERO, 10500);  // not reset
    EXPECT_EQ(console(), "");
}

TEST_F(KroFiles, HeaderKeywordsAreReadFromTheirColumns) {
    auto rs = fresh();
    // The keywords may come in any order, and some fields have two: BAGNO sets CHARSET as the
    // CHARSET line does, and DATE sets RUNDATE.
    ASSERT_EQ(load(*rs, crlf({"FILE    ,OTHER", "DAYLIGHT_TIME", "TZERO   ,10930", "TEND    ,11130",
                              "IRUNID  ,   11234", "BAGNO   ,  9", "K1      ,350", "H2O     ,1.5E4",
                              "DATE    ,01-DEC-94", "SIDES   ,  2", "FORMAT  ,  2"})),
              0);
    EXPECT_EQ(rs->PSTPDT, 2);
    EXPECT_EQ(rs->TZERO, 10930);
    EXPECT_EQ(rs->TEND, 11130);
    EXPECT_EQ(rs->IRUNID, 11234);
    EXPECT_EQ(rs->CHARSET, 9);
    EXPECT_FLOAT_EQ(rs->K1, 0.35f);  // three implied decimals
    // A value with its own decimal point is taken as it stands; the implied decimals apply only to
    // digits without one, as for K1.
    EXPECT_EQ(rs->H2O, 1.5e4f);
    EXPECT_EQ(rs->RUNDATE, "01-DEC-94");
    EXPECT_EQ(rs->SIDES, 2);
    EXPECT_EQ(rs->FMTTYP, 2);
    // A different name in the file is only reported; the read still succeeds.
    EXPECT_TRUE(has(console(), "File name in file = OTHER   \n"));
    ASSERT_EQ(load(*rs, "STD_TIME\r\n"), 0);
    EXPECT_EQ(rs->PSTPDT, 1);
}

TEST_F(KroFiles, UnknownAndIndentedLinesAreKeptAsComments) {
    auto rs = fresh();
    ASSERT_EQ(load(*rs, crlf({"x", "  indented note", "WHATEVER 12", "COMMENTS", "kept text", "ENDCOMMENTS",
                              "NOTES", "N,calibration", "ENDNOTES"})),
              0);
    // Lines outside a block get an exclamation mark, lines from a COMMENTS block two blanks, and a
    // note keeps its letter with the comma turned into a blank. The line x leaves nothing, so NCMT
    // is 4.
    EXPECT_EQ(comment_file(), "!   indented note\r\n! WHATEVER 12\r\n  kept text\r\nN calibration\r\n");
    EXPECT_EQ(rs->NCMT, 4);
}

// Two channels side by side. In the DATA rows each has a flag cell and a value cell after the
// time. The first channel has no second value, the INIT row stops after the first channel, and the
// rows come in another order than the writer's.
const std::vector<std::string> kBlock = {
    "CHAN    ,  2",
    "! a note inside the block",
    " NAME   , ,\"NO      \", ,\"NO2     \"",
    " STATUS , , OK       , ,  12",
    " INST   , ,    7     , ,    0",
    " DATA   ,   2,  1",
    "  10930 ,R, 0.5000  , , 0.1000",
    "  11030 , ,          ,X, 0.2000",
    " INIT   , , 0.5000",
    " ENDCHAN",
};

TEST_F(KroFiles, ChannelBlockRows) {
    auto rs = fresh();
    ASSERT_EQ(load(*rs, crlf(kBlock)), 0) << console();
    ASSERT_EQ(rs->NCHAN, 2);
    EXPECT_EQ(rs->NAME(2), "NO2");
    // The word OK is read as 1, and a number is taken as it is.
    EXPECT_EQ(rs->STATUS(1), 1);
    EXPECT_EQ(rs->STATUS(2), 12);
    // Instrument 7 is not listed in the file, so the reader adds an entry for it and points INSTIX
    // at that. The 0 of NO2 means no instrument and adds none.
    ASSERT_EQ(rs->NINST, 1);
    EXPECT_EQ(rs->INSTIX(1), 1);
    EXPECT_EQ(rs->INSTIX(2), 0);
    EXPECT_EQ(rs->INST(1).INSNUM, 7);
    EXPECT_EQ(rs->INST(1).INSNAM, "(#   7) ");
    EXPECT_EQ(rs->INST(1).INSDSC, "(Unreferenced instrument read by RDKRO)");
    EXPECT_EQ(rs->NTSET, 1);
    EXPECT_EQ(rs->ITSET(2), 1);
    EXPECT_EQ(rs->NDAT(2), 2);
    EXPECT_EQ(rs->DFLAG(1, 1), "R ");
    EXPECT_EQ(rs->DFLAG(2, 2), "X ");
    EXPECT_EQ(rs->DFLAG(2, 1), "  ");
    EXPECT_EQ(rs->DATA(2, 1), MISSING);
    EXPECT_EQ(rs->TIMES(2, 1), 11030);
    EXPECT_EQ(rs->INIT(1), 0.5f);
    // An INIT row without an SDEV row marks the value as an initial one. NO2 has no cell in that
    // row and stays missing.
    EXPECT_EQ(rs->SDEV(1), INITIAL_SDEV);
    EXPECT_EQ(rs->INIT(2), MISSING);
    // The block has no DIGITS row, so this is the default; the file would show it as 2.
    EXPECT_EQ(rs->DIGITS(1), 4);
}

TEST_F(KroFiles, UnlistedInstrumentIsNamedByTheLastFourColumnsOfItsNumber) {
    auto rs = fresh();
    // The name is eight columns with four for the number, so 12345 shows as 2345, while -12 just
    // fits with a blank before it.
    const std::pair<int16_t, const char*> cases[] = {{12, "(#  12) "}, {7, "(#   7) "}, {-12, "(# -12) "},
                                                     {12345, "(#2345) "}};
    for (const auto& [number, name] : cases) {
        int16_t index = 0, err = 0;
        // index is set by the call to the instrument's place in INST, which is where the name is
        // then looked up.
        krovsubs::NBRINS(*rs, con, index, number, err);
        ASSERT_EQ(err, 0);
        EXPECT_EQ(rs->INST(index).INSNAM.str(), name);
    }
}

TEST_F(KroFiles, BlocksShareTheLatestTimeSetOrStartANewOne) {
    auto rs = fresh();
    std::vector<std::string> lines;
    // The numbers in the file are labels and need not be the numbers of the sets. The second block
    // repeats label 1 and shares its set. Label 5 starts a new set, which becomes number 2
    // although its times are the same.
    for (const char* t : {"  1", "  1", "  5"}) {
        lines.insert(lines.end(), {"CHAN    ,  1", " DATA   ,   2," + std::string(t), "  10930 , , 1.0",
                                   "  11030 , , 2.0", " ENDCHAN"});
    }
    ASSERT_EQ(load(*rs, crlf(lines)), 0) << console();
    EXPECT_EQ(rs->NTSET, 2);
    EXPECT_EQ(rs->ITSET(1), 1);
    EXPECT_EQ(rs->ITSET(2), 1);
    EXPECT_EQ(rs->ITSET(3), 2);
}

TEST_F(KroFiles, BlockWithoutRowsAndWithoutItsEnd) {
    auto rs = fresh();
    // The first block has no rows, so its channel gets the name unknown and no time set or data.
    // The second ends with the file and is accepted, because the file stops between rows; inside
    // the DATA rows that would be an error.
    ASSERT_EQ(load(*rs, "CHAN    ,  1\r\n ENDCHAN\r\nCHAN    ,  1\r\n NAME   , ,\"LAST    \"\r\n"), 0);
    EXPECT_EQ(rs->NCHAN, 2);
    EXPECT_EQ(rs->NAME(1), "unknown");
    EXPECT_EQ(rs->ITSET(1), 0);
    EXPECT_EQ(rs->NDAT(1), 0);
    EXPECT_EQ(rs->NAME(2), "LAST");
}

TEST_F(KroFiles, AuxBlockForAnUnknownChannelAddsIt) {
    auto rs = fresh();
    // The fields after the name are the instrument, the side and the number of entries. No channel
    // is called HCHO yet, so one is added with that side to hold the entry.
    ASSERT_EQ(load(*rs, "AUX_DATA ,\"HCHO    \" ,    0 , 1 , 1\r\n INIT     , 0.0100  ,DATA    \r\n"), 0);
    ASSERT_EQ(rs->NCHAN, 1);
    EXPECT_EQ(rs->NAME(1), "HCHO");
    EXPECT_EQ(rs->SIDE(1), 1);
    EXPECT_EQ(rs->NAUXC(1), 1);
    EXPECT_EQ(rs->NAUX, 1);
    // The labels are turned back into numbers: INIT is code 1 and DATA is source 1.
    EXPECT_EQ(rs->AUXCOD(1, 1), 1);
    EXPECT_EQ(rs->AUXSRC(1, 1), 1);
    EXPECT_EQ(rs->AUXVAL(1, 1), 0.01f);
}

struct Failure {
    const char* what;
    std::vector<std::string> lines;
    // -1 is for a line that is wrong or a file that stops too early, -2 for a run that is larger
    // than the arrays, where the message names the limit to increase.
    int16_t status;
    const char* message;
};

class KroFailures : public KroFiles, public ::testing::WithParamInterface<Failure> {};

TEST_P(KroFailures, ReadFailsWithItsMessage) {
    auto rs = fresh();
    EXPECT_EQ(load(*rs, crlf(GetParam().lines)), GetParam().status);
    EXPECT_TRUE(has(console(), GetParam().message)) << console();
}

// Returns the head and n copies of line. A line may hold a newline of its own and then counts as
// two for the reader, which is how one copy can be a whole channel block.
std::vector<std::string> many(const std::string& head, int n, const std::string& line) {
    std::vector<std::string> v{head};
    for (int i = 0; i < n; ++i) v.push_back(line);
    return v;
}

// The size cases go one past their limit: 46 spectrum points, 21 instruments, 11 aux entries, 351
// times and a block of ten. For the channels, nine blocks of nine make 81, so the ninth block
// fails. The bad keyword value has a letter O in place of a zero. In the last two cases the second
// block uses label 1 again, so its count and its times must match the first block's: 10931 is
// refused where 10930 was read, and so are 2 points where there was 1.
INSTANTIATE_TEST_SUITE_P(
    Table, KroFailures,
    ::testing::Values(
        Failure{"bad keyword value", {"TZERO   ,1O930"}, -1, "Error reading .KRO file.  Bad line:\nTZERO   ,1O930\n"},
        Failure{"spectrum too long", {"SDIST   , 46"}, -2, "Run cannot be processed.  INCREASE MAXW\n"},
        Failure{"spectrum cut short", {"SDIST   ,  2", "  300, 1.0"}, -1, "Unexpected <eof> reading SDIST\n"},
        Failure{"instruments cut short", {"INST    ,  1"}, -1, "Unexpected <EOF> reading instruments.\n"},
        Failure{"too many instruments", {"INST    , 21"}, -2, "Run cannot be processed.  INCREASE MAXI\n"},
        Failure{"comments cut short", {"COMMENTS", "text"}, -1, "Unexpected <EOF> reading comments or notes\n"},
        Failure{"aux cut short", {"AUX_DATA ,\"NO      \" ,    0 , 1 , 2", " INIT     , 1.0"}, -1,
                "Unexpected <EOF> reading AUX_DATA\n"},
        Failure{"too many aux entries", {"AUX_DATA ,\"NO      \" ,    0 , 1 ,11"}, -2,
                "Run cannot be processed.  INCREASE MAXAUX to at least     11\n"},
        Failure{"block of ten", {"CHAN    , 10"}, -2, "Run cannot be processed.  INCREASE MAXOUT to at least     10\n"},
        Failure{"block of none", {"CHAN    ,  0"}, -1, "Error reading channel data in .KRO file.  Bad line:\nCHAN    ,  0\n"},
        Failure{"too many channels", many("", 9, "CHAN    ,  9\n ENDCHAN"), -2,
                "Run cannot be processed.  INCREASE MAXC to at least     81\n"},
        Failure{"too many times", {"CHAN    ,  1", " DATA   , 351,  1"}, -2,
                "Run cannot be processed.  INCREASE MAXN to at least    351\n"},
        Failure{"unknown row", {"CHAN    ,  1", " COLOR  , , red"}, -1, "Unrecognized CHAN input.\n"},
        Failure{"row not indented", {"CHAN    ,  1", "NAME    , ,\"A\""}, -1,
                "Error reading channel data in .KRO file.  Bad line:\nNAME    , ,\"A\"\n"},
        Failure{"bad value", {"CHAN    ,  1", " CALFAC , , one"}, -1,
                "Error reading channel data in .KRO file.  Bad line:\n CALFAC , , one\n"},
        Failure{"data cut short", {"CHAN    ,  1", " DATA   ,   2,  1", "  10930 , , 1.0"}, -1,
                "Error reading channel data in .KRO file.  Bad line:\n"},
        Failure{"times disagree",
                {"CHAN    ,  1", " DATA   ,   1,  1", "  10930 , , 1.0", " ENDCHAN", "CHAN    ,  1", " DATA   ,   1,  1",
                 "  10931 , , 1.0"},
                -1, "Time disagrees with previously referenced time set no.\n"},
        Failure{"counts disagree",
                {"CHAN    ,  1", " DATA   ,   1,  1", "  10930 , , 1.0", " ENDCHAN", "CHAN    ,  1", " DATA   ,   2,  1"},
                -1, "Number of points disagrees with previously referenced time set no.\n"}),
    WhatName());

TEST_F(KroFiles, TooManyTimeSets) {
    std::vector<std::string> lines;
    // Adding 100 makes the labels 101 to 141 fill their three columns. Each differs from the one
    // before and starts a new set, so the last block asks for set 41, one more than there is room
    // for.
    for (int t = 1; t <= 41; ++t)
        lines.insert(lines.end(), {"CHAN    ,  1", " DATA   ,   1," + std::to_string(t + 100),
                                   "  10930 , , 1.0", " ENDCHAN"});
    auto rs = fresh();
    EXPECT_EQ(load(*rs, crlf(lines)), -2);
    EXPECT_TRUE(has(console(), "Run cannot be processed.  INCREASE MAXT to at least     41\n"));
}

}  // namespace
}  // namespace rundata_test
