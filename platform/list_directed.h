#pragma once
// List-directed reading: values separated by blanks, commas or TABs, running over as many
// records as needed.  One ListReader is one read: it starts with a new record, and what is
// left of its last record is dropped.
//
//   platform::ListReader in(source);
//   int32_t n;  if (in.read(n) != platform::ReadStatus::ok) ...
//   in.read(platform::Span1<float>(&TIME(1), n));   // or platform::read_list(source, n, x, name)
//
// Numbers are read as Iw / Fw.0 fields read them ("1.5-3" and D exponents too; INF, NaN and
// hexadecimal are errors).  Texts may be quoted ('it''s' or "a b") or plain words.  "r*v"
// stands for r copies of v; an empty value between two commas (or "r*") leaves its target
// unchanged; a "/" ends the read, leaving the remaining targets unchanged.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/format_reader.h"
#include "platform/format_values.h"
#include "platform/records.h"

namespace platform {

class ListReader {
public:
    explicit ListReader(RecordSource& source) : source_(source) {}

    ReadStatus read(int16_t& v) { return read_one(format_detail::target(v)); }
    ReadStatus read(int32_t& v) { return read_one(format_detail::target(v)); }
    ReadStatus read(float& v) { return read_one(format_detail::target(v)); }
    ReadStatus read(double& v) { return read_one(format_detail::target(v)); }
    ReadStatus read(std::string& v) { return read_one(format_detail::target(v)); }
    template <int N>
    ReadStatus read(FixedString<N>& v) {
        return read_one(format_detail::target(v));
    }
    template <class T>
    ReadStatus read(Span1<T> v) {
        return read_one(format_detail::target(v));
    }

    // Fills the targets of `ref` element by element.
    ReadStatus read_one(const ValueRef& ref);

private:
    // The next value's text; false at the end of the records.  `null` marks an empty value.
    bool next_value(std::string_view& text, bool& null);
    bool next_item();

    RecordSource& source_;
    std::string_view record_;
    std::size_t pos_ = 0;
    bool have_record_ = false;
    bool slash_ = false;
    bool after_value_ = false;  // a value was taken and its separating comma is still ahead
    int repeat_left_ = 0;
    std::string_view repeat_text_;
    bool repeat_null_ = false;
    std::string quoted_;  // a quoted text with its doubled quotes undone
};

template <class... Targets>
ReadStatus read_list(RecordSource& source, Targets&&... targets) {
    ListReader in(source);
    const std::array<ValueRef, sizeof...(Targets)> refs{format_detail::target(targets)...};
    for (const ValueRef& r : refs) {
        const ReadStatus s = in.read_one(r);
        if (s != ReadStatus::ok) return s;
    }
    return ReadStatus::ok;
}

}  // namespace platform
