/*
 * Works out a range of calculation numbers and a directory from the command tail and parameter
 * files, then calls add_channels on the range in ascending order. The words are sorted into
 * numbers and a parameter file name first, because that file can supply the directory, and the
 * directory is needed to find the counter for numbers of 0 or less. Numbers are parsed as 16-bit
 * values but counted back in 32 bits. The exit status comes from a flag that the per-calculation
 * outcomes set and clear.
 */
#include "results/pimar.h"

#include <cstdint>
#include <utility>

#include "platform/config.h"
#include "platform/files.h"
#include "platform/free_format.h"
#include "results/console_lines.h"
#include "textinput/fields.h"

namespace results {

namespace {

// CAL= runs to the end of its line.
constexpr int kDirectoryWidth = 156;

// A calculation number as the 16-bit integer it is, unless a counter past that range made it larger.
void put_number(platform::FreeFormat& line, std::int32_t n) {
    if (n >= INT16_MIN && n <= INT16_MAX)
        line << static_cast<std::int16_t>(n);
    else
        line << n;
}

// Uses the parser itself as the test, so a word counts as a number exactly when PARSEI would
// accept it into 16 bits; the parsed value is dropped.
bool is_number(const textinput::FieldTable& fields, int k, std::string_view tail) {
    int16_t v = 0;
    bool err = false;
    textinput::PARSEI(fields, static_cast<int16_t>(k), v, err, tail);
    return !err;
}

// CAL= from MODELING.PRM and then <prmfile>.PRM; false after the message of a missing parameter file.
bool read_directory(ChannelState& s, platform::RecordSink& console, std::string_view prmfile) {
    platform::ConfigKey keys[] = {{"CAL=", kDirectoryWidth}};
    platform::read_config("MODELING.PRM", keys);
    // The same key array goes through both reads, with the named file second. A missing
    // MODELING.PRM is passed over, but a parameter file asked for by name has to exist.
    if (!prmfile.empty() && !platform::read_config(std::string(prmfile) + ".PRM", keys)) {
        show(console, "FILE = " + std::string(prmfile) + ".PRM DOES NOT EXIST.");
        return false;
    }
    s.caldir = keys[0].value;
    return true;
}

}  // namespace

int PIMAR(ChannelState& s, platform::RecordSink& console, std::string_view command_tail) {
    // A replacement function set by the caller beforehand is kept; the platform rename is the
    // default.
    if (s.replace == nullptr) s.replace = platform::try_rename_file;
    textinput::FieldTable fields;
    const std::string tail(command_tail);
    textinput::PARSE0(fields, 3, tail, static_cast<int>(tail.size()));
    int16_t first = 0, second = 0;
    bool err = false;
    textinput::PARSEI(fields, 1, first, err, tail);
    if (err) {
        show(console, "Adds D(O3-NO) channel to .CDT files.");
        show(console, "Use:  PIMAR runno1 [runno2]");
        return 2;
    }
    // A last word that is not a number names the parameter file.
    const std::string_view word2 = textinput::field_text(fields, 2, tail);
    const std::string_view word3 = textinput::field_text(fields, 3, tail);
    // "5 9 TEST" takes TEST as the parameter file and 9 as the second number; "5 TEST" takes TEST
    // as the file and runs 5 alone. In "5 X TEST" the third word is the file, so X is parsed as a
    // number below and refused.
    const bool prm_third = !word3.empty() && !is_number(fields, 3, tail);
    const bool prm_second = word3.empty() && !word2.empty() && !is_number(fields, 2, tail);
    const std::string_view prmfile = prm_third ? word3 : (prm_second ? word2 : std::string_view());
    // Stands when the second word is absent or names the parameter file, giving a range of one
    // calculation.
    second = first;
    if (!word2.empty() && !prm_second) {
        textinput::PARSEI(fields, 2, second, err, tail);
        if (err) {
            show(console, "Bad 2nd runno.  Use:  PIMAR runno1 runno2");
            return 2;
        }
    }
    if (!read_directory(s, console, prmfile)) return 2;

    std::int32_t n1 = first, n2 = second;
    if (n1 <= 0 || n2 <= 0) {
        std::int32_t last = 0;
        if (read_last_calc(s.caldir, last) == CounterStatus::missing) {
            show(console,
                 s.caldir.empty() ? std::string("NO CALC.PRM FILE FOUND") : "NO CALC.PRM FILE IN UIC = " + s.caldir);
            return 2;
        }
        n1 = counted_back(n1, last);
        n2 = counted_back(n2, last);
    }
    if (n1 > n2) std::swap(n1, n2);
    // After the swap n1 is the smaller, so testing one end against each limit covers both numbers.
    if (n2 > MAXCALCNO || n1 < 1) {
        platform::FreeFormat line(console, true);
        line << "BAD CALCNOS.  CALCNO#1 =";
        put_number(line, n1);
        line << ", CALCNO#2 =";
        put_number(line, n2);
        line.end();
        return 2;
    }

    bool nothing_done = true;
    for (std::int32_t n = n1; n <= n2; ++n) {
        switch (add_channels(s, console, n)) {
            case ChannelOutcome::unread:
                break;
            case ChannelOutcome::unchanged:
            case ChannelOutcome::rewritten:
                nothing_done = false;
                break;
            // The flag follows the last calculation whose header could be read: a refusal sets it
            // again even after an earlier rewrite, and an unread calculation leaves it as it was.
            case ChannelOutcome::refused:
                nothing_done = true;
                break;
        }
    }
    if (nothing_done) {
        show(console, "NOTHING DONE");
        return 2;
    }
    return 0;
}

}  // namespace results
