#pragma once
// A record layout such as "(1X,A8,I5,1P,E12.4)", parsed once and kept for the program's life:
//
//   static const platform::Layout kOut("(F7.1,500(',',1P,E10.3))");
//   platform::write(sink, kOut, t, platform::values(c, n));
//
// Descriptors: Iw Iw.m Fw.d Ew.d Ew.dEe Dw.d Gw.d Gw.dEe Zw Zw.m Lw Aw A kP nX Tn TLn TRn
// / : 'text' "text" nHtext, with repeat counts on items and on nested groups.  Blanks outside
// texts are ignored and commas between items are optional.  A malformed layout is a
// programming error: the constructor throws std::logic_error.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class EditKind : uint8_t {
    I, F, E, D, G, Z, L, A,                    // value fields
    X, T, TL, TR, Text, Slash, Colon, Scale,   // everything else
    GroupOpen, GroupClose,
};

struct EditItem {
    EditKind kind;
    int repeat = 1;   // repeat count (value fields, groups, slashes); n of nX
    int w = 0;        // width; -1 for A without a width; column or shift of T, TL, TR
    int d = 0;        // decimals or digits
    int e = 0;        // exponent digits of Ee (0: the default form)
    int m = -1;       // minimum digits of Iw.m and Zw.m (-1: none)
    int k = 0;        // scale factor of kP
    int match = 0;    // GroupOpen: index of its GroupClose; GroupClose: index of its GroupOpen
    int text = 0;     // Text: offset and length in the layout's text store
    int text_len = 0;
};

constexpr bool is_value_field(EditKind k) { return k <= EditKind::A; }

// Deepest nesting of groups a layout may have.
constexpr int kMaxGroupDepth = 16;

class Layout {
public:
    explicit Layout(std::string_view text);

    const std::vector<EditItem>& items() const { return items_; }
    std::string_view text_of(const EditItem& it) const {
        return std::string_view(texts_).substr(static_cast<std::size_t>(it.text), static_cast<std::size_t>(it.text_len));
    }
    // Where a record starts again when the layout is used up with values left:
    // the last top-level group (its opening item), or the first item.
    int reversion_point() const { return reversion_; }
    bool has_value_fields() const { return has_values_; }
    const std::string& source() const { return source_; }

private:
    void check_span() const;

    std::string source_;
    std::string texts_;
    std::vector<EditItem> items_;
    int reversion_ = 0;
    bool has_values_ = false;
};

}  // namespace platform
