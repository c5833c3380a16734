// Spectral distributions: the .SDR file and in-line forms, their special
// lines, the point limit, the response correction and the error messages.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "boxmodel/chemistry/photolysis_spectra.h"
#include "boxmodel/chemistry/sdread.h"
#include "boxmodel/chemistry/sdread_points.h"
#include "light_harness.h"
#include "platform/stop.h"

namespace {

using boxmodel::SDREAD;

// Both readers set LNEWSD before calling SDREAD, so a test can tell a read that leaves it on from
// a failed one that clears it. Files go into the fixture's own directory, which SDRDIR is pointed
// at.
class SdRead : public lighttest::LightTest {
protected:
    // Reads `text` as the file <dir>/LAMP.SDR named by ".SD-LAMP".
    void read_file(const std::string& text, const char* name = "LAMP") {
        write_file(std::string(name) + ".SDR", text);
        s().files.SDRDIR = prefix();
        s().names.SDFILE = name;
        s().run.LNEWSD = true;
        SDREAD(s(), out(), *input);
    }
    void read_in_line(const std::string& text) {
        input_from(text);
        s().names.SDFILE = "";
        s().run.LNEWSD = true;
        SDREAD(s(), out(), *input);
    }
    // Value of point k of the stored spectrum.
    float value(int k) {
        // Between neighbouring points the spectrum is stored as a line, SA + SB * wavelength. The
        // last point has no piece to its right, so SA holds its value directly. For points 0.30 1
        // and 0.40 2 the first piece has slope 10 and intercept -2, giving 1 at 0.30.
        const auto& sp = s().spectrum;
        return k < s().run.NSWL ? sp.SA(k) + sp.SB(k) * sp.SWL(k) : sp.SA(k);
    }
};

struct LinesCase {
    const char* name;
    std::string text;
    int points;      // NSWL after the read (0 after an error)
    int ierr;
    float last_wl;     // wavelength of the last point when read
    float last_value;  // and its value
};

// The column rules decide several cases. A line whose first eight columns are blank ends the
// spectrum, while a number starting in column 8 is still a point. In the column 80 case, 0.40 and
// 76 blanks fill the line, so 2.0 starts in column 81.
TEST_F(SdRead, SpecialLinesOfTheFileForm) {
    const LinesCase cases[] = {
        {"end of file ends", "LABEL\n0.30 1.0\n0.40 2.0\n", 2, 0, 0.40f, 2.0f},
        {"#END ends, rest unread", "LABEL\n0.30 1.0\n0.40 2.0\n#END\n0.50 junk\n", 2, 0, 0.40f, 2.0f},
        {"blank line ends", "LABEL\n0.30 1.0\n0.40 2.0\n\n0.50 3.0\n", 2, 0, 0.40f, 2.0f},
        {"eight blank columns end", "LABEL\n0.30 1.0\n0.40 2.0\n        0.50 3.0\n", 2, 0, 0.40f, 2.0f},
        {"seven blank columns do not", "LABEL\n0.30 1.0\n0.40 2.0\n       0.50 3.0\n", 3, 0, 0.50f, 3.0f},
        {"comments skipped", "LABEL\n!first\n0.30 1.0\n! 0.35 9\n0.40 2.0\n", 2, 0, 0.40f, 2.0f},
        {"separators comma, = and TAB", "LABEL\n0.30,1.0\n0.35=1.5\n0.40\t2.0\n", 3, 0, 0.40f, 2.0f},
        // The value beyond column 80 is not seen: a blank field reads as 0.
        {"only columns 1-80 count", "LABEL\n0.30 1.0\n0.40" + std::string(76, ' ') + "2.0\n", 2, 0, 0.40f, 0.0f},
        {"an overlong line is cut, the next read whole",
         "LABEL\n0.30 1.0\n0.40 2.0" + std::string(200000, ' ') + "junk\r\n0.50 3.0\n", 3, 0, 0.50f, 3.0f},
        {"label then #END: too few", "LABEL\n#END\n", 0, 2, 0.0f, 0.0f},
        {"one point: too few", "LABEL\n0.30 1.0\n", 0, 2, 0.0f, 0.0f},
        {"undecodable", "LABEL\n0.30 1.0\n0.40 x2\n", 0, 2, 0.0f, 0.0f},
        {"empty file", "", 0, 2, 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        reset();
        read_file(c.text);
        // A failed read reports 0 points even where some were decoded before the error, as with
        // the single good point ahead of "0.40 x2".
        EXPECT_EQ(s().run.NSWL, c.points) << c.name;
        EXPECT_EQ(s().run.IERR, c.ierr) << c.name;
        if (c.ierr == 0) {
            EXPECT_FLOAT_EQ(s().spectrum.SWL(c.points), c.last_wl) << c.name;
            EXPECT_FLOAT_EQ(value(c.points), c.last_value) << c.name;
            // Every successful case starts with the value 1, so a label or comment line taken for
            // a point would show here.
            EXPECT_FLOAT_EQ(value(1), 1.0f) << c.name;
            EXPECT_TRUE(s().run.LNEWSD) << c.name;
        } else {
            EXPECT_FALSE(s().run.LNEWSD) << c.name;  // a failed spectrum computes no rates
        }
    }
}

TEST_F(SdRead, FailedSpectrumGivesTheBlockEndNothingToComputeFrom) {
    read_file("L\n0.30 1\n0.40 2\n");
    ASSERT_EQ(s().run.NSWL, 2);
    // Two good points precede the bad line, so the count of 0 shows that neither the earlier
    // spectrum nor the part just read is left for use.
    read_file("L\n0.30 1\n0.40 2\n0.50 bad\n");
    EXPECT_EQ(s().run.IERR, 2);
    EXPECT_EQ(s().run.NSWL, 0);
    EXPECT_FALSE(s().run.LNEWSD);
    photolysis_types(1);
    s().model.COEF(101) = 4.0f;  // the default rate restored at the block start
    s().run.PHREFI = 1;
    s().run.PHREF = 1.0f;
    // The error count and listing are cleared after the failed read, so what is checked below
    // comes from SETPHK alone. It must keep the rate 4 and report no further error.
    s().run.NERR = 0;
    listing.clear();
    boxmodel::SETPHK(s(), out());
    EXPECT_EQ(s().model.COEF(101), 4.0f);
    EXPECT_EQ(s().run.NERR, 0);
    const std::vector<std::string> expected = {"+"};
    EXPECT_EQ(listing_lines(), expected);
}

TEST_F(SdRead, ErrorMessages) {
    struct Case {
        const char* name;
        const char* text;  // nullptr: no file
        std::vector<std::string> tail;
    };
    const Case cases[] = {
        {"open", nullptr, {"", " CAN'T OPEN SDIST FILE.  FILENAME = 'LAMP        '"}},
        {"empty", "", {"", " THIS SDIST FILE IS EMPTY"}},
        {"too few 0", "L\n#END\n", {"", " NEED AT LEAST 2 WAVELENGTHS TO DEFINE SDIST.  0 INPUT."}},
        {"too few 1", "L\n0.3 1\n", {"", " NEED AT LEAST 2 WAVELENGTHS TO DEFINE SDIST.  1 INPUT."}},
        {"undecodable", "L\n0.3 1\n0.4 A\n", {"", " UNDECODABLE INPUT LINE = 0.4 A" + std::string(75, ' ')}},
        {"below", "L\nUNCO\n0.24 1\n0.3 1\n", {"", " ATTEMPT TO CORRECT SDIST FOR WL<.250"}},
    };
    for (const auto& c : cases) {
        reset();
        // With the echo off, the listing holds nothing but the error text, which lets the whole
        // listing be compared. The file name is padded to 12 columns and the undecodable line to
        // 80. The 0.24 point is an error because UNCO asks for a correction that starts at 0.250.
        s().run.LECHO = false;
        if (c.text) {
            read_file(c.text);
        } else {
            s().files.SDRDIR = prefix();
            s().names.SDFILE = "LAMP";
            SDREAD(s(), out(), *input);
        }
        EXPECT_EQ(s().run.IERR, 2) << c.name;
        EXPECT_EQ(listing_lines(), c.tail) << c.name;
    }
}

// A file without line ends gives one cut line, then its end: the label, and
// no points.
TEST_F(SdRead, FileWithoutLineEndsIsAnEmptySpectrum) {
    s().run.LECHO = false;
    // The link makes the file an endless run of zero bytes, so the read returns only if the search
    // for the line end has a limit. That limit must lie beyond the 200000 blanks of the overlong
    // line case above, where the following line is still read whole.
    std::filesystem::create_symlink("/dev/zero", path("LAMP.SDR"));
    s().files.SDRDIR = prefix();
    s().names.SDFILE = "LAMP";
    SDREAD(s(), out(), *input);
    EXPECT_EQ(s().run.IERR, 2);
    const std::vector<std::string> expected = {"", " NEED AT LEAST 2 WAVELENGTHS TO DEFINE SDIST.  0 INPUT."};
    EXPECT_EQ(listing_lines(), expected);
}

// Five pairs fit on a row, so six points are the smallest set that needs a continuation row. The
// label is padded to 80 columns.
TEST_F(SdRead, EchoOfFileLabelAndPairs) {
    read_file("Blacklight 1987\n0.30 1\n0.31 2\n0.32 3\n0.33 4\n0.34 5\n0.35 6\n");
    const std::vector<std::string> expected = {
        "",
        " SPECTRAL DISTRIBUTION FILE = LAMP        ",
        "",
        "     LABEL = Blacklight 1987" + std::string(65, ' '),
        "      (WL,SDIST) =  (0.300  1.000E+00)  (0.310  2.000E+00)  (0.320  3.000E+00)  (0.330  4.000E+00)  (0.340  "
        "5.000E+00)",
        "                     (0.350  6.000E+00)",
    };
    EXPECT_EQ(listing_lines(), expected);
}

TEST_F(SdRead, TwelveHundredPointsAreAcceptedAndOneMoreStops) {
    std::string text = "L\n";
    // The wavelengths run from 0.2501 to 0.3700 in steps that survive the six decimals of
    // std::to_string, so no two points coincide.
    for (int k = 1; k <= 1200; ++k) text += std::to_string(0.25 + k * 1e-4) + " 1.0\n";
    read_file(text + "#END\n");
    EXPECT_EQ(s().run.IERR, 0);
    EXPECT_EQ(s().run.NSWL, 1200);
    reset();
    // The #END of the first read went into a temporary string, so this line really follows point
    // 1200 and becomes point 1201. Passing the limit stops the program by exception instead of
    // setting IERR.
    text += "0.9 1.0\n";
    try {
        read_file(text);
        FAIL() << "1201 points accepted";
    } catch (const platform::ProgramStop& e) {
        EXPECT_EQ(e.message, "INCREASE MAXSWL IN SDREAD");
        EXPECT_EQ(e.status, 0);
    }
}

// UNCO stands between the points, yet those before it are corrected too. The factors are 1.5 at
// 0.25, 1.1 at 0.26 and 0.59 at 0.30, so 0.255 gets 1.3 and the value 2 at 0.30 becomes 1.18. At
// 0.50 the factor is 1, and longer wavelengths keep their values.
TEST_F(SdRead, ResponseCorrectionAfterReadingWhereverUncoStands) {
    read_file("L\n0.25 1\n0.255 1\n0.30 2\nUNCO\n0.50 1\n0.55 1\n0.60 3\n");
    ASSERT_EQ(s().run.IERR, 0);
    ASSERT_EQ(s().run.NSWL, 6);
    EXPECT_FLOAT_EQ(value(1), 1.5f);
    EXPECT_NEAR(value(2), 1.3f, 1e-5);  // halfway between 1.5 and 1.1
    EXPECT_FLOAT_EQ(value(3), 2 * 0.59f);
    EXPECT_FLOAT_EQ(value(4), 1.0f);
    EXPECT_FLOAT_EQ(value(5), 1.0f);  // above 0.50: unchanged
    EXPECT_FLOAT_EQ(value(6), 3.0f);
    const auto lines = listing_lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "     RESPONSE CORRECTIONS APPLIED"), lines.end());
}

TEST_F(SdRead, ResponseFactorsAreTheTable) {
    EXPECT_EQ(boxmodel::response_factor(1), 1.5f);
    EXPECT_EQ(boxmodel::response_factor(11), 0.464f);
    EXPECT_EQ(boxmodel::response_factor(15), 0.46f);
    EXPECT_EQ(boxmodel::response_factor(26), 1.0f);
    // Every tabulated wavelength meets its factor exactly.
    std::string text = "L\nUNCO\n";
    // Entry k of the table belongs to 0.250 + 0.010 * (k - 1), so the loop from 0 to 25 writes
    // 0.250 to 0.500. All raw values are 1, which makes each corrected value equal to its factor.
    // The first point also shows that 0.250 itself is allowed.
    for (int k = 0; k <= 25; ++k) text += "0." + std::to_string(250 + 10 * k) + " 1\n";
    read_file(text);
    ASSERT_EQ(s().run.NSWL, 26);
    for (int k = 1; k <= 26; ++k) EXPECT_FLOAT_EQ(value(k), boxmodel::response_factor(k)) << k;
}

TEST_F(SdRead, RepeatedWavelengthMakesAZeroWidthPiece) {
    read_file("L\n0.30 1\n0.35 2\n0.35 4\n0.40 5\n");
    ASSERT_EQ(s().run.NSWL, 4);
    // A slope taken over this pair would divide by a zero width, so the piece is stored as zeros.
    // Point 3 starts the next piece with its own value 4, which leaves a jump from 2 to 4 at 0.35.
    EXPECT_EQ(s().spectrum.SA(2), 0.0f);
    EXPECT_EQ(s().spectrum.SB(2), 0.0f);
    EXPECT_FLOAT_EQ(value(3), 4.0f);
}

TEST_F(SdRead, NameStartsInColumnFiveAndGetsTheExtension) {
    // ".SD- BLK": column 5 blank, so the name is empty and the file is "<SDR dir>.SDR".
    write_file(".SDR", "L\n0.30 1\n0.40 1\n");
    // The files differ in their number of points, so NSWL tells which one was opened: 2 for .SDR,
    // 3 for this one and 4 for lower.sdr.
    write_file("BLK.SDR", "L\n0.30 1\n0.40 1\n0.50 1\n");
    s().files.SDRDIR = prefix();
    s().names.SDFILE = " BLK";
    SDREAD(s(), out(), *input);
    EXPECT_EQ(s().run.IERR, 0);
    EXPECT_EQ(s().run.NSWL, 2);
    // A name in another case is found by the case rule; text after a blank is not part of it.
    write_file("lower.sdr", "L\n0.30 1\n0.40 1\n0.50 1\n0.60 1\n");
    s().names.SDFILE = "LOWER X";
    SDREAD(s(), out(), *input);
    EXPECT_EQ(s().run.IERR, 0);
    EXPECT_EQ(s().run.NSWL, 4);
}

TEST_F(SdRead, InLineSpectrumLeavesTheNextCommandToTheReader) {
    read_in_line("My lamp\n0.30 1\n! note\n0.40 2\n#END\n.INT\n");
    EXPECT_EQ(s().run.IERR, 0);
    EXPECT_EQ(s().run.NSWL, 2);
    // The next line read must be the one right after #END. Had SDREAD read one line ahead, or left
    // #END unread, the command would be lost or preceded by a stray line.
    textinput::INBUF(*input, console, "RDCKC: ", 7);
    EXPECT_EQ(input->INSTAT, 0);
    EXPECT_EQ(input->LINE.trimmed(), ".INT");
}

TEST_F(SdRead, InLineEndOfInputEndsTheSpectrum) {
    read_in_line("My lamp\n0.30 1\n0.40 2\n");
    EXPECT_EQ(s().run.IERR, 0);
    EXPECT_EQ(s().run.NSWL, 2);
    // Running out of input is a normal end for the spectrum, but the status 2 stays in the input
    // state, where the caller can still see it.
    EXPECT_EQ(input->INSTAT, 2);
}

TEST_F(SdRead, InLineWithoutData) {
    // An #END in the place of the label counts as no data at all, with its own message. After a
    // label, the file form reports too few wavelengths instead.
    for (const char* text : {"", "#END\n"}) {
        reset();
        // Set after reset(), so that the 0 checked below must come from the failed read itself.
        s().run.NSWL = 5;  // an earlier spectrum does not survive a failed one
        read_in_line(text);
        EXPECT_EQ(s().run.IERR, 2) << text;
        EXPECT_EQ(s().run.NSWL, 0) << text;
        const std::vector<std::string> expected = {"", " NO SDIST DATA INPUT AFTER .SD- SPECIFIED"};
        EXPECT_EQ(listing_lines(), expected) << text;
    }
}

}  // namespace
