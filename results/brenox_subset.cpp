/*
 * Fills a channel subset either from names written directly in the key's value or from a file
 * given after "@". Both ways start by setting the count to 0, which the export reads as every
 * channel, so callers must use the returned result to tell a blank key from a list that turned out
 * empty.
 */
#include "results/brenox_subset.h"

#include "platform/files.h"
#include "textinput/fields.h"

namespace results {

namespace {

constexpr int kValueNames = 10;          // names the key itself may list
constexpr std::size_t kValueSplit = 70;  // characters of the value that are split

}  // namespace

void read_subset_file(platform::RecordSource& lines, ChannelSubset& subset) {
    subset.count = 0;
    std::string_view line;
    // The count is tested before the read, so reading stops at the 500th name without taking
    // another line.
    while (subset.count < MAXSUB && lines.next_record(line)) {
        if (line.empty() || line[0] == ' ' || line[0] == '!') continue;
        subset.name(++subset.count) = line.substr(0, 16);
    }
}

SubsetResult read_subset(std::string_view value, ChannelSubset& subset, std::string& file) {
    subset.count = 0;
    while (!value.empty() && value.back() == ' ') value.remove_suffix(1);
    if (value.empty()) return SubsetResult::all;
    if (value[0] == '@') {
        std::string_view name = value.substr(1);
        while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
        // Set before the open, so the caller can name the file in its message when the open fails.
        file = name;
        platform::TextFile f;
        if (!f.try_open(file, platform::FileStatus::existing, platform::FileAccess::read_only))
            return SubsetResult::missing_file;
        read_subset_file(f, subset);
        f.close();
        return subset.count == 0 ? SubsetResult::empty_file : SubsetResult::listed;
    }
    const std::string text(value.substr(0, kValueSplit));
    textinput::FieldTable fields;
    textinput::PARSE0(fields, kValueNames, text, static_cast<int>(text.size()));
    for (int k = 1; k <= fields.count; ++k) {
        const std::string_view name = textinput::field_text(fields, k, text);
        // Blank fields are passed over and the names close up, so the count can be lower than the
        // field count.
        if (!name.empty()) subset.name(++subset.count) = name.substr(0, 16);
    }
    return subset.count == 0 ? SubsetResult::empty_value : SubsetResult::listed;
}

}  // namespace results
