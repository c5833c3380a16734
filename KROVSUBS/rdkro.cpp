/*
 * Turns the keyword lines of a run text file into the run data set. RDKRO takes one record at a
 * time and hands it to header_line, which stores a value directly or lets a section routine
 * consume the records that follow. All of them share the reader's current line, so a section must
 * take its count from the keyword line before it calls next(), which overwrites that line. The
 * failure routines print their message and throw KroFailure, and RDKRO turns that into IERR;
 * values stored before the failure stay in the data set.
 */
#include "KROVSUBS/rdkro.h"

#include "KROVSUBS/kro_columns.h"
#include "KROVSUBS/kro_tables.h"
#include "KROVSUBS/messages.h"
#include "KROVSUBS/rdkro_reader.h"

namespace krovsubs {

namespace {

// Title, start time and format type are saved around clear_run, so a file without those lines
// keeps what the caller had set. PR, SDFAC and SIDES start at 1 because SAVKRO leaves their lines
// out at that value; a default of 0 would change such a run on reading back.
void start_values(RUNSET& rs) {
    const FixedString<40> title = rs.TITLE;
    const int32_t tzero = rs.TZERO;
    const int16_t fmttyp = rs.FMTTYP;
    clear_run(rs);
    rs.TITLE = title;
    rs.TZERO = tzero;
    rs.FMTTYP = fmttyp;
    rs.PR = 1.0f;
    rs.SDFAC = 1.0f;
    rs.TEMP = MISSING;
    rs.PSTPDT = 1;
    rs.SIDES = 1;
}

struct Section {
    KroReader& r;
    RUNSET& rs() { return r.rs; }

    void spectrum() {
        int16_t n = 0;
        if (!column_int(r.line, 10, 12, n)) r.bad_keyword_line();
        rs().NSDIST = n;
        if (n <= 0) return;
        if (n > MAXW) r.capacity("Run cannot be processed.  INCREASE MAXW");
        for (int k = 1; k <= n; ++k) {
            if (!r.next()) r.fail("Unexpected <eof> reading SDIST", -1);
            // A wavelength with blank columns 7 to 15 is accepted and its value stays MISSING;
            // text there that is no number ends the read.
            float v = MISSING;
            if (!column_int(r.line, 1, 5, rs().WAVL(k)) ||
                (!blank_columns(r.line, 7, 15) && !column_real(r.line, 7, 15, v)))
                r.bad_keyword_line();
            rs().SDIST(k) = v;
        }
    }

    void instruments() {
        int16_t n = 0;
        if (!column_int(r.line, 10, 12, n)) r.bad_keyword_line();
        if (n <= 0) return;
        // A second INST section adds to the table instead of replacing it: with 4 instruments
        // stored, a section of 3 fills entries 5 to 7. The test therefore uses the sum.
        if (rs().NINST + n > MAXI) r.capacity("Run cannot be processed.  INCREASE MAXI");
        for (int k = 0; k < n; ++k) {
            if (!r.next()) r.fail("Unexpected <EOF> reading instruments.", -1);
            Instrument& in = rs().INST(rs().NINST + 1);
            if (!column_int(r.line, 1, 5, in.INSNUM)) r.bad_keyword_line();
            in.INSNAM = columns(r.line, 9, 16);
            in.INSDSC = columns(r.line, 21, 60);
            in.INSW.fill(8224);
            // Raised after the entry is filled, so a line that does not read leaves the count at
            // the last complete instrument.
            ++rs().NINST;
        }
    }

    void comments() {
        for (;;) {
            if (!r.next()) r.fail("Unexpected <EOF> reading comments or notes", -1);
            // Ten columns are compared, so the ENDCOMMENTS line that SAVKRO writes ends the block
            // too.
            if (columns(r.line, 1, 10) == "ENDCOMMENT") return;
            r.comment(' ', FixedString<80>(r.line).trimmed());
        }
    }

    void notes() {
        for (;;) {
            if (!r.next()) r.fail("Unexpected <EOF> reading comments or notes", -1);
            if (columns(r.line, 1, 8) == "ENDNOTES") return;
            r.comment(columns(r.line, 1, 1)[0], FixedString<80>(columns(r.line, 3, 82)).trimmed());
        }
    }
};

// A header keyword line; false when the line is no keyword line.
bool header_line(KroReader& r, std::string_view run_name) {
    // False comes back only when a channel block ran into the end of the file. A line without a
    // known keyword is kept as a '!' comment and still gives true.
    RUNSET& rs = r.rs;
    const std::string& l = r.line;
    // The padding blanks belong to the keyword, and a line shorter than the keyword does not
    // match.
    auto is = [&](std::string_view k) { return l.compare(0, k.size(), k) == 0; };
    auto int_at = [&](int i, int j, int16_t& v) {
        if (!column_int(l, i, j, v)) r.bad_keyword_line();
    };
    auto int4_at = [&](int i, int j, int32_t& v) {
        if (!column_int4(l, i, j, v)) r.bad_keyword_line();
    };
    auto real_at = [&](float& v) {
        if (!column_real(l, 10, 18, v, 3)) r.bad_keyword_line();
    };
    Section s{r};
    if (is("FILE ")) {
        // A different run name is reported and the read goes on.
        if (columns(l, 10, 17) != FixedString<8>(run_name).str())
            say(r.con, "File name in file = " + columns(l, 10, 17));
    } else if (is("FORMAT  ")) {
        int_at(10, 12, rs.FMTTYP);
    } else if (is("UPDATED ")) {
        rs.UPDATED = columns(l, 10, 25);
    } else if (is("RUNDATE ") || is("DATE    ")) {
        rs.RUNDATE = columns(l, 10, 25);
    } else if (is("TITLE   ")) {
        // Column 10 holds the opening quote, so the title starts one column later than other
        // values.
        rs.TITLE = columns(l, 11, 50);
    } else if (is("TZERO   ")) {
        int4_at(10, 14, rs.TZERO);
    } else if (is("TEND    ")) {
        int4_at(10, 14, rs.TEND);
    } else if (is("SIDES   ")) {
        int_at(10, 12, rs.SIDES);
    } else if (is("BAGNO   ") || is("CHARSET ")) {
        int_at(10, 12, rs.CHARSET);
    } else if (is("PSTPDT  ")) {
        int_at(10, 12, rs.PSTPDT);
    } else if (is("STD_TIME ")) {
        rs.PSTPDT = 1;
    } else if (is("DAYLIGHT_TIME")) {
        rs.PSTPDT = 2;
    } else if (is("IRUNID  ")) {
        int4_at(10, 17, rs.IRUNID);
    } else if (is("ICOMP   ")) {
        int_at(10, 14, rs.ICOMP);
    } else if (is("K1      ")) {
        real_at(rs.K1);
    } else if (is("SRATE   ")) {
        real_at(rs.SRATE);
    } else if (is("PR      ")) {
        real_at(rs.PR);
    } else if (is("TEMP    ")) {
        real_at(rs.TEMP);
    } else if (is("H2O     ")) {
        real_at(rs.H2O);
    } else if (is("SDFAC   ")) {
        real_at(rs.SDFAC);
    } else if (is("SDSTUS  ")) {
        int_at(10, 14, rs.SDSTUS);
    } else if (is("ITSPRT  ")) {
        int_at(10, 14, rs.ITSPRT);
    } else if (is("SDIST   ")) {
        s.spectrum();
    } else if (is("INST    ")) {
        s.instruments();
    } else if (is("CHAN    ")) {
        if (r.RDCHN() == 1000) return false;
    } else if (is("AUX_DATA")) {
        r.aux_block();
    } else if (is("COMMENT")) {
        s.comments();
    } else if (is("NOTES")) {
        s.notes();
    } else {
        r.comment('!', r.trimmed());
    }
    return true;
}

}  // namespace

void KroReader::fail(std::string_view message, int16_t status) {
    say(con, message);
    throw KroFailure{status};
}

void KroReader::bad_keyword_line() {
    say(con, "Error reading .KRO file.  Bad line:");
    say(con, trimmed());
    throw KroFailure{-1};
}

void KroReader::bad_channel_line() {
    say(con, "Error reading channel data in .KRO file.  Bad line:");
    say(con, FixedString<80>(line).trimmed());
    throw KroFailure{-1};
}

// A negative n means the message has no number to print.
void KroReader::capacity(std::string_view message, int n) {
    if (n < 0)
        say(con, message);
    else
        say(con, message, n);
    throw KroFailure{-2};
}

void RDKRO(RUNSET& rs, platform::RecordSource& in, platform::RecordSink& cmt, platform::Console& con,
           std::string_view run_name, int16_t& IERR) {
    IERR = 0;
    start_values(rs);
    KroReader r{rs, in, cmt, con, {}};
    try {
        while (r.next()) {
            if (r.trimmed().size() <= 1) continue;
            // A blank in column 1 rules out a keyword. SAVKRO relies on this when it shifts a
            // comment text that looks like one.
            if (r.line[0] == ' ') {
                r.comment('!', r.trimmed());
                continue;
            }
            // A channel block cut short by the end of the file ends the read.
            if (!header_line(r, run_name)) break;
        }
    } catch (const KroFailure& f) {
        IERR = f.status;
    }
    rs.LNOCMT = false;
    rs.LCHNGD = false;
}

}  // namespace krovsubs
