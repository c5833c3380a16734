#pragma once
// What the run-driver, calculation-input and stored-calculation fixtures share:
// how a piece of code ended, and questions about a listing collected in memory.
#include <functional>
#include <string>
#include <vector>

#include "platform/stop.h"
#include "platform/string_records.h"

namespace runtest {

// How a piece of code ended: normally (stopped false) or with a stop.
struct Ending {
    bool stopped = false;
    int status = 0;
    std::string message;
};

inline Ending ending_of(const std::function<void()>& body) {
    try {
        body();
    } catch (const platform::ProgramStop& e) {
        return {true, e.status, e.message};
    }
    return {};
}

// The listing's lines, each ended by "\n".
inline std::string listing_text(const platform::StringSink& listing) {
    std::string t;
    for (const auto& l : listing.lines()) t += l + "\n";
    return t;
}

// The listing holds this line exactly.
inline bool has_line(const platform::StringSink& listing, const std::string& line) {
    for (const auto& l : listing.lines())
        if (l == line) return true;
    return false;
}

}  // namespace runtest
