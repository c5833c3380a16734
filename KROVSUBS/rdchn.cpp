// The blocks of a run text file: channel blocks with their rows and values,
// auxiliary blocks, and the helpers that set up channels and instruments.
#include <string>

#include "KROVSUBS/kro_columns.h"
#include "KROVSUBS/kro_tables.h"
#include "KROVSUBS/messages.h"
#include "KROVSUBS/rdkro_reader.h"

namespace krovsubs {

namespace {

// Most channels in one block. It sizes the value and flag arrays of RDCHN, so a larger count has
// to be refused before any cell is read.
constexpr int MAXOUT = 9;

// Gives the instrument number of channel `c`. An index outside the instrument table gives 0, the
// number NBRINS takes as no instrument and aux_block as none stated.
int insnum_of(const RUNSET& rs, int c) {
    const int i = rs.INSTIX(c);
    return i >= 0 && i <= bounded(rs.NINST, MAXI) ? rs.INST(i).INSNUM : 0;
}

}  // namespace

// Puts the descriptive fields of channel C at their defaults, so rows absent from a block leave
// defined values. It neither counts the channel in NCHAN nor touches its DATA and DFLAG columns;
// both are left to the caller.
void CHNINIT(RUNSET& rs, int C, std::string_view NAME) {
    rs.NAME(C) = NAME;
    rs.CHW1(C) = 999;
    for (auto* w : {&rs.INSTIX, &rs.ITSET, &rs.NDAT, &rs.NFLG, &rs.STATUS, &rs.PRIORY, &rs.CHW9, &rs.CHW10,
                    &rs.CHW11, &rs.PRTORD, &rs.UNITS, &rs.CHW15, &rs.CHW16, &rs.CHNKOD, &rs.NAUXC})
        (*w)(C) = 0;
    rs.SIDE(C) = 1;
    // Corresponds to 2 in a DIGITS row, because RDCHN adds 2 to the number it reads there.
    rs.DIGITS(C) = 4;
    rs.CALFAC(C) = 1.0f;
    rs.ZERCOR(C) = 0.0f;
    rs.CHR3(C) = 0.0f;
    rs.INIT(C) = MISSING;
    rs.SDEV(C) = INITIAL_SDEV;
}

// Finds the table index of instrument NUMBER, appending a placeholder entry when the number is
// new. Number 0 gives index 0 without an error. A full table gives IERR = -2 and leaves INDEX at
// 0.
void NBRINS(RUNSET& rs, platform::Console& con, int16_t& INDEX, int16_t NUMBER, int16_t& IERR) {
    IERR = 0;
    INDEX = 0;
    if (NUMBER == 0) return;
    for (int i = 1; i <= bounded(rs.NINST, MAXI); ++i)
        if (rs.INST(i).INSNUM == NUMBER) {
            INDEX = static_cast<int16_t>(i);
            return;
        }
    if (rs.NINST >= MAXI) {
        say(con, "Run cannot be processed.  INCREASE MAXI");
        IERR = -2;
        return;
    }
    INDEX = ++rs.NINST;
    Instrument& in = rs.INST(INDEX);
    in.INSNUM = NUMBER;
    // The number right-aligned in 5 columns, of which the last four fit the name.
    std::string digits = std::to_string(NUMBER);
    // Number 42 becomes "   42" and then the name "(#  42) "; 12345 loses its first digit and
    // gives "(#2345) ".
    if (digits.size() < 5) digits.insert(0, 5 - digits.size(), ' ');
    in.INSNAM = "(#" + digits.substr(digits.size() - 4) + ") ";
    in.INSDSC = "(Unreferenced instrument read by RDKRO)";
}

// Splits a line into N cells set 13 columns apart: the first has its flag in column 10 and its
// value in columns 12 to 20, the second in column 23 and columns 25 to 33. An unreadable value
// gives IERR = -1 and stops the scan, so later cells are not set.
void REALINE(std::string_view LINE, float* VALUES, int N, int16_t& IERR, char* FLAGS, float DEFAULT) {
    IERR = 0;
    for (int k = 0; k < N; ++k) {
        const int at = 13 * k;
        FLAGS[k] = columns(LINE, 10 + at, 10 + at)[0];
        VALUES[k] = DEFAULT;
        // A blank cell keeps DEFAULT, which lets the caller tell an absent value from a written
        // zero.
        if (blank_columns(LINE, 12 + at, 20 + at)) continue;
        if (!column_real(LINE, 12 + at, 20 + at, VALUES[k])) {
            IERR = -1;
            return;
        }
    }
}

// Reads one channel block, whose head is already in `line` with the channel count in columns 10 to
// 12. It returns 0 at ENDCHAN and 1000 when the input ends between rows. The code after each check
// relies on bad_channel_line and capacity not returning.
int KroReader::RDCHN() {
    int16_t n = 0;
    if (!column_int(line, 10, 12, n) || n <= 0) bad_channel_line();
    if (n > MAXOUT) capacity("Run cannot be processed.  INCREASE MAXOUT to at least", n);
    if (rs.NCHAN + n > MAXC) capacity("Run cannot be processed.  INCREASE MAXC to at least", rs.NCHAN + n);
    // The block's channels follow those already present: with NCHAN 3 and n 2 they are channels 4
    // and 5.
    const int first = rs.NCHAN + 1;
    for (int c = first; c < first + n; ++c) CHNINIT(rs, c, "unknown");
    rs.NCHAN = static_cast<int16_t>(rs.NCHAN + n);
    float values[MAXOUT];
    char flags[MAXOUT];
    // Reads the current line's n value cells and their flags into the shared arrays; blank cells
    // become MISSING.
    auto cells = [&] {
        int16_t err = 0;
        REALINE(line, values, n, err, flags, MISSING);
        if (err != 0) bad_channel_line();
    };
    // Stores one whole number per channel from the first five columns of each value cell, shifted
    // by `add`.
    auto ints = [&](Array1<int16_t, MAXC>& field, int add) {
        for (int k = 0; k < n; ++k) {
            int16_t v = 0;
            if (!column_int(line, 12 + 13 * k, 16 + 13 * k, v)) bad_channel_line();
            field(first + k) = static_cast<int16_t>(v + add);
        }
    };
    for (;;) {
        if (!next()) return 1000;
        // Notes and lines without a row name are skipped between rows.
        if (line.empty() || line[0] == '!' || blank_columns(line, 1, 8)) continue;
        // Rows are indented by one column, so text in column 1 means that the block was not closed
        // by ENDCHAN.
        if (line[0] != ' ') bad_channel_line();
        // The name is cut to seven characters with its trailing blanks, so the names compared
        // below must be padded to seven as well.
        const std::string row = columns(line, 2, 8);
        if (row == "ENDCHAN") return 0;
        if (row == "NAME   ") {
            for (int k = 0; k < n; ++k) rs.NAME(first + k) = columns(line, 13 + 13 * k, 20 + 13 * k);
        } else if (row == "INST   ") {
            for (int k = 0; k < n; ++k) {
                int16_t number = 0, err = 0;
                if (!column_int(line, 12 + 13 * k, 16 + 13 * k, number)) bad_channel_line();
                // The index goes straight into the channel's INSTIX; a number not yet in the table
                // gets a placeholder instrument.
                NBRINS(rs, con, rs.INSTIX(first + k), number, err);
                if (err != 0) {
                    say(con, "Error reading channel data in .KRO file.  Bad line:");
                    say(con, FixedString<80>(line).trimmed());
                    throw KroFailure{-2};
                }
            }
        } else if (row == "CALFAC " || row == "ZERCOR ") {
            cells();
            auto& field = row == "CALFAC " ? rs.CALFAC : rs.ZERCOR;
            for (int k = 0; k < n; ++k) field(first + k) = values[k];
        } else if (row == "PRTORD ") {
            ints(rs.PRTORD, 0);
        } else if (row == "DIGITS ") {
            ints(rs.DIGITS, 2);
        } else if (row == "UNITS  ") {
            ints(rs.UNITS, 0);
        } else if (row == "SIDE   ") {
            ints(rs.SIDE, 0);
        } else if (row == "PRIORY ") {
            ints(rs.PRIORY, 0);
        } else if (row == "CHNKOD ") {
            ints(rs.CHNKOD, 0);
        } else if (row == "STATUS ") {
            for (int k = 0; k < n; ++k) {
                // The cell holds either a word, OK for 1 and RAW for 0, or the status number
                // itself in its first four characters.
                const std::string s = columns(line, 13 + 13 * k, 20 + 13 * k);
                int16_t v = 0;
                if (s.compare(0, 3, "OK ") == 0)
                    v = 1;
                else if (s.compare(0, 4, "RAW ") == 0)
                    v = 0;
                else if (!column_int(s, 1, 4, v))
                    bad_channel_line();
                rs.STATUS(first + k) = v;
            }
        } else if (row == "INIT   " || row == "AVG    " || row == "SDEV   ") {
            cells();
            for (int k = 0; k < n; ++k) {
                // A blank cell leaves what an earlier row stored, so INIT and AVG rows can each
                // fill different channels of the same block.
                if (values[k] == MISSING && blank_columns(line, 12 + 13 * k, 20 + 13 * k)) continue;
                const int c = first + k;
                if (row == "INIT   ") {
                    rs.INIT(c) = values[k];
                    // INIT and AVG rows share the INIT field, and SDEV records which kind it
                    // holds. An INIT row resets SDEV, so it discards a deviation read before it.
                    rs.SDEV(c) = INITIAL_SDEV;
                } else if (row == "AVG    ") {
                    rs.INIT(c) = values[k];
                    // A deviation already read is kept if it is not negative, so an SDEV row
                    // before the AVG row survives.
                    if (rs.SDEV(c) < 0.0f) rs.SDEV(c) = MISSING;
                } else {
                    rs.SDEV(c) = values[k];
                }
            }
        } else if (row == "DATA   ") {
            int16_t m = 0, t = 0;
            // The head of the data gives the number of points in columns 10 to 13 and the time set
            // number in columns 15 to 17.
            if (!column_int(line, 10, 13, m) || !column_int(line, 15, 17, t) || m <= 0) bad_channel_line();
            if (m > rs.cap.MAXN) capacity("Run cannot be processed.  INCREASE MAXN to at least", m);
            int s = rs.NTSET;
            // Only the latest time set can be shared. With NTSET 2, a t of 2 reuses set 2, while
            // any other number opens set 3.
            const bool shared = t == rs.NTSET && s > 0;
            if (shared) {
                // Channels on one time set are indexed by the same point number, so their counts
                // must agree.
                if (rs.NPT(s) != m) {
                    say(con, "Number of points disagrees with previously referenced time set no.");
                    bad_channel_line();
                }
            } else {
                if (rs.NTSET + 1 > MAXT) capacity("Run cannot be processed.  INCREASE MAXT to at least", rs.NTSET + 1);
                s = ++rs.NTSET;
                rs.NPT(s) = m;
            }
            for (int k = 0; k < n; ++k) {
                rs.NDAT(first + k) = m;
                // Every point gets a flag entry below, blank or not, so the flag count equals the
                // point count.
                rs.NFLG(first + k) = m;
                rs.ITSET(first + k) = static_cast<int16_t>(s);
            }
            // `j` advances only after a data line, so notes between the data do not use up points.
            // The input ending here is an error, unlike between rows.
            for (int j = 1; j <= m;) {
                if (!next()) bad_channel_line();
                if (!line.empty() && line[0] == '!') continue;
                int32_t clock = 0;
                if (!column_int4(line, 2, 7, clock)) bad_channel_line();
                // The first block of a time set stores its times; a later one has to repeat them
                // exactly.
                if (!shared) {
                    rs.TIMES(j, s) = clock;
                } else if (rs.TIMES(j, s) != clock) {
                    say(con, "Time disagrees with previously referenced time set no.");
                    bad_channel_line();
                }
                cells();
                for (int k = 0; k < n; ++k) {
                    rs.DATA(j, first + k) = values[k];
                    rs.DFLAG(j, first + k) = std::string(1, flags[k]) + " ";
                }
                ++j;
            }
        } else {
            say(con, "Unrecognized CHAN input.");
            bad_channel_line();
        }
    }
}

// Reads an AUX_DATA block whose head is in `line`: channel name, instrument number, side and
// number of entries. The entries are appended to the matching channel, which is created if there
// is none. An entry that cannot be interpreted ends the block early without failing the read.
void KroReader::aux_block() {
    const FixedString<8> name(columns(line, 12, 19));
    int16_t number = 0, side = 0, n = 0;
    if (!column_int(line, 23, 27, number) || !column_int(line, 30, 31, side) || !column_int(line, 34, 35, n) ||
        n < 0)
        bad_keyword_line();
    int chan = 0, candidates = 0, candidate = 0;
    // The search stops at the first channel matching name, side and instrument; until then it
    // counts those matching name and side alone, for the fallback below.
    for (int c = 1; c <= rs.NCHAN && chan == 0; ++c) {
        if (!(rs.NAME(c) == name) || rs.SIDE(c) != side) continue;
        if (insnum_of(rs, c) == number) chan = c;
        ++candidates;
        candidate = c;
    }
    // Without an instrument number a single channel of that name and side is meant.
    if (chan == 0 && number == 0 && candidates == 1) chan = candidate;
    // With several such channels and no instrument number the choice would be arbitrary, so the
    // line is refused.
    if (chan == 0 && number == 0 && candidates > 1) bad_keyword_line();
    if (chan == 0) {
        if (rs.NCHAN + 1 > MAXC) capacity("Run cannot be processed.  INCREASE MAXC to at least", rs.NCHAN + 1);
        chan = ++rs.NCHAN;
        CHNINIT(rs, chan, name.view());
        int16_t err = 0;
        NBRINS(rs, con, rs.INSTIX(chan), number, err);
        if (err != 0) throw KroFailure{-2};
    }
    const int old = rs.NAUXC(chan);
    if (old + n > MAXAUX) capacity("Run cannot be processed.  INCREASE MAXAUX to at least", old + n);
    // Counted in advance; an early end of the block cuts the count back to the entries stored.
    rs.NAUXC(chan) = static_cast<int16_t>(old + n);
    for (int k = old + 1; k <= old + n; ++k) {
        if (!next()) fail("Unexpected <EOF> reading AUX_DATA", -1);
        int qualifier = 0;
        std::string label;
        // A dash in column 3 marks a qualifier letter in column 2. The label then has only five
        // columns, and a blank is added to match the six-character table entries.
        if (columns(line, 3, 3) == "-") {
            const std::size_t q = kQualifiers.find(columns(line, 2, 2)[0]);
            // The letter's place in kQualifiers gives the hundreds. M is second, so "M-AVG" gives
            // 200, and with AVG as entry 2 the stored code is 202. An unknown letter gives -1,
            // which keeps the label search from running.
            qualifier = q == std::string_view::npos ? -1 : static_cast<int>(q + 1) * 100;
            label = columns(line, 4, 8) + " ";
        } else {
            label = columns(line, 2, 7);
        }
        int J = 0;
        for (int j = 1; j <= NLABEL && J == 0 && qualifier >= 0; ++j)
            if (entry_label(j) == label) J = j;
        // -1 means not found yet and -1000 not readable. After "#" the source is a number;
        // otherwise it is a label, and six blanks match source 0.
        int16_t source = -1;
        if (columns(line, 22, 22) == "#") {
            if (!column_int(line, 23, 26, source)) source = -1000;
        } else {
            const std::string s = columns(line, 22, 27);
            for (int j = 0; j <= NLABEL && source < 0; ++j)
                if (source_label(j) == s) source = static_cast<int16_t>(j);
            if (source < 0) source = -1000;
        }
        float value = MISSING;
        // A blank value is accepted and stays MISSING; only text that does not read as a number
        // ends the block.
        const bool value_ok = blank_columns(line, 12, 20) || column_real(line, 12, 20, value);
        // The k - 1 entries before this one are kept, and the rejected line itself is passed on as
        // a comment.
        if (J == 0 || source == -1000 || !value_ok) {
            // The block ends here; its other lines are read as ordinary lines.
            rs.NAUXC(chan) = static_cast<int16_t>(k - 1);
            comment('!', trimmed());
            return;
        }
        rs.AUXCOD(k, chan) = static_cast<int16_t>(qualifier + J);
        rs.AUXSRC(k, chan) = source;
        rs.AUXVAL(k, chan) = value;
        // Counted per stored entry, so the total over the channels stays right when a block ends
        // early.
        ++rs.NAUX;
    }
}

}  // namespace krovsubs
