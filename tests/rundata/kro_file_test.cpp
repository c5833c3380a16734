// The run text file: a file laid out line by line, what a write and a read
// keep, blocks of nine channels, channels left out, labels and comments.
#include "tests/rundata/kro_test_support.h"
#include "tests/rundata/rkrov_fixture.h"

namespace rundata_test {
namespace {

using krovsubs::INITIAL_SDEV;
using krovsubs::MISSING;

// Three channels that are written in different ways: O3 with an instrument, a flag and an average,
// NO with an initial value, and K1 in time set 0 with a single value and no data. kTextFile is the
// exact text of this run, so a change here needs the same change there.
std::unique_ptr<RUNSET> text_run() {
    auto rs = std::make_unique<RUNSET>(krovsubs::kConverter);
    rs->FMTTYP = 2;
    rs->IRUNID = 11234;
    rs->TITLE = "Propene - NOx";
    rs->RUNDATE = "01-DEC-94";
    rs->UPDATED = "12/01/94 (10:30)";
    rs->TZERO = 10930;
    rs->TEND = 11130;
    rs->SIDES = 1;
    rs->CHARSET = 7;
    rs->PSTPDT = 1;
    rs->K1 = 0.35f;
    // PR, SDFAC and SIDES hold the values the reader falls back on when their lines are missing,
    // and kTextFile has no line for them.
    rs->PR = 1.0f;
    rs->TEMP = 300.0f;
    rs->SDFAC = 1.0f;
    rs->NINST = 1;
    rs->INST(1).INSNUM = 12;
    rs->INST(1).INSNAM = "UVPHOT";
    rs->INST(1).INSDSC = "Ozone monitor";
    rs->NTSET = 1;
    rs->NPT(1) = 2;
    rs->TIMES(1, 1) = 10930;
    rs->TIMES(2, 1) = 11030;
    set_channel(*rs, 1, "O3", 1, {0.05f, MISSING});
    set_channel(*rs, 2, "NO", 1, {0.5f, 0.4f});
    set_channel(*rs, 3, "K1", 0, {});
    for (int c = 1; c <= 3; ++c) {
        rs->CALFAC(c) = 1.0f;
        rs->CHW16(c) = 0;
    }
    // INSTIX is a place in INST, not an instrument number. The file shows the number found there,
    // so 1 is written as 12.
    rs->INSTIX(1) = 1;
    // Status 1 is written as the word OK, while the 7 of K1 has no word and stays a number.
    rs->STATUS(1) = 1;
    rs->PRIORY(1) = 1;
    // The file holds DIGITS less two: 5, 4 and 2 in the three channels are written as 3, 2 and 0.
    rs->DIGITS(1) = 5;
    rs->CHNKOD(1) = 3;
    rs->PRTORD(1) = 1;
    // SDEV decides what INIT means. With 0.0 it is an average and goes to the AVG and SDEV rows;
    // with INITIAL_SDEV, as for NO and K1, it is an initial value and goes to the INIT row.
    rs->INIT(1) = 0.05f;
    rs->SDEV(1) = 0.0f;
    rs->DFLAG(1, 1) = "R ";
    rs->PRIORY(2) = 2;
    rs->DIGITS(2) = 4;
    rs->ZERCOR(2) = 0.001f;
    rs->PRTORD(2) = 2;
    rs->INIT(2) = 0.5f;
    rs->SDEV(2) = INITIAL_SDEV;
    rs->STATUS(3) = 7;
    rs->DIGITS(3) = 2;
    rs->UNITS(3) = 8;
    rs->PRTORD(3) = -2;
    rs->INIT(3) = 0.35f;
    rs->SDEV(3) = INITIAL_SDEV;
    rs->NAUX = 2;
    rs->NAUXC(1) = 1;
    // Code and source are written as labels: 301 becomes N-INIT and source 3 COMPUT. In the entry
    // for NO, code 1 is plain INIT, and source 57 has no word and becomes #0057.
    rs->AUXCOD(1, 1) = 301;
    rs->AUXSRC(1, 1) = 3;
    rs->AUXVAL(1, 1) = 0.05f;
    rs->NAUXC(2) = 1;
    rs->AUXCOD(1, 2) = 1;
    rs->AUXSRC(1, 2) = 57;
    rs->AUXVAL(1, 2) = 0.5f;
    rs->NSDIST = 1;
    rs->WAVL(1) = 300;
    rs->SDIST(1) = 1.0f;
    return rs;
}

// The first column decides where a line goes. A blank puts it in a COMMENTS block, an exclamation
// mark writes it as a bare line between blocks, and N puts it under NOTES. The bare line splits
// the comments, so there are two COMMENTS blocks.
const char* kTextComments = "  first comment\r\n! shown\r\n  second\r\nN calibration\r\n";

// Compared byte for byte, so the blanks at the ends of these strings count. Channels are grouped
// by time set, with set 0 first, which puts K1 before O3 and NO. A value that is missing leaves a
// blank cell when another channel follows, as in the INIT row, and is dropped at the end of a row,
// as in AVG.
const std::vector<std::string> kTextFile = {
    "FILE    ,VZ1234",
    "FORMAT  , 1",
    "RUNDATE ,01-DEC-94       ",
    "TITLE   ,\"Propene - NOx                           \"",
    "UPDATED ,12/01/94 (10:30)",
    "TZERO   ,10930",
    "TEND    ,11130",
    "CHARSET ,  7",
    "PSTPDT  ,  1",
    "IRUNID  ,   11234",
    "K1      , 0.3500  ",
    "TEMP    , 300.0   ",
    "INST    ,  1",
    "   12 ,\"UVPHOT  \" ,\"Ozone monitor                           \"",
    "",
    "CHAN    ,  1",
    " NAME   , ,\"K1      \"",
    " INST   , ,    0",
    " PRIORY , ,    0",
    " STATUS , ,    7",
    " CALFAC , , 1.000",
    " ZERCOR , , 0.0",
    " PRTORD , ,   -2",
    " DIGITS , ,    0",
    " UNITS  , ,    8",
    " CHNKOD , ,    0",
    " INIT   , , 0.3500",
    " ENDCHAN",
    "",
    "CHAN    ,  2",
    " NAME   , ,\"O3      \", ,\"NO      \"",
    " INST   , ,   12     , ,    0",
    " PRIORY , ,    1     , ,    2",
    " STATUS , , OK       , , RAW",
    " DATA   ,   2,  1",
    "  10930 ,R, 0.05000  , , 0.5000  ",
    "  11030 , ,          , , 0.4000  ",
    " CALFAC , , 1.000    , , 1.000",
    " ZERCOR , , 0.0      , , 0.001000",
    " PRTORD , ,    1     , ,    2",
    " DIGITS , ,    3     , ,    2",
    " UNITS  , ,    1     , ,    1",
    " CHNKOD , ,    3     , ,    0",
    " INIT   , ,          , , 0.5000",
    " AVG    , , 0.05000  , ,",
    " SDEV   , , 0.0      , ,",
    " ENDCHAN",
    "",
    "SDIST   ,  1",
    "  300, 1.000   ",
    "",
    "AUX_DATA ,\"O3      \" ,   12 , 1 , 1",
    " N-INIT   , 0.05000 ,COMPUT  ",
    "",
    "AUX_DATA ,\"NO      \" ,    0 , 1 , 1",
    " INIT     , 0.5000  ,#0057   ",
    "",
    "COMMENTS",
    "first comment",
    "ENDCOMMENTS",
    "",
    "shown",
    "COMMENTS",
    "second",
    "ENDCOMMENTS",
    "",
    "NOTES",
    "&,calibration",
    "ENDNOTES",
    "",
};

TEST_F(KroFiles, RunIsWrittenLineByLine) {
    auto rs = text_run();
    const std::string text = save(*rs, kTextComments);
    EXPECT_EQ(text, crlf(kTextFile));
    EXPECT_TRUE(complete);
    EXPECT_EQ(rs->NCMT, 3);
}

TEST_F(KroFiles, WrittenFileReadsBackAndWritesTheSameBytes) {
    auto rs = text_run();
    const std::string first = save(*rs, kTextComments);
    auto back = fresh();
    ASSERT_EQ(load(*back, first), 0) << console();
    // Notes are written with an ampersand, so the N comes back as one. The other comment lines
    // keep their marks.
    EXPECT_EQ(comment_file(), "  first comment\r\n! shown\r\n  second\r\n& calibration\r\n");
    EXPECT_EQ(back->NCHAN, 3);
    EXPECT_EQ(back->NAME(1), "K1");  // time set 0 came first
    EXPECT_EQ(back->NAME(2), "O3");
    EXPECT_EQ(back->DFLAG(1, 2), "R ");
    EXPECT_EQ(back->DATA(2, 2), MISSING);
    EXPECT_EQ(back->ZERCOR(3), 0.001f);
    // The aux entries move with their channels: those of O3 are now under 2 and those of NO under
    // 3.
    EXPECT_EQ(back->AUXCOD(1, 2), 301);
    EXPECT_EQ(back->AUXSRC(1, 3), 57);
    // The channels are now in file order and the note has its new mark, so a second write has
    // nothing left to change.
    EXPECT_EQ(save(*back, comment_file()), first);
}

// Sets values that the text file has no place or too few columns for, then checks what comes back.
// The channels are renumbered on the way: O3 goes from 1 to 2, NO from 2 to 3 and K1 from 3 to 1,
// so the indexes below differ from those above.
TEST_F(KroFiles, WhatAWriteAndReadDoNotKeep) {
    auto rs = text_run();
    rs->PSTPDT = 0;
    rs->K1 = MISSING;
    rs->TEMP = 0.0f;
    rs->PR = 0.0f;
    rs->SDFAC = MISSING;
    rs->HDRX(2) = 4.0f;
    rs->DFLAG(1, 1) = "RX";
    rs->CHW1(1) = 5;
    rs->CHW9(1) = 9;
    rs->CHR3(1) = 3.0f;
    rs->INST(1).INSW(1) = 77;
    rs->SDEV(2) = -1.0f;             // negative, not the initial-value mark
    rs->INIT(3) = MISSING;
    rs->SDEV(3) = MISSING;
    rs->STATUS(2) = 12345;           // five characters
    auto back = fresh();
    ASSERT_EQ(load(*back, save(*rs)), 0) << console();
    // From here to HDRX the value set above is lost, and the field holds what the reader gives for
    // a missing line: PSTPDT 1, K1 0, TEMP missing, PR and SDFAC 1.
    EXPECT_EQ(back->PSTPDT, 1);
    EXPECT_EQ(back->K1, 0.0f);
    EXPECT_EQ(back->TEMP, MISSING);
    EXPECT_EQ(back->PR, 1.0f);
    EXPECT_EQ(back->SDFAC, 1.0f);
    EXPECT_EQ(back->HDRX(2), 0.0f);
    // The flag cell is one column wide, so only the first of the two characters is kept.
    EXPECT_EQ(back->DFLAG(1, 2), "R ");
    EXPECT_EQ(back->CHW1(2), 999);
    EXPECT_EQ(back->CHW9(2), 0);
    EXPECT_EQ(back->CHR3(2), 0.0f);
    EXPECT_EQ(back->NFLG(2), 2);
    // 8224 is hexadecimal 2020, two blanks read as one 16-bit word: the file has no cell for INSW,
    // and it comes back as blank text.
    EXPECT_EQ(back->INST(1).INSW(1), 8224);
    EXPECT_EQ(back->INIT(3), MISSING);  // NO: SDEV -1 was neither an average nor an initial value
    EXPECT_EQ(back->SDEV(3), INITIAL_SDEV);
    EXPECT_EQ(back->SDEV(1), INITIAL_SDEV);  // K1 without INIT and SDEV
    // The last four digits are kept, so 12345 loses its leading 1.
    EXPECT_EQ(back->STATUS(3), 2345);
}

TEST_F(KroFiles, TwelveChannelsMakeBlocksOfNineAndThree) {
    auto rs = fresh();
    rs->NTSET = 1;
    rs->NPT(1) = 2;
    rs->TIMES(1, 1) = 10000;
    rs->TIMES(2, 1) = 10100;
    // The values of channel c are c and 2c, so a value read into the wrong channel or row shows:
    // channel 12 must have 24 at the second time.
    for (int c = 1; c <= 12; ++c) set_channel(*rs, c, ("C" + std::to_string(c)).c_str(), 1, {float(c), 2.0f * c});
    const auto lines = test_support::text_lines(save(*rs));
    std::vector<std::string> blocks, data;
    for (const auto& l : lines) {
        // rfind from position 0 can only match at the start of the line, so this is a prefix test.
        if (l.rfind("CHAN    ,", 0) == 0) blocks.push_back(l);
        if (l.rfind(" DATA   ,", 0) == 0) data.push_back(l);
    }
    EXPECT_EQ(blocks, (std::vector<std::string>{"CHAN    ,  9", "CHAN    ,  3"}));
    // Both blocks name time set 1, which lets the reader join them again into one set of twelve
    // channels.
    EXPECT_EQ(data, (std::vector<std::string>{" DATA   ,   2,  1", " DATA   ,   2,  1"}));
    auto back = fresh();
    ASSERT_EQ(load(*back, save(*rs)), 0) << console();
    EXPECT_EQ(back->NTSET, 1);
    EXPECT_EQ(back->NCHAN, 12);
    EXPECT_EQ(back->NAME(10), "C10");
    EXPECT_EQ(back->DATA(2, 12), 24.0f);
}

TEST_F(KroFiles, ChannelOfNoTimeSetIsListedAsNotOutput) {
    auto rs = text_run();
    // The run has one time set, so no block takes NO, and the write must report it as left out and
    // not drop it silently.
    rs->ITSET(2) = 5;
    platform::TextFile cmt;
    // An earlier line shows that the writer appends to the list of bad runs and does not replace
    // it.
    test_support::write_file("BADRUNS.LIS", "earlier\r\n");
    const std::string text = save(*rs);
    EXPECT_FALSE(complete);
    const auto lines = test_support::text_lines(text);
    EXPECT_EQ(lines.back(), "ERROR: NO            0 NOT OUTPUT");
    EXPECT_TRUE(has(console(), "VZ1234:   1 NOT OUT\n"));
    // The file name is padded to 64 columns: six characters and 58 blanks.
    EXPECT_TRUE(has(console(), "File = VZ1234" + std::string(58, ' ') + " created WITH ERRORS."));
    EXPECT_EQ(lines_of("BADRUNS.LIS"), (std::vector<std::string>{"earlier", "VZ1234" + std::string(58, ' ') + ":   1 NOT OUT"}));
}

struct Aux {
    int code, source;
    const char* line;
    bool reads_back;
};

class KroAuxLabels : public KroFiles, public ::testing::WithParamInterface<Aux> {};

TEST_P(KroAuxLabels, EntryIsLabelledAndReadBack) {
    auto rs = fresh();
    set_channel(*rs, 1, "NO2", 0, {});
    rs->NAUX = 1;
    rs->NAUXC(1) = 1;
    rs->AUXCOD(1, 1) = static_cast<int16_t>(GetParam().code);
    rs->AUXSRC(1, 1) = static_cast<int16_t>(GetParam().source);
    rs->AUXVAL(1, 1) = 2.5f;
    const auto lines = test_support::text_lines(save(*rs));
    // The entry is the line right after its channel's head, so finding the head also finds the
    // entry. The assertion stops the test before an end iterator is used.
    const auto at = std::find(lines.begin(), lines.end(), "AUX_DATA ,\"NO2     \" ,    0 , 1 , 1");
    ASSERT_NE(at, lines.end());
    EXPECT_EQ(*(at + 1), GetParam().line);
    auto back = fresh();
    ASSERT_EQ(load(*back, save(*rs)), 0) << console();
    if (!GetParam().reads_back) {
        // A qualifier beyond the nine letters has no letter: the line stays a comment.
        EXPECT_EQ(back->NAUXC(1), 0);
        EXPECT_TRUE(has(comment_file(), "!  ?-NO2-F"));
        return;
    }
    EXPECT_EQ(back->AUXCOD(1, 1), GetParam().code);
    EXPECT_EQ(back->AUXSRC(1, 1), GetParam().source);
    EXPECT_EQ(back->AUXVAL(1, 1), 2.5f);
}

// The hundreds of a code choose the letter before the dash and the rest chooses the label: 301 is
// N- with label 1, 913 is I- with label 13. 1022 has ten hundreds, one more than there are
// letters, so it gets a question mark and cannot be read back. A source without a word is written
// as a number, as #0057 for 57 and #  -7 for -7.
INSTANTIATE_TEST_SUITE_P(Table, KroAuxLabels,
                         ::testing::Values(Aux{301, 3, " N-INIT   , 2.500   ,COMPUT  ", true},
                                           Aux{401, 3, " C-INIT   , 2.500   ,COMPUT  ", true},
                                           Aux{1, 57, " INIT     , 2.500   ,#0057   ", true},
                                           Aux{40, 0, " ERROR    , 2.500   ,        ", true},
                                           Aux{913, 40, " I-T1/2   , 2.500   ,Kd040   ", true},
                                           Aux{38, 22, " KD0398   , 2.500   ,LASTDT  ", true},
                                           Aux{5, -7, " Kd005    , 2.500   ,#  -7   ", true},
                                           Aux{1022, 1, " ?-NO2-F  , 2.500   ,DATA    ", false}));

TEST_F(KroFiles, QualifiedEntry38ReadsBackAsEntry39) {
    auto rs = fresh();
    set_channel(*rs, 1, "NO2", 0, {});
    rs->NAUX = 1;
    rs->NAUXC(1) = 1;
    // 2 in the hundreds and entry 38. The qualifier survives the trip but the entry comes back as
    // 39, while 38 without a qualifier, in the table above, reads back unchanged.
    rs->AUXCOD(1, 1) = 238;
    auto back = fresh();
    ASSERT_EQ(load(*back, save(*rs)), 0);
    EXPECT_EQ(back->AUXCOD(1, 1), 239);
}

TEST_F(KroFiles, BangCommentThatLooksLikeAKeywordStaysAComment) {
    auto rs = fresh();
    // The reader sets PSTPDT to 1 when its line is missing, and 1 is written as a line. Without
    // this the second write would have a line more than the first, and the last comparison would
    // fail.
    rs->PSTPDT = 1;
    const std::string text = save(*rs, "! TEND    , 2359\r\n! CHAN    ,  1\r\n");
    // The writer puts a blank before the text, because in column 1 the reader would take TEND and
    // CHAN for keywords.
    EXPECT_TRUE(has(text, "\r\n TEND    , 2359\r\n CHAN    ,  1\r\n"));
    auto back = fresh();
    ASSERT_EQ(load(*back, text), 0) << console();
    EXPECT_EQ(back->TEND, 0);
    EXPECT_EQ(back->NCHAN, 0);
    // The added blank is now part of the comment, hence two blanks after the mark. The text no
    // longer starts in column 1, so no further blank is added at the next write.
    EXPECT_EQ(comment_file(), "!  TEND    , 2359\r\n!  CHAN    ,  1\r\n");
    // Once off column 1 the text stays as it is.
    EXPECT_EQ(save(*back, comment_file()), text);
}

// The text lines and the instrument count are written even when there is nothing in them, with the
// texts padded to full width; the numbers of a fresh run give no lines.
TEST_F(KroFiles, EmptyRunGivesHeaderAndInstrumentCountOnly) {
    auto rs = fresh();
    EXPECT_EQ(save(*rs), crlf({"FILE    ,VZ1234", "FORMAT  , 1", "RUNDATE ,                ",
                               "TITLE   ,\"                                        \"", "UPDATED ,                ",
                               "INST    ,  0", ""}));
}

}  // namespace
}  // namespace rundata_test

namespace rundata_test {
namespace {

TEST_F(KroFiles, IntegerTooWideForItsColumnsIsReportedAsAnError) {
    auto rs = fresh();
    // SIDES has three columns, so 1123 becomes three asterisks. ICOMP is the second of the two
    // values the message counts. The file is still written, but complete is false.
    rs->SIDES = 1123;  // read from a damaged image
    rs->ICOMP = -32000;
    const std::string text = save(*rs);
    EXPECT_FALSE(complete);
    EXPECT_TRUE(has(text, "SIDES   ,***\r\n"));
    EXPECT_TRUE(has(console(), "ERROR: VZ1234:  2 value(s) too wide for their columns, written as *.\n"));
}

}  // namespace
}  // namespace rundata_test

namespace rundata_test {
namespace {

TEST_F(KroFiles, CommentThatLooksLikeTheBlockEndStaysInTheBlock) {
    auto rs = fresh();
    rs->PSTPDT = 1;
    const std::string text = save(*rs, "  ENDCOMMENTS of the operator\r\n  TEND    , 2359\r\n");
    // Inside a block only the end mark is looked for. That line therefore gets a blank in front to
    // move it off column 1, while TEND can stay there without being read as a keyword.
    EXPECT_TRUE(has(text, "COMMENTS\r\n ENDCOMMENTS of the operator\r\nTEND    , 2359\r\nENDCOMMENTS\r\n"));
    auto back = fresh();
    ASSERT_EQ(load(*back, text), 0) << console();
    EXPECT_EQ(back->TEND, 0);
    // The first line comes back with three blanks: the two of the comment mark and the one the
    // writer added.
    EXPECT_EQ(comment_file(), "   ENDCOMMENTS of the operator\r\n  TEND    , 2359\r\n");
}

}  // namespace
}  // namespace rundata_test
