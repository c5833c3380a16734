#pragma once
// Console messages of the run-file readers and writers: free-form lines.
#include <cstdint>
#include <string_view>

#include "platform/console.h"
#include "platform/free_format.h"

namespace krovsubs {

inline void say(platform::Console& con, std::string_view text) {
    platform::FreeFormat ff(con, true);
    ff << text;
    ff.end();
}

// A text followed by a 16-bit count, as the capacity messages print it.
inline void say(platform::Console& con, std::string_view text, int value) {
    platform::FreeFormat ff(con, true);
    ff << text << static_cast<int16_t>(value);
    ff.end();
}

// A read error of a run file: the message, then the program stops.
[[noreturn]] void read_error_stop(platform::Console& con, std::string_view message);
// The same with the number of the record's item (a channel, an instrument) after the text.
[[noreturn]] void read_error_stop(platform::Console& con, std::string_view message, int item);

}  // namespace krovsubs
