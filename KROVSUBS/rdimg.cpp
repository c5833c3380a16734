/*
 * Reads a run image of fixed-column records into a RUNSET and passes its comments to a separate
 * sink. RDIMG clears the run and lets ImgReader take the blocks in file order: header, auxiliary
 * data, spectrum, time sets, channels, instruments, comments. The header's counts and format
 * number decide which blocks are present and how long they are, so it must be read first. Bad
 * records and counts mostly surface as an ImgFailure, which RDIMG turns into IERR = -1.
 */
#include "KROVSUBS/rdimg.h"

#include <cstring>
#include <string>
#include <vector>

#include "KROVSUBS/messages.h"
#include "platform/format_reader.h"
#include "platform/list_directed.h"
#include "platform/stop.h"

namespace krovsubs {

namespace {

using platform::Layout;
using platform::ReadStatus;
using platform::ValueRef;
using platform::format_detail::target;

// The items of each layout pair in order with the targets of its read, so a change to one needs
// the same change in the other.
const Layout kHeader1("(1X,I6,I6,A16,A40,A8)");
const Layout kHeader2("(1X,A8,3I6,6X,2I6,1P,3E11.4)");
const Layout kHeader3("(1X,1P,6E11.4,I7,I6)");
const Layout kHeader4("(1X,6I6,1P,E11.4,I6)");
const Layout kAuxHead("(2I3)");
// Three entries fit a record and the layout starts over for more, so 7 entries take 3 records.
const Layout kAuxEntries("(3(2I5,1P,E11.3))");
const Layout kSpectrum("(1X,4(I6,1P,E11.4))");
const Layout kTimes("(1X,12I6)");
const Layout kChan1("(1X,13I6)");
const Layout kChan2("(1X,3I6,1P,5E11.4,I6)");
const Layout kChan3("(1X,A8)");
const Layout kValues("(1X,1P,7E11.4)");
const Layout kFlags("(1X,9(I6,A2))");
const Layout kInstrument("(1X,I6,6A2,A8,A40,1P,E11.4)");
const Layout kComment("(1X,A2,A77)");

// Carries no text, since any message is printed before the throw.
struct ImgFailure {};

// The records of the image, with one record that can be looked at before it is read.
class Lines final : public platform::RecordSource {
public:
    // Keeps a reference only, so the source must outlive this object.
    explicit Lines(platform::RecordSource& in) : in_(in) {}
    bool next_record(std::string_view& record) override {
        // A peeked record is handed out once before the source is read again.
        if (held_) {
            held_ = false;
            record = peeked_;
            return true;
        }
        return in_.next_record(record);
    }
    // The next record, which the next read gets again; false at the end.
    bool peek(std::string& record) {
        // Going through next_record makes a second peek return the same record instead of losing
        // it.
        std::string_view r;
        if (!next_record(r)) return false;
        peeked_.assign(r);
        held_ = true;
        record = peeked_;
        return true;
    }

private:
    platform::RecordSource& in_;
    std::string peeked_;
    bool held_ = false;
};

// State shared by the block readers. All of them must read through `in`, or a record held by a
// peek would be skipped.
struct ImgReader {
    RUNSET& rs;
    Lines in;
    platform::RecordSink& cmt;
    platform::Console& con;

    // The end of the input counts as a failure here, just like an unreadable record.
    void need(ReadStatus s) {
        if (s != ReadStatus::ok) throw ImgFailure{};
    }
    template <class... T>
    void read(const Layout& l, T&&... targets) {
        need(platform::read(in, l, std::forward<T>(targets)...));
    }
    // For lists whose length is known only at run time.
    void read_refs(const Layout& l, const std::vector<ValueRef>& refs) { need(platform::read_values(in, l, refs)); }
    // A count outside 0 to its limit: the limit's message, and the read fails.
    void limit(int n, int cap, std::string_view message) {
        if (n >= 0 && n <= cap) return;
        say(con, message, n);
        throw ImgFailure{};
    }

    // Reads the four header records. The counts are stored unchecked; each has to pass its limit
    // before it is used to fill a table.
    void header() {
        FixedString<8> date1, date2;
        read(kHeader1, rs.IRUNID, rs.FMTTYP, rs.UPDATED, rs.TITLE, date1);
        read(kHeader2, date2, rs.TZERO, rs.PSTPDT, rs.TEND, rs.ICOMP, rs.CHARSET, rs.K1, rs.SRATE, rs.PR);
        // The run date is split over the end of the first record and the start of the second.
        rs.RUNDATE = date1.str() + date2.str();
        read(kHeader3, rs.TEMP, rs.H2O, rs.HDRX, rs.NAUX, rs.SIDES);
        read(kHeader4, rs.NTSET, rs.NCHAN, rs.NSDIST, rs.NINST, rs.NCMT, rs.SDSTUS, rs.SDFAC, rs.ITSPRT);
    }

    // NAUX depends on the format: in format 1 it counts name and value pairs, in format 2 groups
    // of entries, each headed by its channel and length.
    void aux() {
        if (rs.FMTTYP == 1) {
            limit(rs.NAUX, MAXC, "MAXC < ");
            platform::ListReader list(in);
            // Pair k goes into the name and INIT fields of channel k, which is why MAXC is the
            // limit. Reading the channel later replaces both.
            for (int k = 1; k <= rs.NAUX; ++k)
                if (list.read(rs.NAME(k)) != ReadStatus::ok || list.read(rs.INIT(k)) != ReadStatus::ok)
                    platform::file_failure("read", "run image file", "auxiliary name and value pairs");
            return;
        }
        for (int r = 1; r <= rs.NAUX; ++r) {
            int16_t c = 0, n = 0;
            read(kAuxHead, c, n);
            // NCHAN itself has not been checked against MAXC at this point, so both bounds are
            // tested.
            if (c < 1 || c > rs.NCHAN || c > MAXC) throw ImgFailure{};
            limit(n, MAXAUX, "INCREASE MAXAUX TO");
            std::vector<ValueRef> refs;
            for (int k = 1; k <= n; ++k) {
                refs.push_back(target(rs.AUXCOD(k, c)));
                refs.push_back(target(rs.AUXSRC(k, c)));
                refs.push_back(target(rs.AUXVAL(k, c)));
            }
            // A group without entries has no entry record, and reading one would consume the next
            // group's head.
            if (n > 0) read_refs(kAuxEntries, refs);
            rs.NAUXC(c) = n;
        }
    }

    void spectrum() {
        limit(rs.NSDIST, MAXW, "MAXW < ");
        std::vector<ValueRef> refs;
        for (int k = 1; k <= rs.NSDIST; ++k) {
            refs.push_back(target(rs.WAVL(k)));
            refs.push_back(target(rs.SDIST(k)));
        }
        read_refs(kSpectrum, refs);
    }

    void time_sets() {
        limit(rs.NTSET, MAXT, "MAXT <");
        for (int t = 1; t <= rs.NTSET; ++t) {
            std::string first;
            // The count stands on the same record as the first times, so it is read from a peeked
            // copy and checked before any time is stored.
            if (!in.peek(first)) throw ImgFailure{};
            int16_t npt = 0;
            need(platform::read_string(first, kTimes, npt));
            limit(npt, rs.cap.MAXN, "MAXN < ");
            rs.NPT(t) = npt;
            // Reads the record again, count first. With 12 numbers to a record, 20 times make 21
            // items on two records.
            read(kTimes, npt, platform::Span1<int32_t>(&rs.TIMES(1, t), npt));
        }
    }

    // Reads three descriptive records, then the values, then the flags. A channel without values
    // or flags has no records for them.
    void channel(int c) {
        read(kChan1, rs.CHW1(c), rs.INSTIX(c), rs.SIDE(c), rs.ITSET(c), rs.NDAT(c), rs.NFLG(c), rs.STATUS(c),
             rs.PRIORY(c), rs.CHW9(c), rs.CHW10(c), rs.CHW11(c), rs.PRTORD(c), rs.DIGITS(c));
        read(kChan2, rs.UNITS(c), rs.CHW15(c), rs.CHW16(c), rs.CALFAC(c), rs.ZERCOR(c), rs.CHR3(c), rs.INIT(c),
             rs.SDEV(c), rs.CHNKOD(c));
        read(kChan3, rs.NAME(c));
        const int ndat = rs.NDAT(c), nflg = rs.NFLG(c);
        // Both counts are checked before the values are written straight into the DATA column.
        limit(ndat, rs.cap.MAXN, "MAXN < ");
        limit(nflg, rs.cap.MAXN, "MAXN < ");
        if (ndat > 0) read(kValues, platform::Span1<float>(&rs.DATA(1, c), ndat));
        // The image lists flags by point number, so points not listed must end up blank.
        for (int i = 1; i <= ndat; ++i) rs.DFLAG(i, c).clear();
        missing_past_ndat(rs, c);
        if (nflg == 0) return;
        // Numbers and flags are read into temporaries first, because a point number must be
        // checked before it addresses DFLAG.
        std::vector<int16_t> index(static_cast<std::size_t>(nflg));
        std::vector<FixedString<2>> flag(static_cast<std::size_t>(nflg));
        std::vector<ValueRef> refs;
        for (int k = 0; k < nflg; ++k) {
            refs.push_back(target(index[static_cast<std::size_t>(k)]));
            refs.push_back(target(flag[static_cast<std::size_t>(k)]));
        }
        read_refs(kFlags, refs);
        for (int k = 0; k < nflg; ++k) {
            const int i = index[static_cast<std::size_t>(k)];
            // With 5 values, a flag for point 6 prints "NDAT < " and 6, and the read fails.
            if (i < 1 || i > ndat) {
                say(con, "NDAT < ", i);
                throw ImgFailure{};
            }
            rs.DFLAG(i, c) = flag[static_cast<std::size_t>(k)];
        }
    }

    void instruments() {
        if (rs.NINST < 0 || rs.NINST > MAXI) {
            say(con, "INSTRUMENTS EXCEED ", MAXI);
            throw ImgFailure{};
        }
        for (int i = 1; i <= rs.NINST; ++i) {
            Instrument& ins = rs.INST(i);
            platform::Array1<FixedString<2>, 6> words;
            read(kInstrument, ins.INSNUM, words, ins.INSNAM, ins.INSDSC, ins.INSR);
            // The six two-character fields are copied byte for byte into the INSW words, without
            // conversion to numbers.
            for (int k = 1; k <= 6; ++k) std::memcpy(&ins.INSW(k), words(k).data(), 2);
        }
    }

    // Copies the remaining records to the sink and counts them afresh, replacing the header's
    // count. The first record that cannot be read ends the loop and is not an error. When LNOCMT
    // is set nothing is copied and the header's count stays.
    void comments() {
        if (rs.LNOCMT) {
            say(con, "Comments in .IMG file are not read.");
            return;
        }
        rs.NCMT = 0;
        FixedString<2> flag;
        FixedString<77> text;
        while (platform::read(in, kComment, flag, text) == ReadStatus::ok) {
            // The sink's line starts with the second flag character and a blank, followed by the
            // text.
            cmt.put_record(std::string(1, flag(2)) + " " + text.str());
            ++rs.NCMT;
        }
    }

    void all() {
        header();
        // Checked before any block, since the layout of the auxiliary data depends on the format.
        if (rs.FMTTYP != 1 && rs.FMTTYP != 2) {
            say(con, "Unrecognized format = ", rs.FMTTYP);
            throw ImgFailure{};
        }
        if (rs.NAUX > 0) aux();
        if (rs.FMTTYP == 1 && rs.NSDIST > 0) spectrum();
        // A format 2 image holds no spectrum, whatever its header counts.
        if (rs.FMTTYP == 2) rs.NSDIST = 0;
        if (rs.NTSET > 0) time_sets();
        limit(rs.NCHAN, MAXC, "MAXC < ");
        for (int c = 1; c <= rs.NCHAN; ++c) channel(c);
        // A negative count is let through so that instruments() can report it.
        if (rs.NINST != 0) instruments();
        comments();
    }
};

}  // namespace

void RDIMG(RUNSET& rs, platform::RecordSource& in, platform::RecordSink& cmt, platform::Console& con, int16_t& IERR) {
    IERR = 0;
    // Clearing first keeps data of an earlier run from showing through where the image has none.
    clear_run(rs);
    ImgReader r{rs, Lines(in), cmt, con};
    try {
        r.all();
    } catch (const ImgFailure&) {
        // The run keeps whatever was read before the failure, so the caller must check IERR before
        // using it.
        IERR = -1;
        return;
    }
    // Reached only after a complete read; a failed one leaves both switches alone.
    rs.LNOCMT = false;
    rs.LCHNGD = false;
}

}  // namespace krovsubs
