#pragma once
// Entries of one listing table: an index followed by one or more items each,
// handed to a grid layout in one write. Sized for a model's largest table
// (its coefficients), in place: collecting entries allocates nothing.
#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "boxmodel/chemistry/block_limits.h"
#include "platform/format_writer.h"

namespace boxmodel {

class GridEntries {
public:
    static constexpr int kMaxEntries = MAXRXN > MAXNS ? MAXRXN : MAXNS;
    // Reactions with one item each, constants with two plus the count, coefficients as pairs.
    static constexpr int kMaxRefs = std::max({2 * MAXRXN, 3 * MAXNS + 1, 2 * MAXCO});

    // A value ahead of the entries (a table's count).
    void lead(const std::int32_t& value) { push(platform::format_detail::ref(value)); }

    template <class... Items>
    void add(int index, const Items&... items) {
        index_[static_cast<std::size_t>(n_index_)] = index;
        push(platform::format_detail::ref(index_[static_cast<std::size_t>(n_index_)]));
        ++n_index_;
        (push(platform::format_detail::ref(items)), ...);
    }
    // Items of an entry that has no index.
    template <class... Items>
    void add_plain(const Items&... items) {
        (push(platform::format_detail::ref(items)), ...);
    }

    void write(platform::RecordSink& sink, const platform::Layout& layout) {
        std::string record;
        record.reserve(96);
        platform::write_values(sink, layout, std::span<const platform::ValueRef>(refs_.data(), static_cast<std::size_t>(n_refs_)),
                               record);
    }

private:
    void push(const platform::ValueRef& r) { refs_[static_cast<std::size_t>(n_refs_++)] = r; }

    // Left uninitialised (60 KB, one per table): only the first n_ entries are read.
    std::array<std::int32_t, kMaxEntries> index_;
    std::array<platform::ValueRef, kMaxRefs> refs_;
    int n_index_ = 0;
    int n_refs_ = 0;
};

}  // namespace boxmodel
