/*
 * Lets the user steer a running fit through a command file that is looked for after each pass. A
 * line either asks for an abort or replaces one of three limits; a line that cannot be used is
 * reported and the next one is still read. The changes go straight into s.fit and s.fitwork, where
 * INTOPT finds them in the same call.
 */
#include <string>

#include "boxmodel/fitting/intopt_parts.h"
#include "platform/files.h"
#include "platform/format_reader.h"
#include "platform/format_writer.h"
#include "platform/free_format.h"
#include "textinput/helpers_text.h"

namespace boxmodel::fit_detail {

namespace {

void say(BoxState& s, std::string_view text) {
    platform::FreeFormat ff(console(s), true);
    ff << text;
    ff.end();
}

// Both the listing and the console get a changed control.
template <class V>
void report(BoxState& s, const platform::Layout& layout, const V& value) {
    platform::write(listing(s), layout, value);
    platform::write(console(s), layout, value);
}

void command_line(BoxState& s, std::string_view record) {
    static const platform::Layout integer("(I16)");
    static const platform::Layout real("(F16.0)");
    static const platform::Layout new_minfac("(/,' NEW MINFAC =',1P,G12.3)");
    static const platform::Layout new_minchi("(/,' NEW MINCHI =',1P,G12.3)");
    static const platform::Layout new_maxitr("(/,' NEW MAXITR =',I4)");
    static constexpr std::string_view undecodable = "ERROR IN DECODING OPT.CMD LINE.  IGNORED";
    platform::FixedString<80> line = record;
    if (line.blank()) return;
    // Just the first four columns are compared, in capitals, so END needs a blank after it.
    const std::string_view head = line.sub(1, 4);
    if (head == "STOP" || head == "QUIT" || head == "END ") {
        say(s, "OPTIMIZATION WILL BE ABORTED.");
        s.fitwork.abort = true;
        return;
    }
    int16_t slots = 2;
    // Puts the name into columns 1 to 16 and the value into 17 to 32, so a line such as MINFAC
    // 1.01 need not be typed in fixed columns.
    textinput::ALIN16(slots, line);
    platform::FixedString<16> word = line.sub(1, 16);
    textinput::MOVLFT(word);
    const std::string_view key = word.sub(1, 6);
    const std::string_view value = line.sub(17, 32);
    if (key == "MAXITR") {
        // Decoded into a local first, so a bad number leaves the old limit in force.
        int16_t n = 0;
        if (platform::read_string(value, integer, n) != platform::ReadStatus::ok) return say(s, undecodable);
        s.fit.MAXITR = n;
        report(s, new_maxitr, s.fit.MAXITR);
        return;
    }
    if (key != "MINFAC" && key != "MINCHI") return say(s, "UNRECOGNIZED INPUT IN OPT.CMD.  IGNORED");
    float x = 0.0f;
    if (platform::read_string(value, real, x) != platform::ReadStatus::ok) return say(s, undecodable);
    // The user's values hold as given, without the set-up's bounds.
    if (key == "MINFAC") {
        s.fit.MINFAC = x;
        report(s, new_minfac, s.fit.MINFAC);
    } else {
        s.fit.MINCHI = x;
        report(s, new_minchi, s.fit.MINCHI);
    }
}

}  // namespace

void read_command_file(BoxState& s) {
    const std::string name = command_file(s);
    if (!platform::file_exists(name)) return;
    platform::TextFile cmd;
    // The file is left in place here, and the next call tries it again.
    if (!cmd.try_open(name, platform::FileStatus::existing, platform::FileAccess::read_only)) {
        say(s, "PROBLEM OPENING OPT.CMD FILE.  IGNORED.");
        return;
    }
    std::string_view record;
    while (cmd.next_record(record)) command_line(s, record);
    // Removed once read, or the same commands would be applied again after the next pass.
    cmd.close(platform::Disposition::remove);
}

}  // namespace boxmodel::fit_detail
