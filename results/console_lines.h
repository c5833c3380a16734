#pragma once
// Console lines of the result utilities: a message on a line of its own.
#include <span>
#include <string>
#include <string_view>

#include "platform/records.h"

namespace results {

inline void show(platform::RecordSink& console, std::string_view text) { console.put_record(" " + std::string(text)); }

inline void show_lines(platform::RecordSink& console, std::span<const char* const> lines) {
    for (const char* line : lines) show(console, line);
}

}  // namespace results
