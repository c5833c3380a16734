/*
 * Walks a layout and a list of typed targets side by side, cutting fields out of the current
 * record and storing the converted values. read_values is the engine: a LayoutCursor yields edit
 * items, an ElementCursor yields targets, and an InputRecord holds the current text and column.
 * Control items move the column, fetch a record or set the scale, while data items go through
 * read_field, which matches the item's kind to the target's type and calls the converters.
 * read_text_values runs the same engine over a text held in memory.
 */
#include "platform/format_reader.h"

#include <algorithm>

#include "platform/format_cursor.h"

namespace platform {
namespace {

// An element of the target list: the reader stores through it.
struct Target {
    ValueType type;
    void* p;
    int len;
};

Target next_target(ElementCursor& targets) {
    const ValueElement e = targets.next();
    // The const is only an artefact of ValueRef being shared with writes; format_detail::target
    // takes its scalar and array targets by non-const reference, so storing through the pointer is
    // allowed.
    return Target{e.type, const_cast<void*>(e.p), e.len};
}

// The current record; columns past its end read as blanks.
struct InputRecord {
    std::string_view text;
    int pos = 0;

    // Returns the part of the next w columns that exists, possibly nothing, but advances pos by
    // the full w so later fields stay in their columns. With "12" and w = 5 the result is "12" and
    // pos becomes 5.
    std::string_view field(int w) {
        const int size = static_cast<int>(text.size());
        const int from = std::min(pos, size);
        const int to = std::min(pos + w, size);
        pos += w;
        return text.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
    }
    int rest() const { return std::max(0, static_cast<int>(text.size()) - pos); }
};

// Aw into a text of `len` characters: a wider field gives its rightmost len characters,
// a narrower one is padded with blanks.
void read_text(InputRecord& rec, const Target& t, int w) {
    // A std::string has no fixed length, so it takes the size of the field: without a width (w <
    // 0) the rest of the record, otherwise exactly w characters, padded if the record is short.
    if (t.type == ValueType::string) {
        auto& s = *static_cast<std::string*>(t.p);
        const int width = w < 0 ? rec.rest() : w;
        const std::string_view f = rec.field(width);
        s.assign(f);
        s.resize(static_cast<std::size_t>(width), ' ');
        return;
    }
    char* dst = static_cast<char*>(t.p);
    const int width = w < 0 ? t.len : w;
    // With width 10 and len 8 the first 2 columns are skipped. The skip is counted from the full
    // field width, not from f.size(), so a short record behaves as if its missing columns were
    // blanks on the right.
    const int skip = std::max(0, width - t.len);
    const std::string_view f = rec.field(width);
    const int take = std::min(width, t.len);
    for (int i = 0; i < take; ++i) {
        const auto at = static_cast<std::size_t>(skip + i);
        dst[i] = at < f.size() ? f[at] : ' ';
    }
    for (int i = take; i < t.len; ++i) dst[i] = ' ';
}

// Anything but i16 is treated as int32_t, so callers must have checked is_integer first.
bool read_integer(std::string_view f, const Target& t, bool hex) {
    if (t.type == ValueType::i16) {
        auto& v = *static_cast<int16_t*>(t.p);
        return hex ? read_hex_field(f, v) : read_integer_field(f, v);
    }
    auto& v = *static_cast<int32_t*>(t.p);
    return hex ? read_hex_field(f, v) : read_integer_field(f, v);
}

bool read_real(std::string_view f, const Target& t, int d, int scale) {
    if (t.type == ValueType::f32) return read_real_field(f, d, scale, *static_cast<float*>(t.p));
    return read_real_field(f, d, scale, *static_cast<double*>(t.p));
}

bool is_text(ValueType t) { return t == ValueType::text || t == ValueType::string; }

// The type is checked before rec.field moves the column. False means bad data in the field; a text
// target cannot fail, since any characters are acceptable.
bool read_field(InputRecord& rec, const Layout& layout, const EditItem& it, const Target& t, int scale) {
    switch (it.kind) {
        case EditKind::I:
        case EditKind::Z:
            if (!is_integer(t.type)) layout_mismatch(layout, "integer field for a target that is not an integer");
            return read_integer(rec.field(it.w), t, it.kind == EditKind::Z);
        case EditKind::F:
        case EditKind::E:
        case EditKind::D:
            if (!is_real(t.type)) layout_mismatch(layout, "real field for a target that is not real");
            return read_real(rec.field(it.w), t, it.d, scale);
        case EditKind::G:
            if (is_real(t.type)) return read_real(rec.field(it.w), t, it.d, scale);
            if (is_integer(t.type)) return read_integer(rec.field(it.w), t, false);
            if (t.type == ValueType::boolean) return read_logical_field(rec.field(it.w), *static_cast<bool*>(t.p));
            read_text(rec, t, it.w);
            return true;
        case EditKind::L:
            if (t.type != ValueType::boolean) layout_mismatch(layout, "L field for a target that is not logical");
            return read_logical_field(rec.field(it.w), *static_cast<bool*>(t.p));
        case EditKind::A:
            if (!is_text(t.type)) layout_mismatch(layout, "A field for a target that is not text");
            read_text(rec, t, it.w);
            return true;
        default:
            return true;
    }
}

// Records of an internal text, split at LF (a CR before it is dropped).
class TextRecords final : public RecordSource {
public:
    explicit TextRecords(std::string_view text) : rest_(text) {}
    bool next_record(std::string_view& record) override {
        if (done_) return false;
        const std::size_t nl = rest_.find('\n');
        record = rest_.substr(0, nl);
        if (!record.empty() && record.back() == '\r') record.remove_suffix(1);
        // A line end closes a record rather than opening another: "a\nb\n" gives two records, not
        // three. An empty text still gives one empty record, so numeric targets read 0 from it
        // instead of the read reporting end.
        if (nl == std::string_view::npos || nl + 1 == rest_.size()) done_ = true;
        else rest_.remove_prefix(nl + 1);
        return true;
    }

private:
    std::string_view rest_;
    bool done_ = false;
};

}  // namespace

ReadStatus read_values(RecordSource& source, const Layout& layout, std::span<const ValueRef> targets) {
    InputRecord rec;
    // A record is taken before the targets are looked at, so a read with no targets still consumes
    // one.
    if (!source.next_record(rec.text)) return ReadStatus::end;
    ElementCursor tc(targets);
    LayoutCursor cur(layout);
    int scale = 0;
    bool used_since_start = false;
    for (;;) {
        const EditItem* it = cur.next();
        if (it == nullptr) {
            if (!tc.more()) return ReadStatus::ok;
            // Without this check, a layout with no data field would go on consuming records
            // without filling a target. The flag is cleared at each restart, so the repeated part
            // must take a target as well.
            if (!used_since_start) layout_mismatch(layout, "targets left but no field to fill them");
            if (!source.next_record(rec.text)) return ReadStatus::end;
            rec.pos = 0;
            // Only the layout position goes back; scale keeps its last value. With "(2I3)" and
            // three targets, the third is read from the first three columns of the second record.
            cur.revert();
            used_since_start = false;
            continue;
        }
        switch (it->kind) {
            case EditKind::Text:
                rec.pos += it->text_len;
                break;
            case EditKind::X:
                rec.pos += it->repeat;
                break;
            case EditKind::TR:
                rec.pos += it->w;
                break;
            case EditKind::T:
                // T columns count from one, pos from zero.
                rec.pos = it->w - 1;
                break;
            case EditKind::TL:
                rec.pos = std::max(0, rec.pos - it->w);
                break;
            case EditKind::Slash:
                for (int r = 0; r < it->repeat; ++r) {
                    // Slashes are followed even after the last target is filled, so a missing
                    // record here still gives end. A ':' before the slash stops the read first.
                    if (!source.next_record(rec.text)) return ReadStatus::end;
                    rec.pos = 0;
                }
                break;
            case EditKind::Colon:
                if (!tc.more()) return ReadStatus::ok;
                break;
            case EditKind::Scale:
                scale = it->k;
                break;
            default:
                for (int r = 0; r < it->repeat; ++r) {
                    // Tested before each repetition, so surplus repeats and later items are left
                    // alone once the targets are used up.
                    if (!tc.more()) return ReadStatus::ok;
                    if (!read_field(rec, layout, *it, next_target(tc), scale)) return ReadStatus::error;
                    used_since_start = true;
                }
        }
    }
}

ReadStatus read_text_values(std::string_view text, const Layout& layout, std::span<const ValueRef> targets) {
    TextRecords records(text);
    return read_values(records, layout, targets);
}

}  // namespace platform
