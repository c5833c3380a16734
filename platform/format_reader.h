#pragma once
// Formatted reads: fields of records taken apart by a Layout into typed targets.
//
//   static const platform::Layout kIn("(A8,I5,1P,E13.6)");
//   if (platform::read(source, kIn, name, n, x) != platform::ReadStatus::ok) ...
//   platform::read_string("   12  1.5", platform::Layout("(I5,F5.1)"), n, x);
//
// Targets: int16_t, int32_t, float, double, bool, FixedString<N>, std::string and one-based
// views (Span1<T>, Array1<T,N>) filled element by element.  Standard input editing: blanks
// are ignored, a blank field is 0, a short record counts as padded with blanks, a real field
// without a point has d implied decimals, kP divides only fields without an exponent.
// Bad data is reported, never thrown: `error` (the failing target keeps its value; those
// before it are set) or `end` when the records ran out.  A target whose type does not suit
// its field is a programming error (std::logic_error).
#include <array>
#include <span>
#include <string>

#include "platform/format_layout.h"
#include "platform/format_read_fields.h"
#include "platform/format_values.h"
#include "platform/records.h"

namespace platform {

enum class ReadStatus { ok, error, end };

ReadStatus read_values(RecordSource& source, const Layout& layout, std::span<const ValueRef> targets);

template <class... Targets>
ReadStatus read(RecordSource& source, const Layout& layout, Targets&&... targets) {
    const std::array<ValueRef, sizeof...(Targets)> refs{format_detail::target(targets)...};
    return read_values(source, layout, refs);
}

// Internal read from a text: one record, or several separated by line ends.
ReadStatus read_text_values(std::string_view text, const Layout& layout, std::span<const ValueRef> targets);

template <class... Targets>
ReadStatus read_string(std::string_view text, const Layout& layout, Targets&&... targets) {
    const std::array<ValueRef, sizeof...(Targets)> refs{format_detail::target(targets)...};
    return read_text_values(text, layout, refs);
}

}  // namespace platform
