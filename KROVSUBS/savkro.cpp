/*
 * Writes the run data set as keyword text in the fixed columns that RDKRO reads back. SAVKRO
 * drives a KroWriter through header, instruments, channel blocks grouped by time set, spectrum,
 * auxiliary entries and comments. The writer counts integers too wide for their columns, and
 * channels() returns how many channels belong to no valid time set; the result is true only when
 * both are zero. The run is not left untouched: instrument 0's number, the comment count and, for
 * one-sided runs, the side of channels with auxiliary entries are set on the way.
 */
#include "KROVSUBS/savkro.h"

#include <string>

#include "KROVSUBS/kro_tables.h"
#include "platform/format_writer.h"

namespace krovsubs {

namespace {

const platform::Layout kI3("(I3)");
const platform::Layout kI4("(I4)");
const platform::Layout kI5("(I5)");
const platform::Layout kI6("(I6)");
const platform::Layout kI7("(I7)");
const platform::Layout kI8("(I8)");
const platform::Layout kI2("(I2)");


std::string cell(float x) {
    FixedString<9> c;
    OUTFOR(c, x);
    return c.str();
}

// The keyword is padded to 8 columns and the comma takes column 9, so values start in column 10,
// where header_line looks for them.
std::string keyword(std::string_view k) { return std::string(FixedString<8>(k).view()) + ","; }

// A row of a channel block: label, then the cells, 13 columns each, the blanks that end the last one dropped.
class Row {
public:
    // A blank and a label of 7 give the 8 columns in front of the first cell. The leading blank
    // also keeps a row from looking like a header keyword.
    explicit Row(std::string_view label) : line_(" " + std::string(FixedString<7>(label).view())) {}
    void text(const FixedString<8>& t) { add(", ,\"" + t.str() + "\""); }
    void integer(const std::string& i5) { add(", ," + i5); }
    void value(const std::string& cell9) { add(", ," + cell9); }
    std::string done() {
        while (!line_.empty() && line_.back() == ' ') line_.pop_back();
        return line_;
    }

private:
    void add(const std::string& c) {
        // Cell k, counted from 0, starts after 8 + 13k characters, so the second one begins in
        // column 22. The resize pads a short cell before it; a cell longer than 13 would be cut by
        // the next one.
        const std::size_t start = 8 + 13 * cells_++;
        line_.resize(start, ' ');
        line_ += c;
    }
    std::string line_;
    int cells_ = 0;
};

struct KroWriter {
    RUNSET& rs;
    platform::TextFile& out;
    int too_wide = 0;  // integers that did not fit their columns

    std::string num32(const platform::Layout& l, int32_t v) {
        std::string s = platform::write_string(l, v);
        // A number that does not fit its layout comes out as asterisks, such as 100000 in I5. It
        // is counted here and the write goes on, so that SAVKRO can report the total once.
        if (s.find('*') != std::string::npos) ++too_wide;
        return s;
    }
    std::string num(const platform::Layout& l, int v) {
        std::string s = platform::write_string(l, static_cast<int16_t>(v));
        if (s.find('*') != std::string::npos) ++too_wide;
        return s;
    }

    void line(std::string_view s) { out.put_record(s); }

    // An index outside the instrument table gives number 0, the same as index 0, whose number
    // SAVKRO clears before anything is written.
    int insnum(int c) const {
        const int i = rs.INSTIX(c);
        return i >= 0 && i <= bounded(rs.NINST, MAXI) ? rs.INST(i).INSNUM : 0;
    }

    void header(std::string_view run_name) {
        line(keyword("FILE") + std::string(run_name));
        // The text form is marked type 1 whatever FMTTYP the run holds.
        line(keyword("FORMAT") + " 1");
        line(keyword("RUNDATE") + rs.RUNDATE.str());
        line(keyword("TITLE") + "\"" + rs.TITLE.str() + "\"");
        line(keyword("UPDATED") + rs.UPDATED.str());
        if (rs.TZERO != 0) line(keyword("TZERO") + num32(kI5, rs.TZERO));
        if (rs.TEND != 0) line(keyword("TEND") + num32(kI5, rs.TEND));
        // One side is what RDKRO assumes when the line is absent.
        if (rs.SIDES > 1) line(keyword("SIDES") + num(kI3, rs.SIDES));
        if (rs.CHARSET != 0) line(keyword("CHARSET") + num(kI3, rs.CHARSET));
        if (rs.PSTPDT != 0) line(keyword("PSTPDT") + num(kI3, rs.PSTPDT));
        if (rs.IRUNID != 0) line(keyword("IRUNID") + num32(kI8, rs.IRUNID));
        if (rs.ICOMP != 0) line(keyword("ICOMP") + num(kI5, rs.ICOMP));
        if (rs.SDSTUS != 0) line(keyword("SDSTUS") + num(kI5, rs.SDSTUS));
        if (rs.ITSPRT != 0) line(keyword("ITSPRT") + num(kI5, rs.ITSPRT));
        auto given = [](float x) { return x != 0.0f && x != MISSING; };
        // 1 is the reader's default for PR and SDFAC, so leaving the line out loses nothing.
        auto not_one = [&](float x) { return given(x) && x != 1.0f; };
        if (given(rs.K1)) line(keyword("K1") + cell(rs.K1));
        if (given(rs.SRATE)) line(keyword("SRATE") + cell(rs.SRATE));
        if (not_one(rs.PR)) line(keyword("PR") + cell(rs.PR));
        if (given(rs.TEMP)) line(keyword("TEMP") + cell(rs.TEMP));
        if (given(rs.H2O)) line(keyword("H2O") + cell(rs.H2O));
        if (not_one(rs.SDFAC)) line(keyword("SDFAC") + cell(rs.SDFAC));
    }

    void instruments() {
        const int n = bounded(rs.NINST, MAXI);
        line(keyword("INST") + num(kI3, n));
        for (int i = 1; i <= n; ++i) {
            const Instrument& in = rs.INST(i);
            // The punctuation is part of the layout: the name must land in columns 9 to 16 and the
            // description in 21 to 60, where the reader takes them.
            line(num(kI5, in.INSNUM) + " ,\"" + in.INSNAM.str() + "\" ,\"" + in.INSDSC.str() + "\"");
        }
        line("");
    }

    // The channels of one block must share time set t, since the block has a single time column.
    void block(const int* chans, int n, int t) {
        line(keyword("CHAN") + num(kI3, n));
        auto int_row = [&](std::string_view label, auto get) {
            Row r(label);
            for (int k = 0; k < n; ++k) r.integer(num(kI5, get(chans[k])));
            line(r.done());
        };
        Row names("NAME");
        for (int k = 0; k < n; ++k) names.text(rs.NAME(chans[k]));
        line(names.done());
        int_row("INST", [&](int c) { return insnum(c); });
        if (rs.SIDES > 1) int_row("SIDE", [&](int c) { return rs.SIDE(c); });
        int_row("PRIORY", [&](int c) { return rs.PRIORY(c); });
        Row status("STATUS");
        for (int k = 0; k < n; ++k) {
            const int s = rs.STATUS(chans[k]);
            // The words and the number are all filled to nine columns, the width of a value cell.
            status.value(s == 0 ? " RAW     " : s == 1 ? " OK      " : num(kI5, s) + "    ");
        }
        line(status.done());
        // Time set 0 means no times, so such a block has parameter rows but no DATA section.
        const int npt = t > 0 ? bounded(rs.NPT(t), rs.cap.MAXN) : 0;
        if (npt > 0) {
            line(" DATA   ," + num(kI4, npt) + "," + num(kI3, t));
            for (int j = 1; j <= npt; ++j) {
                // Blank, six digits and blank make the same 8 columns as a row label. The first
                // flag then falls in column 10 and its value in 12 to 20, and the next pair 13
                // columns further on, the positions REALINE uses.
                std::string d = " " + num32(kI6, rs.TIMES(j, t)) + " ";
                for (int k = 0; k < n; ++k) {
                    if (k > 0) d += ' ';
                    d += ",";
                    // Just the first of the flag's two characters has a column in the text form.
                    d += rs.DFLAG(j, chans[k])(1);
                    d += "," + cell(rs.DATA(j, chans[k]));
                }
                line(d);
            }
        }
        auto value_row = [&](std::string_view label, auto get) {
            Row r(label);
            for (int k = 0; k < n; ++k) r.value(get(chans[k]));
            line(r.done());
        };
        value_row("CALFAC", [&](int c) { return cell(rs.CALFAC(c)); });
        value_row("ZERCOR", [&](int c) { return cell(rs.ZERCOR(c)); });
        int_row("PRTORD", [&](int c) { return rs.PRTORD(c); });
        // The text form holds the stored number less 2, so a stored 5 is written as 3.
        int_row("DIGITS", [&](int c) { return rs.DIGITS(c) - 2; });
        int_row("UNITS", [&](int c) { return rs.UNITS(c); });
        int_row("CHNKOD", [&](int c) { return rs.CHNKOD(c); });
        // SDEV tells what INIT means: INITIAL_SDEV marks an initial value, 0 or more an average
        // with its deviation, and other negative values neither. A row is written if at least one
        // channel needs it, with blank cells for the rest to keep the columns aligned.
        bool initial = false, average = false;
        for (int k = 0; k < n; ++k) {
            initial = initial || rs.SDEV(chans[k]) == INITIAL_SDEV;
            average = average || rs.SDEV(chans[k]) >= 0.0f;
        }
        const std::string blank(9, ' ');
        if (initial)
            value_row("INIT", [&](int c) { return rs.SDEV(c) == INITIAL_SDEV ? cell(rs.INIT(c)) : blank; });
        if (average) {
            value_row("AVG", [&](int c) { return rs.SDEV(c) >= 0.0f ? cell(rs.INIT(c)) : blank; });
            value_row("SDEV", [&](int c) { return rs.SDEV(c) >= 0.0f ? cell(rs.SDEV(c)) : blank; });
        }
        line(" ENDCHAN");
        line("");
    }

    // The channel blocks, time set 0 first; false for channels left out.
    int channels() {
        Array1<bool, MAXC> written{};
        const int nchan = bounded(rs.NCHAN, MAXC);
        // A channel whose ITSET is negative or above the number of time sets is never matched,
        // stays unmarked and is counted as left out.
        for (int t = 0; t <= bounded(rs.NTSET, MAXT); ++t) {
            int chans[9];
            int n = 0;
            for (int c = 1; c <= nchan; ++c) {
                if (written(c) || rs.ITSET(c) != t) continue;
                written(c) = true;
                chans[n++] = c;
                // Nine channels make a line of at most 8 + 9 * 13 = 125 columns. Twenty channels
                // on one time set give blocks of 9, 9 and 2.
                if (n == 9) {
                    block(chans, n, t);
                    n = 0;
                }
            }
            if (n > 0) block(chans, n, t);
        }
        int left = 0;
        for (int c = 1; c <= nchan; ++c) left += written(c) ? 0 : 1;
        return left;
    }

    void spectrum() {
        const int n = bounded(rs.NSDIST, MAXW);
        if (rs.NSDIST <= 0) return;
        line(keyword("SDIST") + num(kI3, n));
        // The comma takes column 6, which puts the value in columns 7 to 15 for the reader.
        for (int k = 1; k <= n; ++k) line(num(kI5, rs.WAVL(k)) + "," + cell(rs.SDIST(k)));
        line("");
    }

    void aux() {
        for (int c = 1; c <= bounded(rs.NCHAN, MAXC); ++c) {
            const int n = bounded(rs.NAUXC(c), MAXAUX);
            if (n <= 0) continue;
            if (rs.SIDES <= 1) rs.SIDE(c) = 1;
            // The lines are collected first because the AUX_DATA line in front of them carries
            // their number, which is below n when codes are skipped.
            std::string entries[MAXAUX];
            int count = 0;
            for (int k = 1; k <= n; ++k) {
                const int code = rs.AUXCOD(k, c);
                // The last two digits choose the label and the rest the qualifier: code 312 gives
                // J = 12 and K = 3, so the third qualifier, a dash and five characters of label
                // 12.
                const int J = code % 100, K = code / 100;
                if (code <= 0 || J < 1 || J > NLABEL) continue;
                std::string label(entry_label(J));
                if (K >= 1 && K <= 9)
                    label = std::string(1, kQualifiers[K - 1]) + "-" + label.substr(0, 5);
                else if (K > 9)
                    label = "?-" + label.substr(0, 5);
                const int S = rs.AUXSRC(k, c);
                // Above NLABEL the source is written as four digits: 250 becomes 10250, and
                // dropping the leading 1 gives #0250. Values of 10000 and more keep their last
                // four digits. Negative ones are written in I4 after the sign #.
                const std::string source =
                    S > NLABEL ? "#" + num(kI5, (S + 10000) % 10000 + 10000).substr(1) : S < 0 ? "#" + num(kI4, S)
                                                                                           : std::string(source_label(S));
                entries[count++] = " " + std::string(FixedString<8>(label).view()) + " ," + cell(rs.AUXVAL(k, c)) +
                                   "," + std::string(FixedString<8>(source).view());
            }
            line("AUX_DATA ,\"" + rs.NAME(c).str() + "\" ," + num(kI5, insnum(c)) + " ," + num(kI2, rs.SIDE(c)) +
                 " ," + num(kI2, count));
            for (int k = 0; k < count; ++k) line(entries[k]);
            line("");
        }
    }

    void comments(platform::TextFile& cmt) {
        // Counted afresh from the scratch file; lines flagged '!' are not included.
        rs.NCMT = 0;
        bool open = false, notes = false;
        cmt.rewind();
        std::string_view rec;
        while (cmt.next_record(rec)) {
            const char flag = rec.empty() ? ' ' : rec[0];
            const FixedString<80> text(rec.size() > 2 ? rec.substr(2) : std::string_view());
            if (flag == ' ') {
                if (!open) line("COMMENTS");
                open = true;
                // A text that would end the block early is shifted off column 1.
                const std::string t(text.trimmed());
                line(t.compare(0, 10, "ENDCOMMENT") == 0 ? " " + t : t);
                ++rs.NCMT;
            } else if (flag == '!') {
                // A '!' text must stand outside a COMMENTS block, or it would read back as an
                // ordinary comment. The next blank-flagged text opens a new block.
                if (open) {
                    line("ENDCOMMENTS");
                    line("");
                }
                open = false;
                // A text the reader would take for a keyword is shifted off column 1.
                const std::string t(text.trimmed());
                line(reads_as_keyword(t) ? " " + t : t);
            } else {
                // Notes share one block at the end, so this pass merely records that there are
                // some; a second pass over the rewound file writes them.
                notes = true;
                ++rs.NCMT;
            }
        }
        if (open) {
            line("ENDCOMMENTS");
            line("");
        }
        if (!notes) return;
        cmt.rewind();
        line("NOTES");
        while (cmt.next_record(rec)) {
            const char flag = rec.empty() ? ' ' : rec[0];
            if (flag == ' ' || flag == '!') continue;
            const FixedString<80> text(rec.size() > 2 ? rec.substr(2) : std::string_view());
            // Flag, comma and text from column 3 are the layout the reader's notes() expects. A
            // note flagged N reads back with the flag '&'.
            line(std::string(1, flag == 'N' ? '&' : flag) + "," + std::string(text.trimmed()));
        }
        line("ENDNOTES");
        line("");
    }
};

}  // namespace

bool SAVKRO(RUNSET& rs, platform::TextFile& out, platform::TextFile& cmt, platform::Console& con,
            std::string_view run_name) {
    KroWriter w{rs, out};
    rs.INST(0).INSNUM = 0;
    const std::string name(FixedString<64>(run_name).trimmed());
    w.header(name);
    w.instruments();
    const int left = w.channels();
    w.spectrum();
    if (rs.NAUX > 0) w.aux();
    w.comments(cmt);
    if (w.too_wide > 0) {
        // Asterisks do not read back: the file is not a faithful copy of the run.
        con.put_record(" ERROR: " + name + ":" + platform::write_string(kI3, static_cast<int16_t>(w.too_wide)) +
                       " value(s) too wide for their columns, written as *.");
    }
    if (left == 0) {
        out.close();
        // With all channels written, the file is closed and complete in extent, but a single
        // overflowed integer still makes the result false.
        return w.too_wide == 0;
    }
    for (int c = 1; c <= bounded(rs.NCHAN, MAXC); ++c) {
        const int t = rs.ITSET(c);
        // The same test that kept a channel out of the blocks, so the channels named here are the
        // ones counted in left.
        if (t < 0 || t > bounded(rs.NTSET, MAXT)) w.line("ERROR: " + rs.NAME(c).str() + w.num(kI7, w.insnum(c)) + " NOT OUTPUT");
    }
    const std::string count = platform::write_string(kI3, static_cast<int16_t>(left)) + " NOT OUT";
    con.put_record(" " + name + ": " + count);
    platform::TextFile bad;
    // Opened for appending, so the entries of earlier runs stay in the list.
    bad.open("BADRUNS.LIS", platform::FileStatus::unknown, platform::FileAccess::append);
    bad.put_record(std::string(FixedString<64>(run_name).view()) + ": " + count);
    bad.close();
    con.put_record(" File = " + std::string(FixedString<64>(run_name).view()) + " created WITH ERRORS.");
    return false;
}

}  // namespace krovsubs
