/*
 * Splits a line into numbered fields and hands them back as text or numbers. PARSE0 scans the line
 * once and records positions in the FieldTable, not characters, so the accessors need the same
 * text again to cut a field out of it. The numeric accessors share one path: number_text finds the
 * field and strips a "#", a small rule function decides between converting, zero, default and
 * error, and the convert functions do the rest. The delimiter set lives in the same table and
 * stays in force from one split to the next until it is replaced.
 */
#include "textinput/fields.h"

#include <algorithm>

#include "textinput/convert.h"

namespace textinput {

namespace {

// Character P of the text; positions past its end read as blanks.
char char_at(std::string_view s, int p) { return p <= static_cast<int>(s.size()) ? s[static_cast<std::size_t>(p - 1)] : ' '; }

// PARSE0 tests this before the delimiters, so a blank in the delimiter set has no effect.
bool is_space(char c) { return c == ' ' || c == '\t'; }

// The stored set is blank-padded, so the count, not the string, tells where it ends.
bool is_delimiter(const FieldTable& t, char c) {
    for (int i = 1; i <= t.delimiter_count; ++i)
        if (t.delimiters(i) == c) return true;
    return false;
}

// The characters of lead come first. The caller must keep their number plus n within MAXDLM, which
// is why PARSE0 cuts to 8 without a lead and to 7 with the comma.
void set_delimiters(FieldTable& t, std::string_view lead, std::string_view s, int n) {
    t.delimiters.clear();
    int k = 0;
    for (char c : lead) t.delimiters(++k) = c;
    for (int i = 1; i <= n; ++i) t.delimiters(++k) = char_at(s, i);
    t.delimiter_count = static_cast<int16_t>(k);
}

// A field without text that began at `start`.
void record_empty(FieldTable& t, int k, int start) {
    // Putting last one before first is the mark for "no text" that has_text tests; start still
    // tells where the field began.
    t.start(k) = static_cast<int16_t>(start);
    t.first(k) = static_cast<int16_t>(start);
    t.last(k) = static_cast<int16_t>(start - 1);
}

// n must not exceed the size of out; callers pass a length from cut_length.
void blank_out(std::span<char> out, int n) { std::fill_n(out.begin(), n, ' '); }

// A zero or negative MAXL comes through as it is, and the callers then return without touching the
// buffer.
int cut_length(std::span<char> out, int16_t maxl) { return std::min<int>(maxl, static_cast<int>(out.size())); }

// Copies STR(i:j) blank-padded into OUT(1:n); characters past the text are blanks.
void copy_out(std::span<char> out, int n, std::string_view s, int i, int j) {
    for (int p = 1; p <= n; ++p) out[static_cast<std::size_t>(p - 1)] = i + p - 1 <= j ? char_at(s, i + p - 1) : ' ';
}

// What a numeric accessor converts: the field's text less one leading "#".
struct NumberText {
    // A lone "#" has has_text set but an empty text, which sets it apart from a field that was
    // left empty.
    bool exists = false;  // field within the count (or limit)
    bool has_text = false;
    bool hash = false;
    std::string_view text;
};

// upper is the field count for accessors without a default and the split's limit for those with
// one, so the latter accept fields the line did not reach.
NumberText number_text(const FieldTable& t, int k, int upper, std::string_view s) {
    NumberText r;
    if (k <= 0 || k > upper) return r;
    r.exists = true;
    if (!t.has_text(k)) return r;
    r.has_text = true;
    const int f = t.first(k);
    const int l = t.last(k);
    // Text in a field always lies inside the split text; guard a caller that
    // passes a shorter text than it split.
    const int avail = std::min<int>(l, static_cast<int>(s.size()));
    r.text = f <= avail ? s.substr(static_cast<std::size_t>(f - 1), static_cast<std::size_t>(avail - f + 1)) : std::string_view();
    if (!r.text.empty() && r.text.front() == '#') {
        r.hash = true;
        r.text.remove_prefix(1);
    }
    return r;
}

// A field without default: true when it has a text to convert; an empty or
// missing field sets ERR, a field without text gives 0.
bool text_to_convert(const NumberText& f, bool& ERR) {
    // "A,,#" shows the cases: field 2 is empty and gives 0 without error, field 3 has nothing
    // after the "#" and sets ERR, and field 4 is missing and sets ERR.
    ERR = !f.exists || (f.has_text && f.text.empty());
    return !ERR && f.has_text;
}

// A field with default: true when its text replaces the default; a blank
// field (unless marked with '#') keeps it, a missing or empty one sets ERR.
bool text_replacing_default(const NumberText& f, bool& ERR) {
    ERR = !f.exists;
    if (ERR || !f.has_text) return false;
    // A quoted ' 5' starts with a blank and keeps the default, while '# 5' gets past this test and
    // is converted.
    if (!f.hash && (f.text.empty() || is_space(f.text.front()))) return false;
    ERR = f.text.empty();
    return !ERR;
}

int16_t text_length_of(std::string_view s) { return static_cast<int16_t>(s.size()); }

}  // namespace

// NMAX is a command when it is -1, -2 or -3 and otherwise a field limit. A negative L returns at
// once and leaves the old split in place; a split writes the cut length back to L.
void PARSE0(FieldTable& t, int16_t NMAX, std::string_view STR, int16_t& L) {
    if (L < 0) return;
    if (NMAX == -1) {
        // Choosing a set, even with L = 0, cancels the automatic comma, so a later split keeps the
        // set as it stands.
        t.default_pending = false;
        if (L > 0) set_delimiters(t, {}, STR, std::min<int>(L, MAXDLM));
        return;
    }
    if (NMAX == -2) {
        t.default_pending = false;
        set_delimiters(t, ",", STR, std::min<int>(L, MAXDLM - 1));
        return;
    }
    // The first split of a fresh table installs the comma itself unless a set was chosen before.
    if (NMAX == -3 || t.default_pending) {
        set_delimiters(t, ",", {}, 0);
        t.default_pending = false;
        if (NMAX == -3) return;
    }

    const int limit = std::min<int>(NMAX, MAXFLD);
    t.limit = static_cast<int16_t>(limit);
    // Kept before the cut to 250, so PARSE2 can return text beyond the part that was scanned.
    t.text_length = L;
    L = static_cast<int16_t>(std::min<int>(L, MAXSPL));
    const int n = L;
    int count = 0;
    // open means the current field can still take text; after_text means the last character was
    // text, so that a blank closes the field. In "A , B" the blank closes field 1, the comma opens
    // field 2, and the next blank leaves it open for B.
    bool open = false;
    bool after_text = false;

    for (int p = 1; p <= n && limit > 0; ++p) {
        const char c = char_at(STR, p);
        if (is_space(c)) {
            if (after_text) {
                open = false;
                after_text = false;
            }
        } else if (is_delimiter(t, c)) {
            // A delimiter ahead of any field implies an empty field 1, so in ",A" the A is field
            // 2.
            if (count == 0) record_empty(t, ++count, p);
            if (count >= limit) break;
            // The new field exists before any text arrives, so "A," counts two fields, the second
            // one empty.
            record_empty(t, ++count, p + 1);
            open = true;
            after_text = false;
        } else if (c == '!') {
            // The rest of the line is a comment. A "!" inside quotes does not get here, nor does
            // one in the delimiter set, which was tested earlier.
            break;
        } else if (c == '\'' || c == '"') {
            // A quote fills the field a delimiter has just opened; otherwise, as in AB'C', it
            // starts a new one.
            if (!open || t.has_text(count)) {
                if (count >= limit) break;
                ++count;
            }
            record_empty(t, count, p + 1);
            int q = p + 1;
            while (q <= n && char_at(STR, q) != c) t.last(count) = static_cast<int16_t>(q++);
            // For 'AB without a closing quote, start is 2, last is 3 and first becomes 4: PARSE1
            // finds no text, but PARSE2 returns AB.
            if (q > n) {
                // An unclosed quote leaves an empty field, but the rest of the
                // line (PARSE2) still runs from its start: the field's last
                // position stays at the end of the text, its first lies past it.
                if (q > p + 1) t.first(count) = static_cast<int16_t>(q);
                break;
            }
            open = false;
            after_text = false;
            // The loop's own increment then steps past the closing quote.
            p = q;
        } else {
            if (open) {
                // first is set by the first character of text, while start keeps the position just
                // after the delimiter.
                if (!t.has_text(count)) t.first(count) = static_cast<int16_t>(p);
                t.last(count) = static_cast<int16_t>(p);
            } else {
                if (count >= limit) break;
                ++count;
                t.start(count) = t.first(count) = t.last(count) = static_cast<int16_t>(p);
                open = true;
            }
            after_text = true;
        }
    }
    t.count = static_cast<int16_t>(count);
    // Clears what an earlier split left up to the limit, because PARSI2 and PARSR2 look beyond
    // count and would otherwise read old positions.
    for (int k = count + 1; k <= limit; ++k) record_empty(t, k, n);
}

void PARSE1(const FieldTable& t, int16_t K, std::span<char> OUT, int16_t& LOUT, int16_t MAXL, std::string_view STR) {
    const int m = cut_length(OUT, MAXL);
    LOUT = 0;
    if (m <= 0) return;
    if (K <= 0 || K > t.count || !t.has_text(K)) {
        blank_out(OUT, m);
        return;
    }
    // Longer text is cut silently: ABCDE with MAXL 3 gives ABC and LOUT 3.
    const int n = std::min(t.last(K) - t.first(K) + 1, m);
    copy_out(OUT, m, STR, t.first(K), t.first(K) + n - 1);
    LOUT = static_cast<int16_t>(n);
    // A single blank or TAB, possible in a quoted field, is reported as no text, and the TAB is
    // turned into a blank.
    if (n == 1 && is_space(OUT[0])) {
        OUT[0] = ' ';
        LOUT = 0;
    }
}

void PARSE2(const FieldTable& t, int16_t K, std::span<char> OUT, int16_t& LOUT, int16_t MAXL, std::string_view STR) {
    const int m = cut_length(OUT, MAXL);
    LOUT = 0;
    if (m <= 0) return;
    // Compares with start instead of calling has_text, so an unclosed quote passes. In "A,,B"
    // field 2 still yields blanks, although text follows it.
    if (K <= 0 || K > t.count || t.last(K) < t.start(K)) {
        blank_out(OUT, m);
        return;
    }
    // Delimiters, quotes and comments are copied as they stand: field 2 of "A, B ! C" comes back
    // as " B ! C", where PARSE1 gives "B".
    const int n = std::min(t.text_length - t.start(K) + 1, m);
    copy_out(OUT, m, STR, t.start(K), t.start(K) + n - 1);
    if (n == 1 && is_space(OUT[0])) {
        OUT[0] = ' ';
        return;
    }
    // Trailing blanks stay in OUT as padding but are left out of LOUT; a trailing TAB is counted.
    int len = n;
    while (len > 0 && OUT[static_cast<std::size_t>(len - 1)] == ' ') --len;
    LOUT = static_cast<int16_t>(len);
}

// The zero is stored before any test, so IVAL is defined on each way out.
void PARSEI(const FieldTable& t, int16_t K, int16_t& IVAL, bool& ERR, std::string_view STR) {
    const NumberText f = number_text(t, K, t.count, STR);
    IVAL = 0;
    if (!text_to_convert(f, ERR)) return;
    const int16_t v = INTV(f.text, text_length_of(f.text), ERR);
    if (!ERR) IVAL = v;
}

void PARSI4(const FieldTable& t, int16_t K, int32_t& IVAL4, bool& ERR, std::string_view STR) {
    const NumberText f = number_text(t, K, t.count, STR);
    IVAL4 = 0;
    if (!text_to_convert(f, ERR)) return;
    int32_t v = 0;
    INTV4(v, f.text, text_length_of(f.text), ERR);
    if (!ERR) IVAL4 = v;
}

void PARSER(const FieldTable& t, int16_t K, float& X, bool& ERR, std::string_view STR) {
    const NumberText f = number_text(t, K, t.count, STR);
    X = 0.0f;
    if (!text_to_convert(f, ERR)) return;
    const float v = REALV(f.text, text_length_of(f.text), ERR);
    if (!ERR) X = v;
}

// With a limit of 3 and the line "5", field 2 gives IDEF without error, while field 4 gives IDEF
// and sets ERR.
void PARSI2(const FieldTable& t, int16_t K, int16_t& IVAL, int16_t IDEF, bool& ERR, std::string_view STR) {
    const NumberText f = number_text(t, K, t.limit, STR);
    IVAL = IDEF;
    if (!text_replacing_default(f, ERR)) return;
    const int16_t v = INTV(f.text, text_length_of(f.text), ERR);
    if (!ERR) IVAL = v;
}

void PARSR2(const FieldTable& t, int16_t K, float& X, float XDEF, bool& ERR, std::string_view STR) {
    const NumberText f = number_text(t, K, t.limit, STR);
    X = XDEF;
    if (!text_replacing_default(f, ERR)) return;
    const float v = REALV(f.text, text_length_of(f.text), ERR);
    if (!ERR) X = v;
}

// Nothing is copied or padded, so the result is valid just as long as the characters behind STR.
std::string_view field_text(const FieldTable& t, int K, std::string_view STR) {
    if (K <= 0 || K > t.count || !t.has_text(K)) return {};
    const int f = t.first(K);
    const int l = std::min<int>(t.last(K), static_cast<int>(STR.size()));
    if (f > l) return {};
    return STR.substr(static_cast<std::size_t>(f - 1), static_cast<std::size_t>(l - f + 1));
}

}  // namespace textinput
