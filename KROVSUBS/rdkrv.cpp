/*
 * Reads a binary run file in one fixed order: header, auxiliary data, spectrum, time sets,
 * channels, instruments, comments. The counts in the header decide which records are expected
 * next, so the steps of Reader::all cannot be reordered or skipped without misreading what
 * follows. Records of variable length go into one shared byte buffer and are taken apart with
 * RecordBytes. A count beyond its table makes a step return false, which becomes IERR -1, while a
 * record that does not read stops the program.
 */
#include "KROVSUBS/rdkrv.h"

#include <string>

#include "KROVSUBS/messages.h"
#include "KROVSUBS/record_bytes.h"
#include "platform/stop.h"

namespace krovsubs {

namespace {

using textinput::ReadStatus;

struct Reader {
    RUNSET& rs;
    textinput::RecordFile& f;
    platform::RecordSink& cmt;
    platform::Console& con;
    std::string bytes;

    // A count outside 0 to its limit: the limit's message, and the read ends with -1.
    bool over(int n, int limit, std::string_view message) {
        if (n >= 0 && n <= limit) return false;
        say(con, message, n);
        return true;
    }

    void header() {
        // The argument order is the layout of the record. The counts arrive here unchecked; all()
        // or the step that uses a count must test it before indexing a table.
        if (f.read(rs.IRUNID, rs.FMTTYP, rs.UPDATED, rs.TITLE, rs.RUNDATE, rs.TZERO, rs.PSTPDT, rs.TEND, rs.ICOMP,
                   rs.CHARSET, rs.K1, rs.SRATE, rs.PR, rs.TEMP, rs.H2O, rs.HDRX, rs.NAUX, rs.SIDES, rs.NTSET,
                   rs.NCHAN, rs.NSDIST, rs.NINST, rs.NCMT, rs.SDSTUS, rs.SDFAC, rs.ITSPRT) != ReadStatus::ok)
            platform::file_failure("read", f.name(), f.error_text().empty() ? "no header record" : f.error_text());
    }

    void fix_header() {
        // A clock value d HH MM is accepted up to day 5, 23:59. For example 12400 leaves 2400
        // after the day is removed, which is above 2359, so the end time becomes 0.
        if (rs.TEND > 52359 || rs.TEND % 10000 > 2359) rs.TEND = 0;
        // The thousands move up one place and the last three digits stay: 5123 becomes 5 * 10000 +
        // 123 = 50123. The 64-bit step keeps a large negative number from overflowing in the
        // multiplication.
        if (rs.IRUNID < 10000) {
            const int64_t id = rs.IRUNID;
            rs.IRUNID = static_cast<int32_t>(static_cast<uint32_t>((id / 1000) * 10000 + id % 1000));
            say(con, "Note:  This run has old RunID format.");
        }
        if (rs.FMTTYP != 2) say(con, "File format type = ", rs.FMTTYP);
    }

    bool channels_fit() { return !over(rs.NCHAN, MAXC, "MAXC < "); }
    bool time_sets_fit() { return !over(rs.NTSET, MAXT, "MAXT <"); }

    // Format type 1: name and value pairs, kept in the channels' name and value.
    bool aux_pairs() {
        if (over(rs.NAUX, MAXC, "MAXC < ")) return false;
        // A pair takes 12 bytes, 8 for the name and 4 for the value. The length is tested
        // beforehand, so the results of take need no test in the loop.
        const std::size_t need = 12u * static_cast<std::size_t>(rs.NAUX);
        if (f.read_record(bytes, need) != ReadStatus::ok || bytes.size() < need)
            platform::file_failure("read", f.name(), "auxiliary record shorter than its pairs");
        RecordBytes r(bytes);
        for (int k = 1; k <= rs.NAUX; ++k) {
            r.take(rs.NAME(k));
            r.take(rs.INIT(k));
        }
        return true;
    }

    // Format type 2: one record per channel with entries. False with IERR -1.
    bool aux_entries() {
        // NAUX counts records here, not entries. A record holds a channel number, an entry count
        // and then 8 bytes per entry, so a full one has 4 + 8 * 10 = 84 bytes.
        for (int k = 1; k <= rs.NAUX; ++k) {
            const ReadStatus s = f.read_record(bytes, 4 + 8 * MAXAUX);
            RecordBytes r(bytes);
            int16_t c = 0, n = 0;
            if (s != ReadStatus::ok || !r.take(c) || !r.take(n) || c < 1 || c > rs.NCHAN || n < 0)
                read_error_stop(con, "ERROR READING AUX MODELING PARM INPUT.");
            // Without cap.builder, NCHAN has not yet been compared with MAXC at this point, so a
            // channel number within NCHAN can still lie outside the tables.
            if (c > MAXC) {
                say(con, "MAXC < ", rs.NCHAN);
                return false;
            }
            if (n > MAXAUX) {
                say(con, "INCREASE MAXAUX TO", n);
                // The two programs part here: the builder gets false and IERR -1, the converter
                // stops with status 2.
                if (!rs.cap.builder) platform::stop("", 2);
                return false;
            }
            if (r.left() < 8u * static_cast<std::size_t>(n)) read_error_stop(con, "ERROR READING AUX MODELING PARM INPUT.");
            for (int e = 1; e <= n; ++e) {
                r.take(rs.AUXCOD(e, c));
                r.take(rs.AUXSRC(e, c));
                r.take(rs.AUXVAL(e, c));
            }
            rs.NAUXC(c) = n;
        }
        return true;
    }

    bool spectrum() {
        if (over(rs.NSDIST, MAXW, "MAXW < ")) return false;
        const std::size_t need = 6u * static_cast<std::size_t>(rs.NSDIST);
        if (f.read_record(bytes, need) != ReadStatus::ok || bytes.size() < need) read_error_stop(con, "ERROR READING SDIST");
        RecordBytes r(bytes);
        for (int k = 1; k <= rs.NSDIST; ++k) {
            r.take(rs.WAVL(k));
            r.take(rs.SDIST(k));
        }
        return true;
    }

    bool time_sets() {
        for (int t = 1; t <= rs.NTSET; ++t) {
            const ReadStatus s = f.read_record(bytes, 2 + 4 * static_cast<std::size_t>(rs.cap.MAXN));
            RecordBytes r(bytes);
            int16_t npt = 0;
            const bool got = s == ReadStatus::ok && r.take(npt);
            // The count is clamped so that the times that fit are stored even when npt is too
            // large; over() then reports npt itself and ends the read. A negative npt stores no
            // times and ends the same way.
            const int n = npt < 0 ? 0 : (npt > rs.cap.MAXN ? rs.cap.MAXN : npt);
            if (!got || r.left() < 4u * static_cast<std::size_t>(n)) {
                platform::FreeFormat ff(con, true);
                ff << "ERROR READING TIMESET" << static_cast<int16_t>(t) << ", NPT=" << npt;
                ff.end();
                platform::stop("KROVPRO ABORTED", 2);
            }
            rs.NPT(t) = npt;
            for (int j = 1; j <= n; ++j) r.take(rs.TIMES(j, t));
            if (over(npt, rs.cap.MAXN, "MAXN < ")) return false;
        }
        return true;
    }

    bool channel(int c) {
        // A channel is this fixed record, then a value record if NDAT is above 0, then a flag
        // record if NFLG is above 0.
        if (f.read(rs.CHW1(c), rs.INSTIX(c), rs.SIDE(c), rs.ITSET(c), rs.NDAT(c), rs.NFLG(c), rs.STATUS(c),
                   rs.PRIORY(c), rs.CHW9(c), rs.CHW10(c), rs.CHW11(c), rs.PRTORD(c), rs.DIGITS(c), rs.UNITS(c),
                   rs.CHW15(c), rs.CHW16(c), rs.CHNKOD(c), rs.CALFAC(c), rs.ZERCOR(c), rs.CHR3(c), rs.INIT(c),
                   rs.SDEV(c), rs.NAME(c)) != ReadStatus::ok)
            read_error_stop(con, "ERROR READING CHAN INFO ", c);
        if (rs.UNITS(c) == 0) {
            rs.UNITS(c) = 8;
            say(con, std::string(rs.NAME(c).view()) + ", UNITS SET TO BLANK");
        }
        if (rs.CHW16(c) == 0) rs.CHW16(c) = -9999;
        const int ndat = rs.NDAT(c);
        // Must come before the read, which puts ndat values straight into the channel's column of
        // DATA.
        if (over(ndat, rs.cap.MAXN, "MAXN < ")) return false;
        if (ndat > 0 && f.read(platform::Span1<float>(&rs.DATA(1, c), ndat)) != ReadStatus::ok) {
            platform::FreeFormat ff(con, true);
            ff << "ERROR READING CHAN DATA " << static_cast<int16_t>(c) << rs.NDAT(c) << rs.NAME(c);
            ff.end();
            platform::stop("KROVPRO ABORTED", 2);
        }
        const int nflg = rs.NFLG(c);
        if (over(nflg, rs.cap.MAXFLG, "MAXFLG < ")) return false;
        // The file lists flagged values only, so the flags of all values read start out blank.
        for (int i = 1; i <= ndat; ++i) rs.DFLAG(i, c).clear();
        // Uses ITSET, NDAT and the time set's NPT, which is why the time sets are read before the
        // channels. It must also precede the early return for a channel without flags.
        missing_past_ndat(rs, c);
        if (nflg == 0) return true;
        const std::size_t need = 4u * static_cast<std::size_t>(nflg);
        if (f.read_record(bytes, need) != ReadStatus::ok || bytes.size() < need)
            read_error_stop(con, "ERROR READING CHAN FLAGS ", c);
        RecordBytes r(bytes);
        for (int k = 1; k <= nflg; ++k) {
            int16_t i = 0;
            FixedString<2> flag;
            r.take(i);
            r.take(flag);
            // A flag must point at a value the channel has: with 20 values, index 21 ends the read
            // with IERR -1.
            if (i < 1 || i > ndat) {
                say(con, "NDAT < ", i);
                return false;
            }
            rs.DFLAG(i, c) = flag;
        }
        return true;
    }

    bool instruments() {
        if (over(rs.NINST, MAXI, "MAXI < ")) return false;
        // Entry 0 is left alone, as it stands for no instrument.
        for (int i = 1; i <= rs.NINST; ++i) {
            Instrument& in = rs.INST(i);
            if (f.read(in.INSNUM, in.INSW, in.INSNAM, in.INSDSC, in.INSR) != ReadStatus::ok)
                read_error_stop(con, "ERROR READING INST DATA ", i);
        }
        return true;
    }

    void comments() {
        if (rs.LNOCMT) {
            say(con, "Comments in .KRV file are not read.");
            return;
        }
        // The header's count is replaced by the number of comments actually passed on. When LNOCMT
        // skips them, the header's count stays.
        rs.NCMT = 0;
        std::string line;
        for (;;) {
            const ReadStatus s = f.read_record(bytes, 3 + MAXCMT);
            // Comments are the last records, so the end of the file is their normal end and no
            // count is needed.
            if (s == ReadStatus::end) return;
            RecordBytes r(bytes);
            char flag = ' ';
            int16_t len = 0;
            if (s != ReadStatus::ok || !r.take(flag) || !r.take(len))
                read_error_stop(con, "ERROR READING COMMENT ", rs.NCMT + 1);
            // A length beyond the record or the comment buffer keeps what both hold.
            std::string_view text = r.rest();
            if (len < static_cast<int16_t>(text.size())) text = text.substr(0, len < 0 ? 0 : len);
            line.assign(1, flag);
            line += ' ';
            line += text;
            cmt.put_record(line);
            ++rs.NCMT;
        }
    }

    bool all() {
        // The builder tests these limits before any message or further read; the converter reaches
        // the same tests after the auxiliary data and the spectrum.
        if (rs.cap.builder && (!channels_fit() || !time_sets_fit())) return false;
        fix_header();
        if (rs.FMTTYP == 1 && rs.NAUX > 0 && !aux_pairs()) return false;
        if (rs.FMTTYP == 2 && rs.NAUX > 0 && !aux_entries()) return false;
        if (rs.NSDIST > 0 && !spectrum()) return false;
        if (!time_sets_fit() || !channels_fit()) return false;
        // The time sets are stored only with channels to use them.
        if (rs.NCHAN > 0 && rs.NTSET > 0 && !time_sets()) return false;
        for (int c = 1; c <= rs.NCHAN; ++c)
            if (!channel(c)) return false;
        // Tested against 0 instead of for a positive count, so that a negative one reaches the
        // limit check and is refused.
        if (rs.NINST != 0 && !instruments()) return false;
        comments();
        return true;
    }
};

}  // namespace

void RDKRV(RUNSET& rs, textinput::RecordFile& f, platform::RecordSink& cmt, platform::Console& con, int16_t& IERR) {
    IERR = 0;
    // The control words survive clear_run, so LNOCMT as set by the caller still reaches
    // comments(). It is reset after a successful read and thus has to be set again for the next
    // one.
    clear_run(rs);
    Reader r{rs, f, cmt, con, {}};
    r.header();
    if (!r.all()) {
        IERR = -1;
        return;
    }
    rs.LNOCMT = false;
    rs.LCHNGD = false;
    f.close();
}

}  // namespace krovsubs
