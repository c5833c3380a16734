/*
 * Keeps one sample run in two forms, as a filled RUNSET and as the list of records that stands for
 * it in a file, so that writing and reading can each be checked against the other form. Both draw
 * on the defaults of Header and Chan, but the data, names, instrument and spectrum are spelled out
 * twice and must be changed together. expect_same_run compares two runs field by field, and
 * mask_stamps makes texts with a creation time comparable.
 */
#include "tests/rundata/run_fixture.h"

namespace rundata_test {

// FMTTYP, NAUX and the flag count of channel 1 are set to values that a correct file does not
// hold, so a writer that merely copied them would be found out.
void fill_sample(RUNSET& rs) {
    const Header h;
    rs.IRUNID = h.irunid;
    rs.FMTTYP = 1;  // the writer makes it 2
    rs.UPDATED = h.updated;
    rs.TITLE = h.title;
    rs.RUNDATE = h.rundate;
    rs.TZERO = h.tzero;
    rs.PSTPDT = 1;
    rs.TEND = h.tend;
    rs.ICOMP = 3;
    rs.CHARSET = 7;
    rs.K1 = h.k1;
    rs.SRATE = h.srate;
    rs.PR = h.pr;
    rs.TEMP = h.temp;
    rs.H2O = h.h2o;
    for (int k = 1; k <= 4; ++k) rs.HDRX(k) = h.hdrx[k - 1];
    rs.NAUX = 9;  // recomputed by the writer
    rs.SIDES = 1;
    rs.NTSET = 1;
    rs.NCHAN = 3;
    rs.NSDIST = 2;
    rs.NINST = 1;
    rs.NCMT = 0;
    rs.SDSTUS = 4;
    rs.SDFAC = 1.0f;
    rs.ITSPRT = 5;
    rs.NPT(1) = 3;
    rs.TIMES(1, 1) = 10930;
    rs.TIMES(2, 1) = 11030;
    rs.TIMES(3, 1) = 11130;
    const Chan ch;
    const char* names[] = {"O3", "NO", "K1CALC"};
    for (int c = 1; c <= 3; ++c) {
        // The pointers stand in the order of the words in Chan::w, so the loop below can copy all
        // 17 by position. Moving one entry would put defaults into the wrong fields without any
        // compile error.
        int16_t* words[] = {&rs.CHW1(c),  &rs.INSTIX(c), &rs.SIDE(c),   &rs.ITSET(c),  &rs.NDAT(c),  &rs.NFLG(c),
                            &rs.STATUS(c), &rs.PRIORY(c), &rs.CHW9(c),  &rs.CHW10(c),  &rs.CHW11(c), &rs.PRTORD(c),
                            &rs.DIGITS(c), &rs.UNITS(c),  &rs.CHW15(c), &rs.CHW16(c),  &rs.CHNKOD(c)};
        for (int k = 0; k < 17; ++k) *words[k] = static_cast<int16_t>(ch.w[k]);
        rs.CALFAC(c) = 1.0f;
        rs.NAME(c) = names[c - 1];
    }
    // The third O3 value is missing, and the matching data record in sample_records holds 9.9999E9
    // in its place.
    const float o3[] = {0.0f, 0.05f, krovsubs::MISSING};
    const float no[] = {0.5f, 0.4f, 0.3f};
    for (int i = 1; i <= 3; ++i) {
        rs.DATA(i, 1) = o3[i - 1];
        rs.DATA(i, 2) = no[i - 1];
    }
    rs.DFLAG(2, 1) = "R ";
    rs.NFLG(1) = 0;  // recomputed by the writer
    rs.NAUXC(1) = 2;
    // This code 0 entry has no counterpart in sample_records: of the three auxiliary entries set
    // here, only the two with code 1 appear there.
    rs.AUXCOD(1, 1) = 0;
    rs.AUXSRC(1, 1) = 3;
    rs.AUXVAL(1, 1) = 9.0f;
    rs.AUXCOD(2, 1) = 1;
    rs.AUXSRC(2, 1) = 2;
    rs.AUXVAL(2, 1) = 0.0f;
    rs.NAUXC(2) = 1;
    rs.AUXCOD(1, 2) = 1;
    rs.AUXSRC(1, 2) = 1;
    rs.AUXVAL(1, 2) = 0.5f;
    // K1CALC has no time set and no data. These lines must follow the loop above, which gave the
    // channel the same defaults as the other two.
    rs.ITSET(3) = 0;
    rs.NDAT(3) = 0;
    rs.INSTIX(3) = 0;
    rs.PRTORD(3) = -2;
    rs.INIT(3) = 0.3f;
    rs.SDEV(3) = krovsubs::INITIAL_SDEV;
    krovsubs::Instrument& in = rs.INST(1);
    in.INSNUM = 5;
    for (int k = 1; k <= 5; ++k) in.INSW(k) = static_cast<int16_t>(k);
    // As an unsigned 16-bit word this is 65536 - 772 = 64764, or FCFC in hexadecimal.
    in.INSW(6) = -772;  // bytes FC FC
    in.INSNAM = "UVPHOT";
    in.INSDSC = "Ozone monitor";
    in.INSR = 1.0f;
    rs.WAVL(1) = 300;
    rs.SDIST(1) = 1.0f;
    rs.WAVL(2) = 350;
    rs.SDIST(2) = 2.5f;
}

// The order is that of the file: header, auxiliary entries, spectrum, time set, then each channel
// with its own data and flags, and last the instrument and the comments.
std::vector<Rec> sample_records() {
    std::vector<Rec> r;
    r.push_back(Header{}.rec());
    r.push_back(Rec{}.i16(1).i16(1).i16(1).i16(2).r32(0.0f));
    r.push_back(Rec{}.i16(2).i16(1).i16(1).i16(1).r32(0.5f));
    r.push_back(Rec{}.i16(300).r32(1.0f).i16(350).r32(2.5f));
    // The leading 3 is the number of times that follow.
    r.push_back(Rec{}.i16(3).i32(10930).i32(11030).i32(11130));
    Chan o3;
    o3.name = "O3";
    // One O3 value is flagged, so the count is 1 and a flag record with the value number 2 and its
    // flag follows the data. NO has no flagged value and no such record.
    o3.w[kNflg] = 1;
    r.push_back(o3.rec());
    r.push_back(Rec{}.r32(0.0f).r32(0.05f).r32(9.9999E9f));
    r.push_back(Rec{}.i16(2).text("R ", 2));
    Chan no;
    no.name = "NO";
    r.push_back(no.rec());
    r.push_back(Rec{}.r32(0.5f).r32(0.4f).r32(0.3f));
    Chan k1;
    k1.name = "K1CALC";
    k1.w[kInstix] = 0;
    k1.w[kItset] = 0;
    // With a data count of 0 the channel record stands alone, and the instrument record comes
    // directly after it.
    k1.w[kNdat] = 0;
    k1.w[kPrtord] = -2;
    k1.r[3] = 0.3f;
    k1.r[4] = -9.9999E9f;
    r.push_back(k1.rec());
    r.push_back(Rec{}.i16(5).i16(1).i16(2).i16(3).i16(4).i16(5).i16(-772).text("UVPHOT", 8).text("Ozone monitor", 40).r32(1.0f));
    // Each comment is a marker character, the length of its text and the text itself; both texts
    // are 15 characters long.
    r.push_back(Rec{}.text(".", 1).i16(15).text("Present (0): O3", 15));
    r.push_back(Rec{}.text(" ", 1).i16(15).text("checked by hand", 15));
    return r;
}

// Numbers are compared for exact equality, not within a tolerance, so both runs must hold
// identical values. NCMT is not compared.
void expect_same_run(const RUNSET& a, const RUNSET& b) {
    EXPECT_EQ(a.IRUNID, b.IRUNID);
    EXPECT_EQ(a.FMTTYP, b.FMTTYP);
    EXPECT_EQ(a.UPDATED, b.UPDATED);
    EXPECT_EQ(a.TITLE, b.TITLE);
    EXPECT_EQ(a.RUNDATE, b.RUNDATE);
    EXPECT_EQ(a.TZERO, b.TZERO);
    EXPECT_EQ(a.PSTPDT, b.PSTPDT);
    EXPECT_EQ(a.TEND, b.TEND);
    EXPECT_EQ(a.ICOMP, b.ICOMP);
    EXPECT_EQ(a.CHARSET, b.CHARSET);
    EXPECT_EQ(a.K1, b.K1);
    EXPECT_EQ(a.SRATE, b.SRATE);
    EXPECT_EQ(a.PR, b.PR);
    EXPECT_EQ(a.TEMP, b.TEMP);
    EXPECT_EQ(a.H2O, b.H2O);
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(a.HDRX(k), b.HDRX(k));
    EXPECT_EQ(a.NAUX, b.NAUX);
    EXPECT_EQ(a.SIDES, b.SIDES);
    EXPECT_EQ(a.NTSET, b.NTSET);
    EXPECT_EQ(a.NCHAN, b.NCHAN);
    EXPECT_EQ(a.NSDIST, b.NSDIST);
    EXPECT_EQ(a.NINST, b.NINST);
    EXPECT_EQ(a.SDSTUS, b.SDSTUS);
    EXPECT_EQ(a.SDFAC, b.SDFAC);
    EXPECT_EQ(a.ITSPRT, b.ITSPRT);
    // The loops run by the counts of a, limited by bounded to the largest size, so a wrong count
    // cannot lead the comparison past the arrays.
    for (int t = 1; t <= krovsubs::bounded(a.NTSET, krovsubs::MAXT); ++t) {
        // A differing count ends the comparison here, because the loop below would otherwise set
        // times of one run against unused places of the other. ASSERT_EQ leaves only this
        // function, and the calling test goes on.
        ASSERT_EQ(a.NPT(t), b.NPT(t)) << "time set " << t;
        for (int j = 1; j <= a.NPT(t); ++j) EXPECT_EQ(a.TIMES(j, t), b.TIMES(j, t));
    }
    for (int c = 1; c <= krovsubs::bounded(a.NCHAN, krovsubs::MAXC); ++c) {
        // Adds the channel number to each failure inside the loop, since the field names alone
        // would not tell which channel differs.
        SCOPED_TRACE("channel " + std::to_string(c));
        EXPECT_EQ(a.CHW1(c), b.CHW1(c));
        EXPECT_EQ(a.INSTIX(c), b.INSTIX(c));
        EXPECT_EQ(a.SIDE(c), b.SIDE(c));
        EXPECT_EQ(a.ITSET(c), b.ITSET(c));
        ASSERT_EQ(a.NDAT(c), b.NDAT(c));
        EXPECT_EQ(a.NFLG(c), b.NFLG(c));
        EXPECT_EQ(a.STATUS(c), b.STATUS(c));
        EXPECT_EQ(a.PRIORY(c), b.PRIORY(c));
        EXPECT_EQ(a.CHW9(c), b.CHW9(c));
        EXPECT_EQ(a.CHW10(c), b.CHW10(c));
        EXPECT_EQ(a.CHW11(c), b.CHW11(c));
        EXPECT_EQ(a.PRTORD(c), b.PRTORD(c));
        EXPECT_EQ(a.DIGITS(c), b.DIGITS(c));
        EXPECT_EQ(a.UNITS(c), b.UNITS(c));
        EXPECT_EQ(a.CHW15(c), b.CHW15(c));
        EXPECT_EQ(a.CHW16(c), b.CHW16(c));
        EXPECT_EQ(a.CHNKOD(c), b.CHNKOD(c));
        EXPECT_EQ(a.CALFAC(c), b.CALFAC(c));
        EXPECT_EQ(a.ZERCOR(c), b.ZERCOR(c));
        EXPECT_EQ(a.CHR3(c), b.CHR3(c));
        EXPECT_EQ(a.INIT(c), b.INIT(c));
        EXPECT_EQ(a.SDEV(c), b.SDEV(c));
        EXPECT_EQ(a.NAME(c), b.NAME(c));
        for (int i = 1; i <= a.NDAT(c); ++i) {
            EXPECT_EQ(a.DATA(i, c), b.DATA(i, c)) << "value " << i;
            EXPECT_EQ(a.DFLAG(i, c), b.DFLAG(i, c)) << "flag " << i;
        }
        ASSERT_EQ(a.NAUXC(c), b.NAUXC(c));
        for (int k = 1; k <= a.NAUXC(c); ++k) {
            EXPECT_EQ(a.AUXCOD(k, c), b.AUXCOD(k, c));
            EXPECT_EQ(a.AUXSRC(k, c), b.AUXSRC(k, c));
            EXPECT_EQ(a.AUXVAL(k, c), b.AUXVAL(k, c));
        }
    }
    for (int i = 1; i <= krovsubs::bounded(a.NINST, krovsubs::MAXI); ++i) {
        EXPECT_EQ(a.INST(i).INSNUM, b.INST(i).INSNUM);
        for (int k = 1; k <= 6; ++k) EXPECT_EQ(a.INST(i).INSW(k), b.INST(i).INSW(k));
        EXPECT_EQ(a.INST(i).INSNAM, b.INST(i).INSNAM);
        EXPECT_EQ(a.INST(i).INSDSC, b.INST(i).INSDSC);
        EXPECT_EQ(a.INST(i).INSR, b.INST(i).INSR);
    }
    for (int k = 1; k <= krovsubs::bounded(a.NSDIST, krovsubs::MAXW); ++k) {
        EXPECT_EQ(a.WAVL(k), b.WAVL(k));
        EXPECT_EQ(a.SDIST(k), b.SDIST(k));
    }
}

std::string mask_stamps(std::string text) {
    auto digit = [&](std::size_t i) { return i < text.size() && text[i] >= '0' && text[i] <= '9'; };
    // A stamp such as "12/01/94 (10:30)" is 16 characters long. Adding 16 to i, instead of taking
    // 16 from the size, keeps the unsigned arithmetic right for texts shorter than a stamp.
    for (std::size_t i = 0; i + 16 <= text.size(); ++i) {
        // The hour and minute characters are not tested, so an hour with a leading blank is masked
        // too.
        const bool stamp = digit(i) && digit(i + 1) && text[i + 2] == '/' && digit(i + 3) && digit(i + 4) &&
                           text[i + 5] == '/' && digit(i + 6) && digit(i + 7) && text[i + 8] == ' ' &&
                           text[i + 9] == '(' && text[i + 12] == ':' && text[i + 15] == ')';
        // The mask is also 16 characters long, so line lengths and the columns behind the stamp
        // stay as they were.
        if (stamp) text.replace(i, 16, "MM/DD/YY (hh:mm)");
    }
    return text;
}

}  // namespace rundata_test
