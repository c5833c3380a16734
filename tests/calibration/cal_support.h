#pragma once
// Building calibration files and run factor listings column by column, and
// running the calibration programs in-process in a scratch directory.
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/stop.h"
#include "tests/support/scratch_files.h"

namespace caltest {

// A GC calibration line: day in columns 3-6, factor 7-16, deviation 17-26,
// retention time 27-34, the code in columns 44-45.
inline std::string gc_cal(int day, double f, double sd, double rt, const std::string& code) {
    char b[64];
    std::snprintf(b, sizeof b, "  %4d%10.3f%10.3f%8.2f", day, f, sd, rt);
    std::string s(b);
    s.resize(43, ' ');
    return s + code;
}

// A listing header (species in columns 11-18, instrument in 20-23) and a run line.
inline std::string header(const std::string& species, const std::string& inst, const std::string& first = "RKROV2") {
    std::string s = first;
    s.resize(10, ' ');
    s += species;
    s.resize(18, ' ');
    return s + " " + inst;
}
inline std::string run(const std::string& id, int day, double fold) {
    std::string s = "  " + id;
    s.resize(27, ' ');
    char b[32];
    std::snprintf(b, sizeof b, "%4d%9.3f", day, fold);
    return s + b;
}

inline std::string lines(const std::vector<std::string>& ls) {
    std::string t;
    for (const auto& l : ls) t += l + "\r\n";
    return t;
}
inline void write(const std::string& name, const std::vector<std::string>& ls) {
    test_support::write_file(name, lines(ls));
}
inline std::string read(const std::string& name) { return test_support::read_file(name); }
inline std::vector<std::string> read_lines(const std::string& name) { return test_support::text_lines(read(name)); }

// The time stamp after "... created by GDORVAN on " (or DORVAN) made a fixed text.
inline std::string masked(std::string text) {
    static const std::string kOn = "VAN on ";
    for (std::size_t at = text.find(kOn); at != std::string::npos; at = text.find(kOn, at + 1))
        text.replace(at + kOn.size(), 16, "MM/DD/YY (hh:mm)");
    return text;
}

inline const std::vector<std::string> kChamber = {"Chamber species", ".", "BENZENE", "TOLUENE", "PROPENE", "NO"};

// One in-process run: the exit status, the console lines.
struct Outcome {
    int status = 0;
    std::string console;
    std::vector<std::string> console_lines() const { return test_support::text_lines(console); }
    bool said(const std::string& text) const { return console.find(text) != std::string::npos; }
};

// Runs body(console, clock), which returns the exit status; a stop gives its status.
inline Outcome capture(const std::function<int(platform::Console&, platform::Clock&)>& body) {
    std::ostringstream out, err;
    std::istringstream in;
    platform::Console con(out, in, err);
    platform::FixedClock clock({2026, 12, 26, 21, 5, 0, 0});
    Outcome o;
    try {
        o.status = body(con, clock);
    } catch (const platform::ProgramStop& s) {
        if (!s.message.empty()) con.error_line(s.message);
        o.status = s.status;
    }
    con.finish();
    o.console = out.str() + err.str();
    return o;
}

}  // namespace caltest
