#pragma once
// Formatted writes: values laid out by a Layout into records.
//
//   static const platform::Layout kLine("(1X,A8,I5,1P,E12.4)");
//   platform::write(sink, kLine, name, n, x);                  // one record per put_record
//   std::string s = platform::write_string(kLine, name, n, x);  // internal write, one record
//   auto recs = platform::write_records(kTable, platform::values(c, n));
//
// Values: int16_t, int32_t, float, double, bool, texts (std::string_view, std::string,
// const char*, FixedString<N>) and one-based arrays (Span1<T>, Array1<T,N>, values(p, n)),
// expanded element by element.  Standard Fortran output editing: kP holds to the end of the
// write; too-wide values print w asterisks; when the values run out the layout is followed
// up to its next value field or ':' (texts, blanks and record ends before it are written);
// when the layout is used up with values left, a new record starts at its last top-level
// group.  A value whose type does not suit its field is a programming error
// (std::logic_error).  Floats are formatted from their exact value.
#include <array>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/format_layout.h"
#include "platform/format_values.h"
#include "platform/records.h"

namespace platform {

// The engine behind write(): `record` is the buffer a record is built in (reused).
void write_values(RecordSink& sink, const Layout& layout, std::span<const ValueRef> values, std::string& record);

template <class... Values>
void write(RecordSink& sink, const Layout& layout, const Values&... values) {
    const std::array<ValueRef, sizeof...(Values)> refs{format_detail::ref(values)...};
    std::string record;
    record.reserve(160);
    write_values(sink, layout, refs, record);
}

// Same, building the records in a buffer the caller keeps across writes (no allocation
// once the buffer has grown to the longest record).
template <class... Values>
void write_buffered(std::string& buffer, RecordSink& sink, const Layout& layout, const Values&... values) {
    const std::array<ValueRef, sizeof...(Values)> refs{format_detail::ref(values)...};
    write_values(sink, layout, refs, buffer);
}

namespace format_detail {
struct CollectRecords final : RecordSink {
    std::vector<std::string> records;
    void put_record(std::string_view r) override { records.emplace_back(r); }
};
}  // namespace format_detail

template <class... Values>
std::vector<std::string> write_records(const Layout& layout, const Values&... values) {
    format_detail::CollectRecords c;
    write(c, layout, values...);
    return std::move(c.records);
}

// Internal write of exactly one record; a layout that makes more is a programming error.
template <class... Values>
std::string write_string(const Layout& layout, const Values&... values) {
    auto r = write_records(layout, values...);
    if (r.size() != 1) throw std::logic_error("internal write of one record made " + std::to_string(r.size()));
    return std::move(r.front());
}

// Internal write into a fixed line: blank-padded; a record longer than the line, or more
// than one record, is a programming error.
template <int N, class... Values>
void write_fixed(FixedString<N>& line, const Layout& layout, const Values&... values) {
    const std::string r = write_string(layout, values...);
    if (static_cast<int>(r.size()) > N) throw std::logic_error("internal write longer than its line");
    line = r;
}

}  // namespace platform
