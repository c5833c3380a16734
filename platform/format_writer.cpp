/*
 * Lays typed values out into text records as a layout directs and hands each finished record to a
 * sink. write_values is the engine: it steps a LayoutCursor and an ElementCursor together, and a
 * RecordBuilder collects the characters in the caller's string. Control items move the write
 * position, emit records or set the scale. Data items go to put_field, which checks the value's
 * type, formats numbers into a local buffer and places them right-justified; logicals and texts
 * are written straight into the record. The position may lie before or beyond the end of the text,
 * so writing can overwrite, append or first fill a gap.
 */
#include "platform/format_writer.h"

#include <cstring>

#include "platform/format_cursor.h"
#include "platform/format_output_fields.h"

namespace platform {
namespace {

// The record being built: characters go in at `pos`, over what is there or after it.
class RecordBuilder {
public:
    // Clearing here lets a reused buffer start empty whatever an earlier write left in it.
    explicit RecordBuilder(std::string& s) : s_(s) { s_.clear(); }
    // Fills any gap up to pos_, replaces what lies under the new characters and appends the
    // remainder. With "ABCDE" and pos_ 2, putting "xyzw" replaces three characters and appends
    // one, giving "ABxyzw" and pos_ 6.
    void put(const char* c, int n) {
        if (pos_ > size()) s_.resize(static_cast<std::size_t>(pos_), ' ');
        const int over = std::min(n, size() - pos_);
        if (over > 0) s_.replace(static_cast<std::size_t>(pos_), static_cast<std::size_t>(over), c, static_cast<std::size_t>(over));
        if (n > over) s_.append(c + over, static_cast<std::size_t>(n - over));
        pos_ += n;
    }
    // Works like put with n spaces, so it erases characters already there, whereas skip passes
    // over them unchanged. The padding of a field therefore covers older text after a tab to the
    // left.
    void blanks(int n) {
        if (pos_ > size()) s_.resize(static_cast<std::size_t>(pos_), ' ');
        const int over = std::min(n, size() - pos_);
        if (over > 0) s_.replace(static_cast<std::size_t>(pos_), static_cast<std::size_t>(over), static_cast<std::size_t>(over), ' ');
        if (n > over) s_.append(static_cast<std::size_t>(n - over), ' ');
        pos_ += n;
    }
    // nX and TRn: move on, the skipped columns count as written blanks at the record's end.
    void skip(int n) {
        pos_ += n;
        if (pos_ > size()) s_.resize(static_cast<std::size_t>(pos_), ' ');
    }
    // Tabs move pos_ without touching the text. The gap after a tab to the right is filled by the
    // next put, blanks or skip, so a trailing tab does not lengthen the record.
    void tab_to(int col) { pos_ = col - 1; }
    void tab_left(int n) { pos_ = std::max(0, pos_ - n); }
    void emit(RecordSink& sink) {
        // The sink sees the builder's own string, which is cleared right after. A sink that keeps
        // the text must copy it, as CollectRecords does.
        sink.put_record(s_);
        s_.clear();
        pos_ = 0;
    }

private:
    int size() const { return static_cast<int>(s_.size()); }
    std::string& s_;
    int pos_ = 0;
};

int64_t integer_of(const ValueElement& e) {
    if (e.type == ValueType::i16) return *static_cast<const int16_t*>(e.p);
    return *static_cast<const int32_t*>(e.p);
}
double real_of(const ValueElement& e) {
    // float to double is exact, so the float's own decimal expansion is what gets rounded.
    if (e.type == ValueType::f32) return *static_cast<const float*>(e.p);
    return *static_cast<const double*>(e.p);
}

// A negative n marks a number that does not fit its width. The asterisks are built in content
// itself, which is why their count is limited to the buffer size kMaxFieldChars. Otherwise n = 3
// and w = 5 gives two blanks and the number; a w not above n adds no blanks.
void put_justified(RecordBuilder& rec, char* content, int n, int w) {
    if (n < 0) {
        const int k = std::min(w, kMaxFieldChars);
        std::memset(content, '*', static_cast<std::size_t>(k));
        rec.put(content, k);
        return;
    }
    if (w > n) rec.blanks(w - n);
    rec.put(content, n);
}

// A narrow field keeps the leftmost characters and a wide one pads on the left: "ABCDE" gives
// "ABC" for w = 3 and three blanks before the text for w = 8. A negative w means no width, so the
// text is written at its own length.
void put_text_field(RecordBuilder& rec, const ValueElement& e, int w) {
    const char* t = static_cast<const char*>(e.p);
    if (w < 0 || w == e.len) {
        rec.put(t, e.len);
    } else if (w < e.len) {
        rec.put(t, w);
    } else {
        rec.blanks(w - e.len);
        rec.put(t, e.len);
    }
}

void put_logical_field(RecordBuilder& rec, const ValueElement& e, int w) {
    if (w > 1) rec.blanks(w - 1);
    rec.put(*static_cast<const bool*>(e.p) ? "T" : "F", 1);
}

// Numeric cases leave a length in n and break to put_justified at the end. Logical and text cases
// return early because their helpers do their own padding.
void put_field(RecordBuilder& rec, const Layout& layout, const EditItem& it, const ValueElement& e, int scale) {
    char buf[kMaxFieldChars];
    int n;
    switch (it.kind) {
        case EditKind::I:
            if (!is_integer(e.type)) layout_mismatch(layout, "I field for a value that is not an integer");
            n = format_integer_field(buf, integer_of(e), it.w, it.m);
            break;
        case EditKind::Z:
            if (is_integer(e.type)) {
                // integer_of extends the sign, so an int16_t of -1 arrives with its upper bits set
                // too; the 16 or 32 passed along gives the value's real width.
                n = format_hex_field(buf, static_cast<uint64_t>(integer_of(e)), e.type == ValueType::i16 ? 16 : 32, it.w, it.m);
            } else if (e.type == ValueType::f32) {
                uint32_t b;
                // The float's stored bits are copied unchanged, so the field shows its
                // representation and not a converted number.
                std::memcpy(&b, e.p, 4);
                n = format_hex_field(buf, b, 32, it.w, it.m);
            } else if (e.type == ValueType::f64) {
                uint64_t b;
                std::memcpy(&b, e.p, 8);
                n = format_hex_field(buf, b, 64, it.w, it.m);
            } else {
                layout_mismatch(layout, "Z field for a value that is not a number");
            }
            break;
        case EditKind::F:
        case EditKind::E:
        case EditKind::D:
            if (!is_real(e.type)) layout_mismatch(layout, "real field for a value that is not real");
            n = it.kind == EditKind::F ? format_fixed_field(buf, real_of(e), it.w, it.d, scale)
                                       : format_exponent_field(buf, real_of(e), it.w, it.d, it.e, scale);
            break;
        case EditKind::G:
            if (is_real(e.type)) {
                // Gw.0 is a reading layout: a real needs at least one significant digit.
                if (it.d == 0) layout_mismatch(layout, "G without significant digits for a real");
                n = format_general_field(buf, real_of(e), it.w, it.d, it.e, scale);
            } else if (is_integer(e.type)) {
                n = format_integer_field(buf, integer_of(e), it.w, -1);
            } else if (e.type == ValueType::boolean) {
                put_logical_field(rec, e, it.w);
                return;
            } else {
                put_text_field(rec, e, it.w);
                return;
            }
            break;
        case EditKind::L:
            if (e.type != ValueType::boolean) layout_mismatch(layout, "L field for a value that is not logical");
            put_logical_field(rec, e, it.w);
            return;
        case EditKind::A:
            // Testing for text alone is enough, because format_detail::ref turns a std::string
            // value into a text reference; the string type is made for read targets.
            if (e.type != ValueType::text) layout_mismatch(layout, "A field for a value that is not text");
            put_text_field(rec, e, it.w);
            return;
        default:
            return;
    }
    put_justified(rec, buf, n, it.w);
}

}  // namespace

void write_values(RecordSink& sink, const Layout& layout, std::span<const ValueRef> values, std::string& record) {
    RecordBuilder rec(record);
    ElementCursor vals(values);
    LayoutCursor cur(layout);
    int scale = 0;
    bool used_since_start = false;
    for (;;) {
        const EditItem* it = cur.next();
        if (it == nullptr) {
            // Emitted before asking for more values, so a write whose layout runs to its end makes
            // at least one record, even without values. A layout ending in a slash adds an empty
            // record, since the slash has already emitted the previous one.
            rec.emit(sink);
            if (!vals.more()) return;
            // A layout without a data field would otherwise emit records forever. Clearing the
            // flag at each restart applies the same test to the repeated part.
            if (!used_since_start) layout_mismatch(layout, "values left but no value field to take them");
            cur.revert();
            used_since_start = false;
            continue;
        }
        switch (it->kind) {
            case EditKind::Text:
                rec.put(layout.text_of(*it).data(), it->text_len);
                break;
            case EditKind::X:
                rec.skip(it->repeat);
                break;
            case EditKind::TR:
                rec.skip(it->w);
                break;
            case EditKind::T:
                rec.tab_to(it->w);
                break;
            case EditKind::TL:
                rec.tab_left(it->w);
                break;
            case EditKind::Slash:
                for (int r = 0; r < it->repeat; ++r) rec.emit(sink);
                break;
            case EditKind::Colon:
                // With no values left, the record built so far is still emitted, but nothing after
                // the ':' is written.
                if (!vals.more()) {
                    rec.emit(sink);
                    return;
                }
                break;
            case EditKind::Scale:
                // Stays in force for later numeric fields, also after the layout restarts, until
                // another scale item replaces it.
                scale = it->k;
                break;
            default:
                for (int r = 0; r < it->repeat; ++r) {
                    // Checked before each repetition: with "(3I5)" and two values, the record ends
                    // after ten columns and no blank third field is added.
                    if (!vals.more()) {
                        rec.emit(sink);
                        return;
                    }
                    put_field(rec, layout, *it, vals.next(), scale);
                    used_since_start = true;
                }
        }
    }
}

}  // namespace platform
