/*
 * Loads the calculation index into a table that is then searched by run id. read_calc_index goes
 * through the lines once, and the directives it meets decide how the entries after them are read:
 * as a calculation number or as a position in the current library. find_entry works on the
 * finished table.
 */
#include "results/talwix_index.h"

#include <string>

#include "platform/format_reader.h"
#include "results/console_lines.h"

namespace results {

namespace {

// Columns of an index line that are looked at.
constexpr std::size_t kLineWidth = 80;
// Columns of the longest directive, "NOCDL ".
constexpr std::size_t kDirectiveWidth = 6;

}  // namespace

IndexResult read_calc_index(platform::RecordSource& lines, IndexTable& t, platform::RecordSink& console,
                            std::string_view index_name) {
    static const platform::Layout kNumberEntry("(A8,I5)");
    static const platform::Layout kLibraryEntry("(A8,I12)");
    t.count = 0;
    t.libraries = 0;
    std::string_view record;
    std::string line;
    bool past_header = false;
    bool library_mode = false;
    int library = 0;
    while (lines.next_record(record)) {
        // A short line counts as padded with blanks: "CDL" alone is the directive "CDL ".
        line.assign(record.substr(0, kLineWidth));
        // The padding also makes line[0] valid for an empty record.
        if (line.size() < kDirectiveWidth) line.resize(kDirectiveWidth, ' ');
        if (!past_header) {
            past_header = line.starts_with('.');
            continue;
        }
        if (line.starts_with("CDL=")) {
            // One name too many ends the reading but still returns read, so the caller goes on
            // with the entries gathered so far.
            if (t.libraries == MAXCDL) {
                show(console, "Too many \"CDL=\" references in " + std::string(index_name));
                show(console, "Increase MAXCDL in TALWIX.");
                return IndexResult::read;
            }
            // Blanks at the end, including the padding added above, must go before the extension
            // is joined: "CDL=X" becomes "X.CDL".
            std::string_view name = std::string_view(line).substr(4);
            while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
            t.library(++t.libraries) = std::string(name) + ".CDL";
            library_mode = true;
            library = t.libraries;
            continue;
        }
        if (line.starts_with("CDL ")) {
            library_mode = true;
            // Goes back to the model's own library, even after CDL= lines.
            library = 0;
            continue;
        }
        if (line.starts_with("NOCDL ")) {
            library_mode = false;
            continue;
        }
        if (line[0] == '!' || line[0] == ' ') continue;
        IndexEntry e;
        std::int32_t value = 0;
        // The number sits in columns 9 to 13, a library position in the wider columns 9 to 20. A
        // line that does not fit the layout is passed over without a message.
        if (platform::read_string(line, library_mode ? kLibraryEntry : kNumberEntry, e.run, value) !=
            platform::ReadStatus::ok)
            continue;
        // Tested after the line has proved to be an entry, so comments and unreadable lines after
        // the last one do no harm.
        if (t.count == MAXLIS) {
            show(console, "Too many calcs in " + std::string(index_name) + " Increase MAXLIS");
            return IndexResult::too_many_calcs;
        }
        // The value changes its meaning with the mode: after the second CDL= line, 1025 is stored
        // as number 2 and position 1025; after NOCDL it is number 1025 and position 0.
        e.number = library_mode ? library : value;
        e.position = library_mode ? value : 0;
        e.in_library = library_mode;
        t.entry(++t.count) = e;
    }
    return IndexResult::read;
}

int find_entry(const IndexTable& t, const platform::FixedString<8>& run) {
    // Searching from the end lets a later line replace an earlier one for the same run. An empty
    // table skips the loop and gives 0.
    for (int i = t.count; i >= 1; --i)
        if (t.entry(i).run == run) return i;
    return 0;
}

}  // namespace results
