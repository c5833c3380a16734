// The run image file: the same run as a binary run file gives the same data
// set (reversion over lines, flags, spectrum pairs); its limits and errors.
#include <cstdio>
#include <functional>

#include "KROVSUBS/rdimg.h"
#include "tests/rundata/krv_test_support.h"

namespace rundata_test {
namespace {

// The buffer takes 63 characters and the terminator; a longer result would be cut. The widest cell
// here has 11, as in -9.9999E+09.
std::string fmt(const char* f, double v) {
    char b[64];
    std::snprintf(b, sizeof b, f, v);
    return b;
}
// An int is exact as a double, so one formatter serves both. A number of more than six characters
// would push every later column of its line to the right.
std::string i6(int v) { return fmt("%6.0f", v); }
std::string e11(float v) { return fmt("%11.4E", v); }
// Cuts first and pads after, so the cell is w columns wide whatever the length of t: text("O3", 4)
// gives O3 and two blanks.
std::string text(const std::string& t, std::size_t w) {
    std::string p = t.substr(0, std::min(t.size(), w));
    p.resize(w, ' ');
    return p;
}

constexpr int kTimes = 30;
// Multiples of a quarter up to 7.5 are exact both as floats and in the four decimals of e11, so
// the tests may compare them with ==.
float value(int j) { return 0.25f * j; }

// The image of a format-1 run, line by line as its layouts give it; `edit`
// may change a header count (index into the counts of line 4) before writing.
struct Image {
    // The defaults describe the same run as krv_of_image and must change together with it. Only
    // nsdist and ndat also change how many cells are written. ntset, nchan, ninst and naux change
    // just the printed count, so the lines after it no longer match, and npt past kTimes still
    // writes 30 times.
    int ntset = 1, nchan = 2, nsdist = 5, ninst = 1, naux = 1, fmttyp = 1;
    int ndat = kTimes, nflg = 2, flag_index = 30, npt = kTimes;
    std::vector<std::string> aux_lines{"OLD1 1.5"};

    std::string build() const {
        std::vector<std::string> l;
        // The sixteen characters of the run date are split over two lines: 01-DEC-9 ends this one,
        // and 4 9:30AM follows the leading blank of the next. Joined they give the RUNDATE the
        // first test expects.
        l.push_back(" " + i6(11234) + i6(fmttyp) + text("12/01/94 (10:30)", 16) + text("Propene - NOx", 40) + "01-DEC-9");
        l.push_back(" 4 9:30AM" + i6(10930) + i6(1) + i6(11130) + "      " + i6(3) + i6(7) + e11(0.35f) + e11(0.5f) +
                    e11(1.0f));
        l.push_back(" " + e11(300.0f) + e11(15000.0f) + e11(1) + e11(2) + e11(3) + e11(4) + fmt("%7.0f", naux) + i6(1));
        l.push_back(" " + i6(ntset) + i6(nchan) + i6(nsdist) + i6(ninst) + i6(1) + i6(4) + e11(1.0f) + i6(5));
        l.insert(l.end(), aux_lines.begin(), aux_lines.end());
        if (fmttyp == 1) {
            std::string s = " ";
            // Four points go on a line and the last point closes a short one: with nsdist 5 the
            // first line has 290 to 320 and the second only 330 with 2.5. A multiple of four
            // leaves no empty line behind.
            for (int k = 1; k <= nsdist; ++k) {
                s += i6(280 + 10 * k) + e11(0.5f * k);
                if (k % 4 == 0 || k == nsdist) {
                    l.push_back(s);
                    s.clear();  // a new line starts again at the group, after the 1X
                }
            }
        }
        // 30 times: NPT and 11 times, 12 times, 7 times.
        std::string t = " " + i6(npt);
        // NPT takes the first of the twelve cells, so the count starts at 1 and the first line is
        // full after 11 times. Unlike the spectrum, the lines that follow keep their leading
        // blank.
        int on_line = 1;
        for (int j = 1; j <= std::min(npt, kTimes); ++j) {
            if (on_line == 12) {
                l.push_back(t);
                t = " ";
                on_line = 0;
            }
            t += i6(10930 + j);
            ++on_line;
        }
        l.push_back(t);
        // O3 with values and two flags; K1 with its single value.
        l.push_back(" " + i6(999) + i6(1) + i6(0) + i6(1) + i6(ndat) + i6(nflg) + i6(1) + i6(1) + i6(0) + i6(0) +
                    i6(0) + i6(1) + i6(5));
        l.push_back(" " + i6(1) + i6(0) + i6(7) + e11(1.0f) + e11(0.0f) + e11(0.0f) + e11(0.05f) + e11(0.0f) + i6(3));
        l.push_back(" O3      ");
        std::string v = " ";
        // Seven values go on a line, so 30 give four full lines and one of two. With ndat 0 no
        // line is written, which is what a channel without data needs.
        for (int j = 1; j <= ndat; ++j) {
            v += e11(value(j));
            if (j % 7 == 0 || j == ndat) {
                l.push_back(v);
                v = " ";
            }
        }
        // Two flags are written for any positive nflg: R at value 3 and XY at flag_index. The
        // index must not pass ndat, or the read fails.
        if (nflg > 0) l.push_back(" " + i6(3) + "R " + i6(flag_index) + "XY");
        // The fifth cell is the number of values, as ndat is for O3. It is 0 here, so no value or
        // flag lines come between the name K1 and the instrument.
        l.push_back(" " + i6(999) + i6(0) + i6(0) + i6(0) + i6(0) + i6(0) + i6(7) + i6(0) + i6(0) + i6(0) + i6(0) +
                    i6(-2) + i6(2));
        l.push_back(" " + i6(8) + i6(0) + i6(-9999) + e11(1.0f) + e11(0.0f) + e11(0.0f) + e11(0.35f) + e11(-9.9999e9f) +
                    i6(0));
        l.push_back(" K1      ");
        l.push_back(" " + i6(5) + "ABCDEFGHIJKL" + "UVPHOT  " + text("Ozone monitor", 40) + e11(1.0f));
        l.push_back("  .Present (0):  O3");
        std::string all;
        for (const auto& x : l) all += x + "\r\n";
        return all;
    }
};

// The same run as binary records.
std::string krv_of_image() {
    Header h;
    h.irunid = 11234;
    h.fmttyp = 1;
    h.rundate = "01-DEC-94 9:30AM";
    h.naux = 1;
    h.nchan = 2;
    h.nsdist = 5;
    h.ncmt = 1;
    h.hdrx[0] = 1;
    std::vector<Rec> r{h.rec(), Rec{}.text("OLD1", 8).r32(1.5f)};
    Rec sd;
    for (int k = 1; k <= 5; ++k) sd.i16(280 + 10 * k).r32(0.5f * k);
    r.push_back(sd);
    Rec ts;
    ts.i16(kTimes);
    for (int j = 1; j <= kTimes; ++j) ts.i32(10930 + j);
    r.push_back(ts);
    Chan o3;
    o3.name = "O3";
    o3.w[kNdat] = kTimes;
    o3.w[kNflg] = 2;
    o3.w[kStatus] = 1;
    o3.w[kChnkod] = 3;
    o3.r[3] = 0.05f;
    r.push_back(o3.rec());
    Rec d;
    for (int j = 1; j <= kTimes; ++j) d.r32(value(j));
    r.push_back(d);
    r.push_back(Rec{}.i16(3).text("R ", 2).i16(30).text("XY", 2));
    Chan k1;
    k1.name = "K1";
    // K1 has no instrument, time set, data or priority. With kNdat 0 its record is followed
    // directly by the instrument's, with no data record between.
    for (int* w : {&k1.w[kInstix], &k1.w[kItset], &k1.w[kNdat], &k1.w[kPriory]}) *w = 0;
    k1.w[kStatus] = 7;
    k1.w[kPrtord] = -2;
    k1.w[kDigits] = 2;
    k1.w[kUnits] = 8;
    k1.w[kChw16] = -9999;
    k1.r[3] = 0.35f;
    k1.r[4] = -9.9999e9f;
    r.push_back(k1.rec());
    Rec in;
    in.i16(5);
    // Six words of two characters hold the same twelve letters that the image has in a single
    // cell.
    for (const char* w : {"AB", "CD", "EF", "GH", "IJ", "KL"}) in.text(w, 2);
    in.text("UVPHOT", 8).text("Ozone monitor", 40).r32(1.0f);
    r.push_back(in);
    // 16 is the length of the text after it and must change with that text.
    r.push_back(Rec{}.text(".", 1).i16(16).text("Present (0):  O3", 16));
    return escaped_file(r);
}

class ImgFiles : public KrvFiles {
protected:
    // Clears the comments of an earlier load, so a caller that wants to compare them must copy
    // them first. 99 is a status no test expects, so it shows up if RDIMG returns without setting
    // one.
    int16_t load_image(RUNSET& rs, const std::string& text) {
        platform::StringSource src(text);
        comments.clear();
        int16_t ierr = 99;
        krovsubs::RDIMG(rs, src, comments, con, ierr);
        return ierr;
    }
};

TEST_F(ImgFiles, ImageGivesTheSameRunAsTheBinaryFile) {
    auto krv = fresh(), img = fresh();
    ASSERT_EQ(load(*krv, krv_of_image()), 0) << console();
    // Copied now because load_image empties the same store.
    const auto krv_comments = comments.lines();
    ASSERT_EQ(load_image(*img, Image{}.build()), 0) << console();
    expect_same_run(*krv, *img);
    EXPECT_EQ(img->RUNDATE, "01-DEC-94 9:30AM");
    EXPECT_EQ(img->NPT(1), 30);
    EXPECT_EQ(img->TIMES(30, 1), 10960);
    EXPECT_EQ(img->SDIST(5), 2.5f);
    EXPECT_EQ(img->DFLAG(30, 1), "XY");
    // In format 1 the aux line is a name and a value; it adds no entry to the channel's aux table.
    EXPECT_EQ(img->NAUXC(1), 0);
    EXPECT_EQ(krv_comments, (std::vector<std::string>{". Present (0):  O3"}));
    ASSERT_EQ(comments.size(), 1u);
    // The image gives the comment text padded to 77 columns, while the binary record carries its
    // own length. The two differ in trailing blanks, so the comments are checked apart from the
    // run.
    EXPECT_EQ(comments.lines()[0], ". " + text("Present (0):  O3", 77));
}

TEST_F(ImgFiles, FormatTwoHasAuxRecordsAndNoSpectrum) {
    Image im;
    im.fmttyp = 2;
    // The head line gives channel 1 and four entries. Each entry is a code, a source and a value,
    // three to a line, so the fourth (23, 10, 0.0) stands alone on the second line.
    im.aux_lines = {"  1  4", "    1    2  5.000E-01    3    1  1.000E+00   21    3  2.000E+00", "   23   10  0.000E+00"};
    auto rs = fresh();
    ASSERT_EQ(load_image(*rs, im.build()), 0) << console();
    ASSERT_EQ(rs->NAUXC(1), 4);
    EXPECT_EQ(rs->AUXCOD(3, 1), 21);
    EXPECT_EQ(rs->AUXVAL(3, 1), 2.0f);
    EXPECT_EQ(rs->AUXSRC(4, 1), 10);
    // The count line still says 5, but build writes no spectrum for format 2, and the reader must
    // not look for one.
    EXPECT_EQ(rs->NSDIST, 0);
    EXPECT_EQ(rs->NPT(1), 30);
}

struct ImgFault {
    const char* what;
    std::function<void(Image&)> edit;
    const char* message;  // "" when the failure prints nothing
};

class ImgFaults : public ImgFiles, public ::testing::WithParamInterface<ImgFault> {};

TEST_P(ImgFaults, ImageIsNotRead) {
    Image im;
    GetParam().edit(im);
    auto rs = fresh();
    EXPECT_EQ(load_image(*rs, im.build()), -1);
    con.finish();
    // A search for an empty text would succeed in any output, so the faults that print nothing
    // need the stricter check that the console is empty.
    if (*GetParam().message)
        EXPECT_TRUE(has(console(), GetParam().message)) << console();
    else
        EXPECT_EQ(console(), "");
}

// head holds the channel and the number of entries in three columns each: "  1 11" is channel 1
// with 11 entries. One entry is written whatever the head says.
void aux2(Image& im, const std::string& head) {
    im.fmttyp = 2;
    im.aux_lines = {head, "    1    2  5.000E-01"};
}

// The size faults go one past their limit, so a comparison that is off by one shows: 11 aux
// entries, 46 spectrum points, 41 time sets, 351 times or values, 81 channels, 21 instruments. The
// flag index 31 is one past the 30 values. In the early end case three channels are announced and
// two written, so the reader takes the lines after K1 for a third.
INSTANTIATE_TEST_SUITE_P(
    Table, ImgFaults,
    ::testing::Values(ImgFault{"format 3", [](Image& im) { im.fmttyp = 3; }, "Unrecognized format =       3\n"},
                      ImgFault{"aux channel 0", [](Image& im) { aux2(im, "  0  1"); }, ""},
                      ImgFault{"aux channel -1", [](Image& im) { aux2(im, " -1  1"); }, ""},
                      ImgFault{"aux channel past the channels", [](Image& im) { aux2(im, "  3  1"); }, ""},
                      ImgFault{"aux entries", [](Image& im) { aux2(im, "  1 11"); }, "INCREASE MAXAUX TO     11\n"},
                      ImgFault{"aux pairs", [](Image& im) { im.naux = 81; }, "MAXC <      81\n"},
                      ImgFault{"spectrum points", [](Image& im) { im.nsdist = 46; }, "MAXW <      46\n"},
                      ImgFault{"time sets", [](Image& im) { im.ntset = 41; }, "MAXT <     41\n"},
                      ImgFault{"times", [](Image& im) { im.npt = 351; }, "MAXN <     351\n"},
                      ImgFault{"channels", [](Image& im) { im.nchan = 81; }, "MAXC <      81\n"},
                      ImgFault{"values", [](Image& im) { im.ndat = 351; }, "MAXN <     351\n"},
                      ImgFault{"flag index", [](Image& im) { im.flag_index = 31; }, "NDAT <      31\n"},
                      ImgFault{"instruments", [](Image& im) { im.ninst = 21; }, "INSTRUMENTS EXCEED      20\n"},
                      ImgFault{"early end", [](Image& im) { im.nchan = 3; }, ""}),
    WhatName());

TEST_F(ImgFiles, ValuesPastTheChannelsCountAreMissing) {
    Image im;
    im.ndat = 20;
    // The default index of 30 would now lie past the 20 values and make the read fail. The 30
    // times stay, so values 21 to 30 have a time but no data.
    im.flag_index = 20;
    auto rs = fresh();
    ASSERT_EQ(load_image(*rs, im.build()), 0) << console();
    EXPECT_EQ(rs->DATA(20, 1), value(20));
    EXPECT_EQ(rs->DATA(21, 1), krovsubs::MISSING);
    EXPECT_EQ(rs->DATA(30, 1), krovsubs::MISSING);
}

TEST_F(ImgFiles, LineThatDoesNotReadFails) {
    std::string text = Image{}.build();
    // The line before the name has 80 columns and a CR LF, so 60 characters back lies inside its
    // first real cell, 1.0000E+00. Six characters replace six: that cell no longer reads as a
    // number and no later column moves.
    text.replace(text.find(" O3      ") - 60, 6, "  x.y ");
    auto rs = fresh();
    EXPECT_EQ(load_image(*rs, text), -1);
}

}  // namespace
}  // namespace rundata_test
