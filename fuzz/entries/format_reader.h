#pragma once
// Formatted records: a layout (the input's first line) parsed and used to read
// the records that follow into targets of the types its fields take, then the
// values written back with the same layout.
#include <cstdint>
#include <deque>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/fixed_string.h"
#include "platform/format_cursor.h"
#include "platform/format_layout.h"
#include "platform/format_reader.h"
#include "platform/format_writer.h"
#include "platform/string_records.h"

namespace fuzz {

namespace format_entry {

constexpr int kMaxTargets = 48;

// Storage for the targets; deques keep the addresses of earlier elements.
struct Targets {
    std::deque<int16_t> i16;
    std::deque<int32_t> i32;
    std::deque<float> f32;
    std::deque<double> f64;
    std::deque<bool> logical;
    std::deque<std::string> strings;
    std::deque<platform::FixedString<8>> texts;
    std::vector<platform::ValueRef> refs;

    // One target for field `it`; `n` varies the type among those the field takes.
    void add(const platform::EditItem& it, int n) {
        using namespace platform;
        using format_detail::target;
        switch (it.kind) {
            case EditKind::I:
            case EditKind::Z:
                refs.push_back(n % 2 ? target(i16.emplace_back()) : target(i32.emplace_back()));
                break;
            case EditKind::F:
            case EditKind::E:
            case EditKind::D:
                refs.push_back(n % 2 ? target(f64.emplace_back()) : target(f32.emplace_back()));
                break;
            case EditKind::G:
                switch (n % 4) {
                    case 0: refs.push_back(target(f32.emplace_back())); break;
                    case 1: refs.push_back(target(i32.emplace_back())); break;
                    case 2: refs.push_back(target(logical.emplace_back())); break;
                    default: refs.push_back(target(strings.emplace_back())); break;
                }
                break;
            case EditKind::L:
                refs.push_back(target(logical.emplace_back()));
                break;
            default:
                refs.push_back(n % 2 ? target(texts.emplace_back()) : target(strings.emplace_back()));
                break;
        }
    }
};

// Targets in the order the reader takes the layout's fields, including one
// reversion, so that every target suits its field.
inline void targets_for(const platform::Layout& layout, Targets& t) {
    platform::LayoutCursor cur(layout);
    bool reverted = false;
    bool any_since_start = false;
    int n = 0;
    while (static_cast<int>(t.refs.size()) < kMaxTargets) {
        const platform::EditItem* it = cur.next();
        if (it == nullptr) {
            if (reverted || !any_since_start) return;
            cur.revert();
            reverted = true;
            any_since_start = false;
            continue;
        }
        if (!platform::is_value_field(it->kind)) continue;
        for (int r = 0; r < it->repeat && static_cast<int>(t.refs.size()) < kMaxTargets; ++r) t.add(*it, n++);
        any_since_start = true;
    }
}

// std::string targets are read targets only; the write takes their text.
inline std::vector<platform::ValueRef> write_refs(const Targets& t) {
    std::vector<platform::ValueRef> out = t.refs;
    for (auto& r : out)
        if (r.type == platform::ValueType::string) {
            const auto& s = *static_cast<const std::string*>(r.p);
            r = platform::format_detail::ref(s);
        }
    return out;
}

}  // namespace format_entry

inline void fuzz_format_reader(Context&, std::string_view data) {
    std::string_view records;
    const std::string_view layout_text = first_line(data, records);
    if (layout_text.size() > 200) return;
    std::unique_ptr<platform::Layout> layout;
    try {
        layout = std::make_unique<platform::Layout>(layout_text);
    } catch (const std::logic_error&) {
        return;  // a malformed layout is refused when it is built
    }
    format_entry::Targets t;
    format_entry::targets_for(*layout, t);
    platform::StringSource source{std::string(records)};
    ends_normally([&] { (void)platform::read_values(source, *layout, t.refs); });
    ends_normally([&] { (void)platform::read_text_values(records, *layout, t.refs); });
    if (!t.refs.empty() && !layout->has_value_fields()) fault("targets made for a layout without value fields");
    // Writing the values back: a field that takes the value on input but not on
    // output (G without digits for a real, G or Z for a text) is the writer's
    // documented refusal, not a fault.
    platform::StringSink sink;
    std::string record;
    const auto refs = format_entry::write_refs(t);
    try {
        ends_normally([&] { platform::write_values(sink, *layout, refs, record); });
    } catch (const std::logic_error&) {
    }
}

}  // namespace fuzz
