/*
 * Writes the run data set as a sequence of binary records: the header, the auxiliary entries of
 * each channel that has some, the WAVL and SDIST pairs, the time sets, the channels with their
 * values and flags, the instruments and the comments. SAVKRV fixes the order of the records and
 * write_channel writes those of one channel. Counts go out ahead of the data they describe, so
 * anything that changes a count has to run before its record is written. One byte string is reused
 * for the packed records and is cleared before each use.
 */
#include "KROVSUBS/savkrv.h"

#include <string>

#include "KROVSUBS/messages.h"
#include "KROVSUBS/record_bytes.h"
#include "textinput/helpers_time.h"

namespace krovsubs {

namespace {

// Squeezes out the entries whose AUXCOD is 0, in place. This works because kept never passes k, so
// no entry is overwritten before it is read. Codes 5, 0, 7 become 5, 7 with NAUXC 2; the third
// slot keeps its old 7 beyond the count. NAUX ends up as the number of channels with entries left,
// not the number of entries.
void compact_aux(RUNSET& rs) {
    rs.NAUX = 0;
    for (int c = 1; c <= bounded(rs.NCHAN, MAXC); ++c) {
        int kept = 0;
        for (int k = 1; k <= bounded(rs.NAUXC(c), MAXAUX); ++k) {
            if (rs.AUXCOD(k, c) == 0) continue;
            ++kept;
            rs.AUXCOD(kept, c) = rs.AUXCOD(k, c);
            rs.AUXSRC(kept, c) = rs.AUXSRC(k, c);
            rs.AUXVAL(kept, c) = rs.AUXVAL(k, c);
        }
        rs.NAUXC(c) = static_cast<int16_t>(kept);
        if (kept > 0) ++rs.NAUX;
    }
}

// Works on local copies of the time set and instrument numbers, so a bad number is replaced in the
// record while rs keeps it. NFLG, in contrast, is updated in rs.
void write_channel(RUNSET& rs, textinput::RecordFile& f, platform::Console& con, int c, std::string& bytes) {
    int16_t itset = rs.ITSET(c);
    int16_t instix = rs.INSTIX(c);
    // Time set 0 is accepted without a warning; it simply means no values.
    if (itset != 0 && channel_time_set(rs, c) == 0) {
        say(con, "Warning:  Channel " + std::string(rs.NAME(c).trimmed()) + " has time set " + std::to_string(itset) +
                     " of none; written without values.");
        itset = 0;
    }
    if (instix < 0 || instix > bounded(rs.NINST, MAXI)) {
        say(con, "Warning:  Channel " + std::string(rs.NAME(c).trimmed()) + " has instrument " +
                     std::to_string(instix) + " of none; written with none.");
        instix = 0;
    }
    const int16_t n = itset == 0 ? int16_t{0} : static_cast<int16_t>(bounded(rs.NPT(itset), rs.cap.MAXN));
    bytes.clear();
    // Only points with a flag are stored, each as a two-byte point number and its two characters.
    // Flags at points 3 and 7 give 8 bytes, hence NFLG 2. The count is needed before the channel
    // record, which carries it.
    for (int i = 1; i <= n; ++i)
        if (!(rs.DFLAG(i, c) == "  ")) {
            put_bytes(bytes, static_cast<int16_t>(i));
            put_bytes(bytes, rs.DFLAG(i, c));
        }
    rs.NFLG(c) = static_cast<int16_t>(bytes.size() / 4);
    f.write(rs.CHW1(c), instix, rs.SIDE(c), itset, n, rs.NFLG(c), rs.STATUS(c), rs.PRIORY(c), rs.CHW9(c),
            rs.CHW10(c), rs.CHW11(c), rs.PRTORD(c), rs.DIGITS(c), rs.UNITS(c), rs.CHW15(c), rs.CHW16(c),
            rs.CHNKOD(c), rs.CALFAC(c), rs.ZERCOR(c), rs.CHR3(c), rs.INIT(c), rs.SDEV(c), rs.NAME(c));
    if (n > 0) f.write(platform::Span1<const float>(&rs.DATA(1, c), n));
    if (!bytes.empty()) f.write(std::string_view(bytes));
}

}  // namespace

void SAVKRV(RUNSET& rs, textinput::RecordFile& f, platform::TextFile& cmt, platform::Console& con,
            platform::Clock& clock) {
    rs.FMTTYP = 2;
    // Has to precede the header, which contains NAUX.
    compact_aux(rs);
    if (rs.LCHNGD) textinput::TMARK(clock, rs.UPDATED);
    f.write(rs.IRUNID, rs.FMTTYP, rs.UPDATED, rs.TITLE, rs.RUNDATE, rs.TZERO, rs.PSTPDT, rs.TEND, rs.ICOMP, rs.CHARSET,
            rs.K1, rs.SRATE, rs.PR, rs.TEMP, rs.H2O, rs.HDRX, rs.NAUX, rs.SIDES, rs.NTSET, rs.NCHAN, rs.NSDIST,
            rs.NINST, rs.NCMT, rs.SDSTUS, rs.SDFAC, rs.ITSPRT);
    std::string bytes;
    const int nchan = bounded(rs.NCHAN, MAXC);
    for (int c = 1; c <= nchan; ++c) {
        if (rs.NAUXC(c) <= 0) continue;
        bytes.clear();
        put_bytes(bytes, static_cast<int16_t>(c));
        put_bytes(bytes, rs.NAUXC(c));
        for (int k = 1; k <= rs.NAUXC(c); ++k) {
            put_bytes(bytes, rs.AUXCOD(k, c));
            put_bytes(bytes, rs.AUXSRC(k, c));
            put_bytes(bytes, rs.AUXVAL(k, c));
        }
        f.write(std::string_view(bytes));
    }
    if (rs.NSDIST > 0) {
        bytes.clear();
        for (int k = 1; k <= bounded(rs.NSDIST, MAXW); ++k) {
            put_bytes(bytes, rs.WAVL(k));
            put_bytes(bytes, rs.SDIST(k));
        }
        f.write(std::string_view(bytes));
    }
    int special = 0;
    if (nchan > 0) {
        for (int t = 1; t <= bounded(rs.NTSET, MAXT); ++t) {
            const int16_t npt = static_cast<int16_t>(bounded(rs.NPT(t), rs.cap.MAXN));
            f.write(npt, platform::Span1<const int32_t>(&rs.TIMES(1, t), npt));
        }
        for (int c = 1; c <= nchan; ++c) {
            if (rs.PRTORD(c) == -2 && rs.NDAT(c) == 0) ++special;
            write_channel(rs, f, con, c, bytes);
        }
    }
    for (int i = 1; i <= bounded(rs.NINST, MAXI); ++i) {
        const Instrument& in = rs.INST(i);
        f.write(in.INSNUM, in.INSW, in.INSNAM, in.INSDSC, in.INSR);
    }
    rs.NCMT = 0;
    if (!rs.CMTFIL.blank()) {
        cmt.rewind();
        std::string_view line;
        while (cmt.next_record(line)) {
            rs.CMTFLG = line.substr(0, 1);
            // Column 1 is the flag, column 2 is skipped and the text starts in column 3. A blank
            // text is still written with length 1, so the text part is never empty.
            rs.CMTTXT = line.size() > 2 ? line.substr(2) : std::string_view();
            const int16_t len = static_cast<int16_t>(rs.CMTTXT.len_trim() > 0 ? rs.CMTTXT.len_trim() : 1);
            f.write(rs.CMTFLG, len, rs.CMTTXT.sub(1, len));
            ++rs.NCMT;
        }
    }
    if (special > 0) {
        platform::FreeFormat ff(con, true);
        ff << "Warning:  This run has" << static_cast<int16_t>(special) << " special channel(s), which are ignored.";
        ff.end();
    }
    f.close();
}

}  // namespace krovsubs
