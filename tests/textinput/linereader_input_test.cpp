/*
 * Runs INBUF, FILEIN and INITIN through whole input sessions: a test writes files to the temporary
 * directory, queues keyboard text with type(), pulls lines with next() or all(), and compares them
 * and the console text with what is expected. FILEIN takes its file name from in.LINE, the field
 * INBUF also delivers lines in, so the name is set right before the call. in.IU tells where input
 * stands: 5 is the keyboard, 1 and up are nested files, and -1 is an input that failed and stays
 * ended, which INITIN can start again.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "linereader_fixture.h"

namespace {

using Lines = std::vector<std::string>;
using textinput_test::LineReaderTest;

// The base SetUp has already run INITIN with a nesting limit of 3, so a test that needs another
// limit calls INITIN again.
class LineReaderInput : public LineReaderTest {};

TEST_F(LineReaderInput, KeyboardLinesCommentsAndEscapedAt) {
    // In "@@!x" the doubled "@" stands for one literal "@", so the line is neither an include nor
    // a comment. The indented line keeps its leading blanks and loses the trailing ones and the
    // carriage return: 3 + 8 = 11 characters.
    type("FIRST LINE\n!a comment\n\n@@!x\n   indented  \r\n" + std::string(170, 'L') + "\n");
    EXPECT_EQ(next(), "FIRST LINE");
    EXPECT_EQ(in.IU, 5);
    EXPECT_EQ(next(), "");  // the comment is never delivered; the blank line is
    EXPECT_EQ(in.LINLEN, 0);
    EXPECT_EQ(next(), "@!x");
    EXPECT_EQ(in.LINLEN, 3);
    EXPECT_EQ(next(), "   indented");
    EXPECT_EQ(in.LINLEN, 11);
    // A line longer than LINE is refused, not delivered cut.
    EXPECT_EQ(next(), "<end>");
    // Refusing the 170 characters does not fail the input, so IU stays 5 instead of going to -1.
    EXPECT_EQ(in.IU, 5);
    EXPECT_EQ(in.bad_lines, 1);
}

// Lines are kept up to their first 160 characters (trailing blanks do not
// count); a longer one is reported with its file and line and skipped, a long
// comment is not; a file without a line end in sight is given up.
TEST_F(LineReaderInput, LongLinesAreRefusedInBoundedMemory) {
    const std::string full(160, 'F');
    file("L.INP", full + "   \nA\n" + std::string(161, 'X') + "\n!" + std::string(5000, 'c') + "\r\n" +
                      std::string(9000, 'Y') + "\r\nB\r\n");
    in.LINE = path("L.INP");
    textinput::FILEIN(in, con);
    EXPECT_EQ(all(), (Lines{full, "A", "B"}));
    EXPECT_EQ(in.bad_lines, 2);
    const std::string name = path("L.INP");
    EXPECT_EQ(console_lines(),
              (Lines{"INBUF:  Line      3 of file = " + name + " is longer than  160 characters; it is skipped.",
                     "INBUF:  Line      5 of file = " + name + " is longer than  160 characters; it is skipped."}));
}

TEST_F(LineReaderInput, FileWithoutALineEndIsGivenUp) {
    file("M.INP", "M1\n@" + path("Z.INP") + "\nM2\n");
    {
        std::ofstream z(path("Z.INP"), std::ios::binary);
        const std::string piece(65536, '\0');
        // The loop also writes a piece when n equals the limit, so the file is sure to exceed it:
        // with the 1048576 named in the message, 17 pieces of 65536 bytes make 1114112.
        for (std::size_t n = 0; n <= textinput::longest_record; n += piece.size()) z << piece;
    }
    in.LINE = path("M.INP");
    textinput::FILEIN(in, con);
    // Giving up Z.INP acts like reaching its end, so the including file carries on with M2.
    EXPECT_EQ(all(), (Lines{"M1", "M2"}));
    EXPECT_EQ(in.bad_lines, 1);
    EXPECT_EQ(console_lines(), (Lines{"INBUF:  No line end within 1048576 characters in file = " + path("Z.INP") +
                                      "; the rest of the file is skipped."}));
    // The buffer that grew for the endless record must have shrunk again by now. Capacity may
    // exceed the length a string was asked to hold, so the check leaves a factor of two.
    EXPECT_LE(in.reader.record.capacity(), 2 * textinput::kept_record_length);
}

TEST_F(LineReaderInput, PromptPrecedesEachKeyboardRead) {
    type("!skipped\nA\n@\nB\n");
    // The first 13 characters are exactly "Next command:". Four keyboard lines are read under that
    // prompt, the comment and the lone "@" included, which gives four prompts for two delivered
    // lines; the last call has N = 0 and adds none.
    const std::string prompt = "Next command:   ignored part";
    EXPECT_EQ(next(prompt, 13), "A");
    EXPECT_EQ(next(prompt, 13), "B");  // a lone "@" on the keyboard reads on
    EXPECT_EQ(next(prompt, 0), "<end>");
    EXPECT_EQ(console_lines(), (Lines{"Next command:", "Next command:", "Next command:", "Next command:"}));
}

// The prompt is an 80-character text: PROMPT(1:N) reaching past the text given
// is blank-padded, on the keyboard and in the echo lines alike.
TEST_F(LineReaderInput, PromptIsTakenBlankPaddedToN) {
    type("K1\n");
    // N = 7 is three more than the length of "Run:", so three blanks follow it. The echo line
    // below has four, because one more blank separates the prompt from the text.
    EXPECT_EQ(next("Run:", 7), "K1");
    EXPECT_EQ(console_lines(), Lines{"Run:   "});
    out.str("");
    file("A.INP", "A1\n");
    in.LINE = path("A.INP");
    textinput::FILEIN(in, con);
    in.ECHO = true;
    EXPECT_EQ(next("Run:", 7), "A1");
    EXPECT_EQ(console_lines(), Lines{"Run:    A1"});
}

TEST_F(LineReaderInput, IncludedFilesNestAndResume) {
    file("A.INP", "A1\r\n@" + path("B.INP") + "\r\nA2\r\n");
    file("B.INP", "B1\n!comment in B\n@@B2\n");
    type("K1\n@" + path("A.INP") + "\nK2\n");
    std::vector<std::pair<std::string, int>> got;
    // IU is read after the call, so it belongs to the line just delivered: A.INP is unit 1, B.INP
    // is unit 2, and A2 comes from unit 1 again.
    for (std::string l = next(); l != "<end>"; l = next()) got.emplace_back(l, in.IU);
    const std::vector<std::pair<std::string, int>> expected = {{"K1", 5},  {"A1", 1}, {"B1", 2},
                                                               {"@B2", 2}, {"A2", 1}, {"K2", 5}};
    EXPECT_EQ(got, expected);
    EXPECT_EQ(console_lines(), Lines{});  // no echo by default
}

TEST_F(LineReaderInput, NestingLimitEndsTheInputInFailure) {
    file("M.INP", "M1\n@" + path("L2.INP") + "\nM2\n");
    file("L2.INP", "L2\n@" + path("L3.INP") + "\n");
    file("L3.INP", "L3\n@" + path("L4.INP") + "\nNEVER\n");
    file("L4.INP", "L4\n");
    type("KEYBOARD\n");
    in.LINE = path("M.INP");
    textinput::FILEIN(in, con);
    ASSERT_EQ(in.INSTAT, 0);
    // M, L2 and L3 fill the three levels, so including L4.INP would need a fourth. The rest of L3
    // and M is dropped, not resumed.
    EXPECT_EQ(all(), (Lines{"M1", "L2", "L3"}));
    EXPECT_EQ(in.IU, -1);
    EXPECT_EQ(console_lines(), Lines{"INDIRECT NESTING OF MORE THAN 3 NOT ALLOWED"});
    for (int unit = 1; unit <= 4; ++unit) EXPECT_FALSE(in.reader.files(unit).is_open()) << unit;
    // A further call ends at once: the keyboard is not read.
    EXPECT_EQ(next(), "<end>");
    EXPECT_EQ(in.IU, -1);
    EXPECT_EQ(keyboard.tellg(), 0);
}

TEST_F(LineReaderInput, LoneAtAtTheDeepestLevelHitsTheLimitToo) {
    textinput::INITIN(in, 1);
    // A lone "@" inside a file needs a level of its own. M.INP already takes the single one
    // allowed, so the "@" fails as a named file would.
    file("M.INP", "M1\n@\nM2\n");
    in.LINE = path("M.INP");
    textinput::FILEIN(in, con);
    EXPECT_EQ(all(), Lines{"M1"});
    EXPECT_EQ(in.IU, -1);
    EXPECT_EQ(console_lines(), Lines{"INDIRECT NESTING OF MORE THAN 1 NOT ALLOWED"});
}

TEST_F(LineReaderInput, LoneAtInAFileOnlyInputReturnsToTheKeyboard) {
    file("M.INP", "M1\n@" + path("S.INP") + "\nM2\n");
    // This "@" sits on level 2 of 3, so there is room and input moves to the keyboard although
    // FILEIN started it. When the keyboard runs out the input ends; S2 and M2 are not returned to.
    file("S.INP", "S1\n@\nS2\n");
    type("K1\n");
    in.LINE = path("M.INP");
    textinput::FILEIN(in, con);
    EXPECT_EQ(all(), (Lines{"M1", "S1", "K1"}));
    EXPECT_EQ(in.IU, 5);
}

TEST_F(LineReaderInput, FileOnlyInputEndsWithItsFile) {
    file("M.INP", "M1\n@" + path("S.INP") + "\nM2\n");
    file("S.INP", "S1\n");
    type("KEYBOARD\n");
    in.LINE = path("M.INP");
    textinput::FILEIN(in, con);
    EXPECT_TRUE(in.FONLY);
    EXPECT_EQ(all(), (Lines{"M1", "S1", "M2"}));
    // A normal end puts IU back to 5 even though the keyboard was not read.
    EXPECT_EQ(in.IU, 5);
    EXPECT_EQ(keyboard.tellg(), 0);
    // The end of the file stays the end: the keyboard is not read after it.
    EXPECT_EQ(next(), "<end>");
    EXPECT_EQ(keyboard.tellg(), 0);
    // Another file-only input starts over.
    in.LINE = path("S.INP");
    textinput::FILEIN(in, con);
    EXPECT_EQ(all(), (Lines{"S1"}));
}

TEST_F(LineReaderInput, FailedIncludeFromTheKeyboardAsksAgain) {
    const std::string missing = path("NOPE.INP");
    file("YES.INP", "Y1\n");
    type("@" + missing + "\n@" + path("YES.INP") + "\nK\n");
    // The message is shown and the next keyboard line is read within the same call, so the caller
    // gets Y1 and sees no failure status.
    EXPECT_EQ(all(), (Lines{"Y1", "K"}));
    EXPECT_EQ(console_lines(), (Lines{"INBUF:  Error opening @file = " + missing, "Try again. "}));
}

TEST_F(LineReaderInput, FailedIncludeFromAFileEndsTheInputInFailure) {
    const std::string missing = path("NOPE.INP");
    file("A.INP", "A1\n@" + path("B.INP") + "\nA2\n");
    file("B.INP", "B1\n@" + missing + "\nB2\n");
    type("@" + path("A.INP") + "\nK\n");
    // Inside a file the failure is final: B2, A2 and K are withheld, and no "Try again. " appears
    // as it does for a name typed at the keyboard.
    EXPECT_EQ(all(), (Lines{"A1", "B1"}));
    EXPECT_EQ(in.INSTAT, 2);
    EXPECT_EQ(in.IU, -1);
    EXPECT_EQ(console_lines(), Lines{"INBUF:  Error opening @file = " + missing});
    for (int unit = 1; unit <= 4; ++unit) EXPECT_FALSE(in.reader.files(unit).is_open()) << unit;
    // The keyboard line after the "@" line is still there, but the input stays ended.
    const auto before = keyboard.tellg();
    textinput::INBUF(in, con, "Prompt", 6);
    EXPECT_EQ(in.INSTAT, 2);
    EXPECT_EQ(keyboard.tellg(), before);
    EXPECT_EQ(console_lines().size(), 1u);  // no prompt either
    // INITIN starts over with the keyboard.
    textinput::INITIN(in, 3);
    EXPECT_EQ(next(), "K");
}

TEST_F(LineReaderInput, ReaderCommands) {
    // Skipping in A.INP lasts until the next line that begins with "@#", whatever follows it:
    // "not" and "@not a command" are passed over, "@#anything" stops the skip, and A3 is
    // delivered.
    file("A.INP",
         "A1\n@" + path("B.INP") + "\nA2\n@#SK\nnot\n@not a command\n@#anything\nA3\n@#NS\n@#XY ignored\n@#end\nA4\n");
    file("B.INP", "B1\n@#SK\nB2 skipped\n!x\n");
    type("@" + path("A.INP") + "\nK\n");
    // "@#SK" to the end of B is the end of B; an unknown or lower-case command is ignored.
    EXPECT_EQ(all(), (Lines{"A1", "B1", "A2", "A3", "A4", "K"}));
}

TEST_F(LineReaderInput, EndCommandClosesEveryFile) {
    file("A.INP", "A1\n@" + path("B.INP") + "\nA2\n");
    file("B.INP", "B1\n@#END of the data\nB2\n");
    type("@" + path("A.INP") + "\nK\n");
    EXPECT_EQ(all(), (Lines{"A1", "B1"}));
    EXPECT_EQ(in.IU, 5);
    for (int unit = 1; unit <= 4; ++unit) EXPECT_FALSE(in.reader.files(unit).is_open()) << unit;
    // Unlike the end after a failed include, this one is reported once and the keyboard then goes
    // on with K.
    EXPECT_EQ(next(), "K");
}

TEST_F(LineReaderInput, EchoLinesAreExact) {
    const std::string b = path("B.INP");
    file("A.INP", "@#SH\nA1\n!note\n@" + b + "\n@#SK\nskipped  \n@#\n@#NS\nA2\n");
    file("B.INP", "B1\n");
    in.LINE = path("A.INP");
    textinput::FILEIN(in, con);  // ECHO is still off here
    Lines got;
    for (std::string l = next("Data>", 5); l != "<end>"; l = next("Data>", 5)) got.push_back(l);
    EXPECT_EQ(got, (Lines{"A1", "B1", "A2"}));
    // "@#SH" is not listed because echo was still off when it was read, while "@#NS" is listed
    // because echo was still on. The bare "@#" ends the skip but still carries the skip mark.
    // After "@#NS" neither A2 nor the closing of unit 1 is shown.
    const Lines expected = {
        "Data> A1",
        "Data> !note",
        "Data> @" + b,
        "---------- INPUT FROM FILE = " + b + ",  UNIT =  2 ----------",
        "",
        "Data> B1",
        "           UNIT = 2 CLOSED.",
        "",
        "Data> @#SK",
        "(SKIP) skipped",
        "(SKIP) @#",
        "Data> @#NS",
    };
    EXPECT_EQ(console_lines(), expected);
}

TEST_F(LineReaderInput, FileinClosesOpenFilesAndReportsItsFile) {
    file("A.INP", "A1\n@" + path("B.INP") + "\nA2\n");
    file("B.INP", "B1\nB2\n");
    file("C.INP", "C1\n");
    type("@" + path("A.INP") + "\n");
    EXPECT_EQ(next(), "A1");
    EXPECT_EQ(next(), "B1");
    // Echo is turned on after A.INP and B.INP were opened, so the console shows their closing but
    // not their opening.
    in.ECHO = true;
    in.LINE = path("C.INP");
    textinput::FILEIN(in, con);
    EXPECT_EQ(in.INSTAT, 0);
    EXPECT_EQ(in.IU, 1);
    EXPECT_FALSE(in.reader.files(2).is_open());
    EXPECT_EQ(next(), "C1");
    EXPECT_EQ(next(), "<end>");
    const Lines expected = {
        "           UNIT = 1 CLOSED.",
        "",
        "           UNIT = 2 CLOSED.",
        "",
        "---------- INPUT FROM FILE GIVEN AT CALL TO FILEIN ----------",
        " C1",
        "           UNIT = 1 CLOSED.",
        "",
    };
    EXPECT_EQ(console_lines(), expected);
}

TEST_F(LineReaderInput, FileinOfAMissingFileEndsThatInput) {
    in.LINE = path("NONE.INP");
    type("K\n");
    textinput::FILEIN(in, con);
    // INSTAT = 1 is the one sign of the missing file, as nothing is printed. The next call reports
    // the end and does not fall back to the keyboard.
    EXPECT_EQ(in.INSTAT, 1);
    EXPECT_EQ(next(), "<end>");
    EXPECT_EQ(keyboard.tellg(), 0);
    EXPECT_EQ(console_lines(), Lines{});
}

TEST_F(LineReaderInput, InitinResetsTheReader) {
    file("A.INP", "A1\nA2\n");
    type("@" + path("A.INP") + "\nK\n");
    in.ECHO = true;
    in.FONLY = true;
    in.INSTAT = 1;
    // The limit of 9 is cut to 4, while the 0 given further down is kept.
    textinput::INITIN(in, 9);
    EXPECT_EQ(in.MAXNST, 4);
    EXPECT_FALSE(in.ECHO);
    EXPECT_FALSE(in.FONLY);
    EXPECT_EQ(in.INSTAT, 1);  // left as it was
    EXPECT_EQ(next(), "A1");
    // A2 is still unread here. Closing A.INP discards it, and the keyboard resumes after its "@"
    // line.
    textinput::INITIN(in, 0);  // closes the open file
    EXPECT_EQ(in.IU, 5);
    EXPECT_EQ(in.MAXNST, 0);
    EXPECT_FALSE(in.reader.files(1).is_open());
    EXPECT_EQ(next(), "K");
}

TEST_F(LineReaderInput, NoIncludesWhenTheLimitIsZero) {
    file("A.INP", "A1\n");
    // At the keyboard a lone "@" uses no level and is passed over even with a limit of 0; the
    // named file would need level 1 and ends the input.
    type("@\nK\n@" + path("A.INP") + "\n");
    textinput::INITIN(in, 0);
    EXPECT_EQ(next(), "K");  // a lone "@" still reads on
    EXPECT_EQ(next(), "<end>");
    EXPECT_EQ(in.IU, -1);
    EXPECT_EQ(console_lines(), Lines{"INDIRECT NESTING OF MORE THAN 0 NOT ALLOWED"});
}

}  // namespace
