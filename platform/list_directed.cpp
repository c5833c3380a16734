/*
 * Splits records into items and stores each item's text in the target's own type. read_one() asks
 * next_value() for one text per element; next_value() serves what is left of a repeated item and
 * calls next_item() only when that is used up. The repeat count, the position and the slash flag
 * live in the reader, so they carry over from one read call to the next. Texts are views into the
 * current record or quoted_, and no new record is fetched while repeats are left.
 */
#include "platform/list_directed.h"

#include "platform/format_read_fields.h"
#include "platform/quoted_text.h"

namespace platform {
namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool ends_word(char c) { return is_blank(c) || c == ',' || c == '/'; }

bool store(const ValueRef& ref, int j, std::string_view text) {
    // The stride counts bytes, so the address is computed on a char pointer before the cast to the
    // target type.
    char* p = static_cast<char*>(const_cast<void*>(ref.p)) + static_cast<std::ptrdiff_t>(j) * ref.stride;
    switch (ref.type) {
        case ValueType::i16: return read_integer_field(text, *reinterpret_cast<int16_t*>(p));
        case ValueType::i32: return read_integer_field(text, *reinterpret_cast<int32_t*>(p));
        case ValueType::f32: return read_real_field(text, 0, 0, *reinterpret_cast<float*>(p));
        case ValueType::f64: return read_real_field(text, 0, 0, *reinterpret_cast<double*>(p));
        case ValueType::boolean: return read_logical_field(text, *reinterpret_cast<bool*>(p));
        case ValueType::string: reinterpret_cast<std::string*>(p)->assign(text); return true;
        case ValueType::text:
            // A fixed-length text is cut at ref.len or filled up with blanks.
            for (int i = 0; i < ref.len; ++i) p[i] = i < static_cast<int>(text.size()) ? text[static_cast<std::size_t>(i)] : ' ';
            return true;
    }
    return false;
}

}  // namespace

// Scans the next item ("value", "r*value", "r*", an empty value, or the closing "/").
bool ListReader::next_item() {
    for (;;) {
        if (!have_record_) {
            if (!source_.next_record(record_)) return false;
            pos_ = 0;
            have_record_ = true;
        }
        while (pos_ < record_.size() && is_blank(record_[pos_])) ++pos_;
        // after_value_ survives the change of record, so a comma opening the next record still
        // separates rather than giving an empty value.
        if (pos_ >= record_.size()) {
            have_record_ = false;
            continue;
        }
        const char c = record_[pos_];
        if (c == ',') {
            ++pos_;
            // In "5,,7" the first comma only closes the 5; the second finds after_value_ false and
            // yields an empty value.
            if (after_value_) {
                after_value_ = false;
                continue;
            }
            repeat_left_ = 1;
            repeat_null_ = true;
            return true;
        }
        if (c == '/') {
            // pos_ stays on the slash and the flag is never reset, so later reads return ok at
            // once and change nothing.
            slash_ = true;
            return true;
        }
        after_value_ = true;
        repeat_left_ = 1;
        repeat_null_ = false;
        if (c == '\'' || c == '"') {
            quoted_.clear();
            ++pos_;
            take_quoted(record_, pos_, c, quoted_);  // an unclosed quote ends with its record
            repeat_text_ = quoted_;
            return true;
        }
        const std::size_t start = pos_;
        while (pos_ < record_.size() && !ends_word(record_[pos_])) ++pos_;
        std::string_view word = record_.substr(start, pos_ - start);
        const std::size_t star = word.find('*');
        if (star != std::string_view::npos && star > 0) {
            int r = 0;
            // At most six digits, so r stays within 999999 and cannot overflow. "3*2.5" gives 2.5
            // three times, "3*" three empty values; "0*5" or "a*b" stays one plain word.
            bool digits = star <= 6;
            for (std::size_t i = 0; i < star && digits; ++i) {
                digits = word[i] >= '0' && word[i] <= '9';
                r = r * 10 + (word[i] - '0');
            }
            if (digits && r > 0) {
                repeat_left_ = r;
                word.remove_prefix(star + 1);
                repeat_null_ = word.empty();
            }
        }
        repeat_text_ = word;
        return true;
    }
}

bool ListReader::next_value(std::string_view& text, bool& null) {
    if (repeat_left_ == 0 && !next_item()) return false;
    // text and null are not set here; the caller must test slash_ before using them.
    if (slash_) return true;
    --repeat_left_;
    text = repeat_text_;
    null = repeat_null_;
    return true;
}

ReadStatus ListReader::read_one(const ValueRef& ref) {
    for (int j = 0; j < ref.count; ++j) {
        if (slash_) return ReadStatus::ok;
        std::string_view text;
        bool null = false;
        if (!next_value(text, null)) return ReadStatus::end;
        if (slash_) return ReadStatus::ok;
        if (!null && !store(ref, j, text)) return ReadStatus::error;
    }
    return ReadStatus::ok;
}

}  // namespace platform
