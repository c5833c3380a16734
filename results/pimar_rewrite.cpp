/*
 * Adds an O3 minus NO channel and its change since the first record to one calculation, skipping
 * whichever is already there. The header is read and its channels recognised, then the data is
 * streamed into a scratch file that replaces the original once it is complete. Until that last
 * step the original is just read, so a failure on the way leaves it in place and the scratch file
 * is removed. The shared state holds one calculation's names and one data record at a time.
 */
#include <cstdint>
#include <string>

#include "platform/files.h"
#include "platform/format_writer.h"
#include "platform/free_format.h"
#include "results/pimar.h"
#include "textinput/records.h"

namespace results {

namespace {

// Channels of a calculation, as the program recognises them.
struct Recognised {
    bool difference = false;  // "D(O3-NO)"
    bool plain = false;       // "O3-NO"
    int o3 = 0;
    int no = 0;
};

// The blank inside each pattern marks the end of the name: "O3 " does not match "O3-NO", and "NO "
// does not match "NO2". The scan has no early exit, so of several channels with the same name the
// last one is used; 0 means not found.
Recognised recognise(const CalcHeader& h) {
    Recognised r;
    for (int k = 1; k <= h.count; ++k) {
        const std::string_view name = h.names(k).view();
        if (name.starts_with("D(O3-NO) ")) r.difference = true;
        if (name.starts_with("O3-NO    ")) r.plain = true;
        if (name.starts_with("O3 ")) r.o3 = k;
        if (name.starts_with("NO ")) r.no = k;
    }
    return r;
}

void message(platform::RecordSink& console, std::string_view text, int number, std::string_view after = {}) {
    platform::FreeFormat line(console, true);
    line << text << static_cast<std::int16_t>(number) << after;
    line.end();
}

// Records 1-3; false after the message of a record that cannot be used.
bool read_names(ChannelState& s, platform::RecordSink& console, textinput::RecordFile& f, int number) {
    if (read_identity(f, s.header) != HeaderStep::ok) {
        message(console, "ERROR READING HEADER DATA FOR CALC", number);
        return false;
    }
    if (s.header.format != 1) {
        platform::FreeFormat line(console, true);
        line << "CDT FILE FOR CALC" << static_cast<std::int16_t>(number)
             << " HAS UNRECOGNIZED FORMAT CODE =" << s.header.format;
        line.end();
        return false;
    }
    const HeaderStep step = read_label_and_names(f, s.header, MAXCHN);
    if (step == HeaderStep::label) {
        message(console, "ERROR READING LABEL DATA FOR CALC", number);
        return false;
    }
    // A different number on file is a warning and no reason to stop; the rewritten header keeps
    // the number from the file. The test waits until record 2 has been read, so a label error is
    // reported without it.
    if (s.header.number != number) {
        platform::FreeFormat line(console, true);
        line << "WARNING: CALC NO. ON FILE FOR CALC" << static_cast<std::int16_t>(number) << " IS" << s.header.number;
        line.end();
    }
    if (step == HeaderStep::names) {
        message(console, "ERROR READING CHANNEL NAMES FOR CALC", number);
        return false;
    }
    if (step == HeaderStep::too_many) {
        message(console, "CALC NO.", number, " HAS TOO MANY CHANNELS.");
        return false;
    }
    return true;
}

// The new file under the scratch name: records 1-3 with the added names in
// front, then every data record with the added values in front. False after
// the message of a data record that cannot be read.
bool write_rewritten(ChannelState& s, platform::RecordSink& console, textinput::RecordFile& in,
                     textinput::RecordFile& out, const Recognised& r, int number) {
    int added = 0;
    // The order here, difference before plain, must match the order in which the values are stored
    // in the loop below.
    if (!r.difference) s.names(++added) = "D(O3-NO)";
    if (!r.plain) s.names(++added) = "O3-NO";
    const int n = s.header.count;
    for (int k = 1; k <= n; ++k) s.names(added + k) = s.header.names(k);
    out.write(s.header.format, s.header.number);
    out.write(s.header.label, s.header.model);
    out.write(static_cast<std::int16_t>(n + added), platform::values(s.names.data(), n + added));

    // Old values are read in behind a gap of `added` places, so the new ones can go in front
    // without moving anything. With two added and three old channels, the old values land in
    // places 3 to 5 and the new ones in 1 and 2. The arrays have MAXADD extra places for this.
    const platform::Span1<float> old(s.record.data() + added, n);
    float time = 0.0f, x0 = 0.0f;
    for (bool first = true;; first = false) {
        const textinput::ReadStatus st = in.read(time, old);
        if (st == textinput::ReadStatus::end) return true;
        if (st == textinput::ReadStatus::failure) {
            message(console, "ERROR READING DATA FOR CALC", number);
            return false;
        }
        // Channel numbers from the old header are shifted by the same gap. The value is computed
        // from O3 and NO even when an O3-NO channel is already stored.
        const float x = s.record(added + r.o3) - s.record(added + r.no);
        // The first record is the reference, so its difference is 0. If x runs 5, 7, 4, the
        // D(O3-NO) values are 0, 2, -1.
        if (first) x0 = x;
        int k = 0;
        if (!r.difference) s.record(++k) = x - x0;
        if (!r.plain) s.record(++k) = x;
        out.write(time, platform::values(s.record.data(), n + added));
    }
}

// The flags say what was there before, so the text names the other channel. Both flags set does
// not reach this point, because add_channels returns earlier.
const char* added_text(const Recognised& r) {
    if (r.difference) return "O3-NO channel";
    if (r.plain) return "D(O3-NO) channel";
    return "D(O3-NO) and O3-NO channels";
}

}  // namespace

ChannelOutcome add_channels(ChannelState& s, platform::RecordSink& console, int number) {
    const std::string file = calc_file_name(s.caldir, number, ".CDT");
    textinput::RecordFile in;
    if (!platform::file_exists(file) ||
        !in.try_open(file, platform::FileStatus::existing, platform::FileAccess::read_only))
        return ChannelOutcome::unread;
    if (!read_names(s, console, in, number)) return ChannelOutcome::unread;
    const Recognised r = recognise(s.header);
    // Tested ahead of the O3 and NO checks, so a calculation that has both derived channels counts
    // as unchanged even if its source channels are absent.
    if (r.difference && r.plain) return ChannelOutcome::unchanged;
    // The two checks are separate so that a calculation lacking both channels gets both messages
    // before it is refused.
    if (r.o3 == 0) message(console, "Calc ", number, " has no O3 channel");
    if (r.no == 0) message(console, "Calc ", number, " has no NO channel");
    if (r.o3 == 0 || r.no == 0) return ChannelOutcome::refused;

    // The old file stays as it is until the whole new one is written and
    // takes its name in one step.
    const std::string scratch = calc_file_name(s.caldir, number, ".TMP");
    // The name is taken from the open file while it is still open; it is needed after the close
    // below.
    const std::string target = in.name();
    textinput::RecordFile out;
    if (!out.try_open(scratch, platform::FileStatus::scratch)) {
        platform::FreeFormat line(console, true);
        line << "CANNOT CREATE " << scratch << "; CALC" << static_cast<std::int16_t>(number) << " IS UNCHANGED.";
        line.end();
        return ChannelOutcome::refused;
    }
    const bool written = write_rewritten(s, console, in, out, r, number);
    // Closed before the replacement, since some platforms refuse to rename over a file that is
    // open.
    in.close();
    if (!written) {
        out.close(platform::Disposition::remove);
        return ChannelOutcome::refused;
    }
    // Closing with keep comes before the rename, so the file that takes over the name is finished.
    out.close(platform::Disposition::keep);
    // Others who could read the calculation still can; failing that, the owner alone can.
    platform::copy_permissions(target, scratch);
    // On failure the scratch file is deleted and the original remains under its own name, which is
    // what the message reports.
    if (!s.replace(scratch, target)) {
        platform::remove_file(scratch);
        platform::FreeFormat line(console, true);
        line << "CANNOT RENAME " << scratch << " TO " << file << "; CALC" << static_cast<std::int16_t>(number)
             << " IS UNCHANGED.";
        line.end();
        return ChannelOutcome::refused;
    }
    static const platform::Layout kAdded("(1X,A,' added to calc no.',I5)");
    platform::write(console, kAdded, std::string_view(added_text(r)), static_cast<std::int32_t>(number));
    return ChannelOutcome::rewritten;
}

}  // namespace results
