#pragma once
// PIMAR: the channels O3-NO and D(O3-NO) added in front of stored
// calculations, each calculation data file rewritten under a scratch name
// that then replaces it.
#include <string>
#include <string_view>

#include "platform/array1.h"
#include "platform/records.h"
#include "results/calc_files.h"

namespace results {

// Channels added in front at most.
inline constexpr int MAXADD = 2;

// The O3-NO program's blocks.
struct ChannelState {
    CalcHeader header;
    platform::Array1<ChannelName, MAXCHN + MAXADD> names;
    platform::Array1<float, MAXCHN + MAXADD> record{};
    std::string caldir;  // CAL=
    // Puts the rewritten file in place of the old one, atomically; false when it could not.
    bool (*replace)(std::string_view from, std::string_view to) = nullptr;
};

// What became of one calculation.
enum class ChannelOutcome {
    unread,     // missing, or unreadable before its channel names: the result flag stays
    unchanged,  // the derived channels were there already
    refused,    // no O3 or no NO channel, or the rewrite failed: the file is as it was
    rewritten,
};

// The whole program on its command tail; the exit status.
int PIMAR(ChannelState& s, platform::RecordSink& console, std::string_view command_tail);

// Adds the channels to calculation `number` (1-9999).
ChannelOutcome add_channels(ChannelState& s, platform::RecordSink& console, int number);

}  // namespace results
