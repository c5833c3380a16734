/*
 * Turns the text of a record layout into a flat list of edit items, and refuses text that is
 * malformed or whose single pass would reach too far. A recursive-descent parser appends straight
 * into the Layout's own item list and text store; a nested group becomes an opening and a closing
 * item holding each other's index, so the list can be walked without recursion. The constructor
 * then scans the finished list for the reversion point and the nesting depth, and only afterwards
 * bounds the span, because that step indexes a table sized by the depth limit. Each refusal throws
 * std::logic_error, so no half-built Layout survives.
 */
#include "platform/format_layout.h"

#include <cctype>
#include <stdexcept>

#include "platform/quoted_text.h"

namespace platform {
namespace {

// Works on a view of the source and on references to the caller's containers, so it must not
// outlive them. Nested groups share the one position p_.
class LayoutParser {
public:
    LayoutParser(std::string_view src, std::string& texts, std::vector<EditItem>& items)
        : s_(src), texts_(texts), items_(items) {}

    void parse() {
        skip_blanks();
        expect('(');
        const int end = parse_list();
        if (end != ')') fail("missing closing parenthesis");
        skip_blanks();
        if (p_ != s_.size()) fail("text after the closing parenthesis");
    }

private:
    [[noreturn]] void fail(const char* why) const {
        throw std::logic_error("bad record layout \"" + std::string(s_) + "\": " + why);
    }

    void skip_blanks() {
        while (p_ < s_.size() && (s_[p_] == ' ' || s_[p_] == '\t')) ++p_;
    }
    // Leaves p_ on the next non-blank character, so callers can use s_[p_] or step over it
    // directly. Only the returned copy is upper-cased: descriptors may be lower case while texts
    // keep their case. '\0' marks the end.
    char peek() {
        skip_blanks();
        return p_ < s_.size() ? static_cast<char>(std::toupper(static_cast<unsigned char>(s_[p_]))) : '\0';
    }
    void expect(char c) {
        if (peek() != c) fail("unexpected character");
        ++p_;
    }
    bool digit_next() { return std::isdigit(static_cast<unsigned char>(peek())) != 0; }
    int number() {
        if (!digit_next()) fail("number expected");
        long v = 0;
        // Each step goes through peek(), so blanks do not end a number: "I5 3X" reads as I53 and
        // then X, and needs a comma to mean I5,3X. Testing the limit after every digit keeps v far
        // from overflow.
        while (digit_next()) {
            v = v * 10 + (s_[p_++] - '0');
            if (v > 1000000) fail("number too large");
        }
        return static_cast<int>(v);
    }

    void add(EditItem it) { items_.push_back(it); }

    // Parses items up to the closing parenthesis of the current group; returns ')' or '\0'.
    int parse_list() {
        for (;;) {
            const char c = peek();
            if (c == '\0') return '\0';
            if (c == ')') {
                ++p_;
                return ')';
            }
            if (c == ',') {
                ++p_;
                continue;
            }
            parse_item();
        }
    }

    void parse_item() {
        int count = -1;
        bool negative = false;
        char c = peek();
        if (c == '+' || c == '-') {
            negative = c == '-';
            ++p_;
            if (!digit_next()) fail("number expected after sign");
        }
        if (digit_next()) count = number();
        c = peek();
        // A count of -1 means no number was given, so a bare P is refused. "-2P" stores k = -2;
        // "1PE10.3" stores the scale here and leaves the E field to the next call.
        if (negative || c == 'P') {
            if (c != 'P' || count < 0) fail("sign without scale factor");
            ++p_;
            EditItem it{EditKind::Scale};
            it.k = negative ? -count : count;
            add(it);
            return;
        }
        switch (c) {
            case '(': {
                ++p_;
                // Kept as an index, since the nested list may reallocate items_. "(2(I3,X))"
                // yields open, I, X, close at 0 to 3: the open item gets match 3, the close item
                // match 0. The outermost parentheses produce no items.
                const int open = static_cast<int>(items_.size());
                EditItem g{EditKind::GroupOpen};
                g.repeat = count < 0 ? 1 : count;
                add(g);
                if (parse_list() != ')') fail("missing closing parenthesis");
                const int close = static_cast<int>(items_.size());
                EditItem e{EditKind::GroupClose};
                e.match = open;
                add(e);
                items_[static_cast<std::size_t>(open)].match = close;
                return;
            }
            case '\'':
            case '"':
                if (count >= 0) fail("repeat count on a text");
                parse_quoted(s_[p_]);
                return;
            case 'H': {
                if (count <= 0) fail("H without a length");
                ++p_;
                // The counted characters are taken raw, without peek(), so blanks, quotes and
                // parentheses among them belong to the text: "3HA B" stores "A B".
                if (p_ + static_cast<std::size_t>(count) > s_.size()) fail("H text runs past the end");
                add_text(s_.substr(p_, static_cast<std::size_t>(count)));
                p_ += static_cast<std::size_t>(count);
                return;
            }
            case '/': {
                ++p_;
                EditItem it{EditKind::Slash};
                it.repeat = count < 0 ? 1 : count;
                add(it);
                return;
            }
            case ':':
                if (count >= 0) fail("repeat count on ':'");
                ++p_;
                add(EditItem{EditKind::Colon});
                return;
            case 'X': {
                ++p_;
                EditItem it{EditKind::X};
                it.repeat = count < 0 ? 1 : count;
                add(it);
                return;
            }
            case 'T': {
                if (count >= 0) fail("repeat count on T");
                ++p_;
                EditItem it{EditKind::T};
                const char n = peek();
                if (n == 'L' || n == 'R') {
                    ++p_;
                    it.kind = n == 'L' ? EditKind::TL : EditKind::TR;
                    it.w = number();
                } else {
                    it.w = number();
                    if (it.w < 1) fail("T column below 1");
                }
                add(it);
                return;
            }
            default:
                parse_value_field(c, count);
        }
    }

    void parse_value_field(char c, int count) {
        EditItem it{EditKind::I};
        switch (c) {
            case 'I': it.kind = EditKind::I; break;
            case 'F': it.kind = EditKind::F; break;
            case 'E': it.kind = EditKind::E; break;
            case 'D': it.kind = EditKind::D; break;
            case 'G': it.kind = EditKind::G; break;
            case 'Z': it.kind = EditKind::Z; break;
            case 'L': it.kind = EditKind::L; break;
            case 'A': it.kind = EditKind::A; break;
            default: fail("unknown edit descriptor");
        }
        ++p_;
        it.repeat = count < 0 ? 1 : count;
        // A group may repeat zero times and is then stepped over, but a value field must take at
        // least one value.
        if (it.repeat == 0) fail("zero repeat count");
        if (it.kind == EditKind::A) {
            it.w = digit_next() ? number() : -1;
            if (it.w == 0) fail("A0");
            add(it);
            return;
        }
        it.w = number();
        const bool real = it.kind == EditKind::F || it.kind == EditKind::E || it.kind == EditKind::D || it.kind == EditKind::G;
        if (peek() == '.') {
            ++p_;
            if (real) it.d = number();
            else if (it.kind == EditKind::I || it.kind == EditKind::Z) it.m = number();
            else fail("unexpected '.'");
        } else if (real) {
            fail("real field without decimals");
        }
        // An E straight after an E or G field is its exponent part, never a new field:
        // "E12.4E10.3" takes 10 as exponent digits and then fails on ".3", whereas "F7.1E10.3" is
        // two fields.
        if ((it.kind == EditKind::E || it.kind == EditKind::G) && peek() == 'E') {
            ++p_;
            it.e = number();
            if (it.e == 0) fail("zero exponent digits");
        }
        if (it.w == 0 && it.kind != EditKind::I && it.kind != EditKind::F && it.kind != EditKind::Z)
            fail("zero width");
        // Width 0 sets no upper limit, so I0.3 is accepted while I2.3 is refused.
        if (it.m > it.w && it.w > 0) fail("minimum digits exceed the width");
        add(it);
    }

    void parse_quoted(char q) {
        ++p_;
        std::string t;
        if (!take_quoted(s_, p_, q, t)) fail("unterminated text");
        add_text(t);
    }

    void add_text(std::string_view t) {
        EditItem it{EditKind::Text};
        // An offset stays valid when texts_ grows and moves its storage; a pointer would not.
        it.text = static_cast<int>(texts_.size());
        it.text_len = static_cast<int>(t.size());
        texts_.append(t);
        add(it);
    }

    std::string_view s_;
    std::size_t p_ = 0;
    std::string& texts_;
    std::vector<EditItem>& items_;
};

}  // namespace

Layout::Layout(std::string_view text) : source_(text) {
    // The parser views source_, not the argument, and fills texts_ and items_, so all three
    // members must already be constructed.
    LayoutParser(source_, texts_, items_).parse();
    int depth = 0;
    for (int i = 0; i < static_cast<int>(items_.size()); ++i) {
        const EditItem& it = items_[static_cast<std::size_t>(i)];
        if (is_value_field(it.kind)) has_values_ = true;
        if (it.kind == EditKind::GroupOpen) {
            // Overwritten by every top-level group, so the last one wins: in "(I3,2(F5.1),A)" it
            // becomes 1, the opening item of the 2(...) group. Without groups it stays 0, the
            // first item.
            if (depth == 0) reversion_ = i;
            // LayoutCursor's level stack and the factor table in check_span() have room for just
            // this depth and do no checking of their own.
            if (++depth > kMaxGroupDepth)
                throw std::logic_error("bad record layout \"" + source_ + "\": groups nested too deeply");
        } else if (it.kind == EditKind::GroupClose) {
            --depth;
        }
    }
    check_span();
}

// Columns, record ends and group repetitions one pass over the layout moves
// through, with every group repeat multiplied out. Bounding it keeps record positions within int
// and a pass over fields that take no values finite in practice.
//
// Record ends are bounded on their own, far lower: each one is a record
// written or read, so a short layout such as "(16(1000000/),A)" would make
// millions of records in one pass. No layout of the system ends more than a
// few hundred records in a pass; 2^20 record ends keep the worst pass at
// about a second even under the sanitizers.
void Layout::check_span() const {
    constexpr double kMaxSpan = 16777216.0;
    constexpr double kMaxRecordEnds = 1048576.0;
    // factor[depth] is the product of the repeats of all enclosing groups. Doubles hold it even
    // for 16 nested repeats of 1000000, about 1e96, where an integer would overflow.
    double factor[kMaxGroupDepth + 1] = {1.0};
    int depth = 0;
    double span = 0.0;
    double record_ends = 0.0;
    for (const EditItem& it : items_) {
        double cols = 0.0;
        switch (it.kind) {
            case EditKind::GroupOpen:
                // "(3(2(I4)))" gives factors 3 and 6, so the span is 3 + 6 for the repetitions
                // plus 4 * 6 for the field, 33 in all. A zero repeat makes everything inside the
                // group cost nothing.
                factor[depth + 1] = factor[depth] * it.repeat;
                ++depth;
                // Every repetition is a step of the walk, even of a group
                // that holds nothing.
                span += factor[depth];
                if (span > kMaxSpan) throw std::logic_error("bad record layout \"" + source_ + "\": repeats too often");
                continue;
            case EditKind::GroupClose:
                --depth;
                continue;
            case EditKind::Text: cols = it.text_len; break;
            case EditKind::X: cols = it.repeat; break;
            case EditKind::Slash:
                cols = it.repeat;
                // "(16(1000000/),A)" reaches 16000000 here and is refused, although its span of
                // just over 16 million would still pass kMaxSpan.
                record_ends += it.repeat * factor[depth];
                if (record_ends > kMaxRecordEnds)
                    throw std::logic_error("bad record layout \"" + source_ + "\": ends too many records in one pass");
                break;
            // The column of T is added as if it were a shift, which can only overestimate the
            // reach. TL moves left and adds nothing.
            case EditKind::T:
            case EditKind::TR: cols = it.w; break;
            default:
                // Fields without a fixed width, such as A or I0, count as one column per repeat so
                // that their repeats are still bounded.
                if (is_value_field(it.kind)) cols = static_cast<double>(it.repeat) * (it.w > 0 ? it.w : 1);
                break;
        }
        span += cols * factor[depth];
        if (span > kMaxSpan) throw std::logic_error("bad record layout \"" + source_ + "\": reaches too far for a record");
    }
}

}  // namespace platform
