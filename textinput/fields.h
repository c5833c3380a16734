#pragma once
// Field splitting of command tails and input lines, and the typed accessors
// that read the fields of the last split back.
//
// A program keeps one FieldTable in its state object; PARSE0 replaces its
// contents, the accessors only read it.  The text given to an accessor must
// be the text of the split whose fields it reads.  Positions are one-based
// character positions in that text; characters beyond the end of the text
// given count as blanks, as in a blank-padded buffer.
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/array1.h"
#include "platform/fixed_string.h"

namespace textinput {

constexpr int MAXFLD = 26;   // fields kept by one split
constexpr int MAXSPL = 250;  // characters looked at by one split
constexpr int MAXDLM = 8;    // characters in the delimiter set

struct FieldTable {
    int16_t count = 0;  // fields found by the last split
    // Per field: first and last character of its text (last < first: no
    // text), and where the field began (after the delimiter or quote that
    // opened it, or its first character).
    platform::Array1<int16_t, MAXFLD> first{};
    platform::Array1<int16_t, MAXFLD> last{};
    platform::Array1<int16_t, MAXFLD> start{};
    int16_t limit = 0;        // field limit of the last split, at most MAXFLD
    int16_t text_length = 0;  // length given to the last split, before the cut
    platform::FixedString<MAXDLM> delimiters;  // separators besides blank and TAB
    int16_t delimiter_count = 0;
    bool default_pending = true;  // "," not installed yet

    bool has_text(int k) const { return last(k) >= first(k); }
};

// NMAX = -1: delimiter set = STR(1:min(L,8)) (unchanged when L <= 0);
// NMAX = -2: "," followed by STR(1:min(L,7)); NMAX = -3: "," alone.
// Otherwise split STR(1:L) into at most NMAX fields; L is cut to 250.
void PARSE0(FieldTable& t, int16_t NMAX, std::string_view STR, int16_t& L);
// For callers whose length is not a variable of their own.
inline void PARSE0(FieldTable& t, int16_t NMAX, std::string_view STR, int L) {
    int16_t l = static_cast<int16_t>(L < INT16_MIN ? INT16_MIN : (L > INT16_MAX ? INT16_MAX : L));
    PARSE0(t, NMAX, STR, l);
}

// Field K as text into OUT(1:MAXL) (MAXL is cut to OUT's size), blank-padded.
void PARSE1(const FieldTable& t, int16_t K, std::span<char> OUT, int16_t& LOUT, int16_t MAXL, std::string_view STR);
// The text from the start of field K to the end of the split text.
void PARSE2(const FieldTable& t, int16_t K, std::span<char> OUT, int16_t& LOUT, int16_t MAXL, std::string_view STR);

template <int N>
void PARSE1(const FieldTable& t, int16_t K, platform::FixedString<N>& OUT, int16_t& LOUT, int16_t MAXL,
            std::string_view STR) {
    PARSE1(t, K, std::span<char>(OUT.data(), N), LOUT, MAXL, STR);
}
template <int N>
void PARSE2(const FieldTable& t, int16_t K, platform::FixedString<N>& OUT, int16_t& LOUT, int16_t MAXL,
            std::string_view STR) {
    PARSE2(t, K, std::span<char>(OUT.data(), N), LOUT, MAXL, STR);
}

// Field K as a number; one leading "#" is skipped.  ERR with result 0 when
// the field is missing or does not convert.
void PARSEI(const FieldTable& t, int16_t K, int16_t& IVAL, bool& ERR, std::string_view STR);
void PARSI4(const FieldTable& t, int16_t K, int32_t& IVAL4, bool& ERR, std::string_view STR);
void PARSER(const FieldTable& t, int16_t K, float& X, bool& ERR, std::string_view STR);

// As PARSEI / PARSER, with the default for a blank field or one that the text
// did not reach (up to the split's limit), and on every error.
void PARSI2(const FieldTable& t, int16_t K, int16_t& IVAL, int16_t IDEF, bool& ERR, std::string_view STR);
void PARSR2(const FieldTable& t, int16_t K, float& X, float XDEF, bool& ERR, std::string_view STR);

// The text of field K (empty when it has none or does not exist); a view
// into STR.
std::string_view field_text(const FieldTable& t, int K, std::string_view STR);

}  // namespace textinput
