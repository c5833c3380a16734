/*
 * Translates the column words of the command line into entries of the column table.
 * add_column_word tests the set words RCT and UNCRCT first, then a two-character suffix, and takes
 * whatever is left as a plain channel name. A set word expands to several columns through add_set,
 * and the other accepted words give one column whose heading is the word itself.
 */
#include "results/talwix_columns.h"

#include <string>

#include "platform/format_writer.h"

namespace results {

namespace {

// One hexadecimal digit, or -1.
int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// n must lie in 0 to 15; add_set passes hours 1 to 12.
char hex_char(int n) { return "0123456789ABCDEF"[n]; }

void add(ColumnTable& t, std::string_view channel, ColumnKind kind, int n, std::string_view heading) {
    // There is no check for a full table here: add_set makes sure of the room beforehand, and for
    // a single word the caller must have count below MAXOUT.
    Column& c = t.col(++t.count);
    c.channel = channel;
    c.kind = kind;
    c.n = n;
    c.rate = false;
    c.heading = heading;
}

// O3 over day 1, then D(O3-NO) at the hours given.
ColumnWordResult add_set(ColumnTable& t, int first_hour, int last_hour, bool uncertainty_set) {
    // Checked before anything is added, so a refused set leaves the table unchanged. RCT6 needs 1
    // + 6 = 7 columns: with 10 present that makes 17, over the limit of 16.
    if (t.count + 1 + (last_hour - first_hour + 1) > MAXOUT) return ColumnWordResult::too_many;
    add(t, "O3", ColumnKind::maximum_to_day, 1, "O3 (day1) ");
    static const platform::Layout kHour("('dO3-NO_',I2)");
    for (int h = first_hour; h <= last_hour; ++h) {
        // Hours up to 17 do not fit one hexadecimal digit, so this set writes them in two columns;
        // the other stops at 12 and uses one digit, such as C for 12.
        const std::string heading = uncertainty_set ? platform::write_string(kHour, static_cast<std::int32_t>(h))
                                                    : std::string("D(O3-NO)-") + hex_char(h);
        add(t, "D(O3-NO)", ColumnKind::at_hour, h, heading);
    }
    return ColumnWordResult::added;
}

}  // namespace

ColumnWordResult add_column_word(ColumnTable& t, std::string_view word) {
    if (word.size() > 10) word = word.substr(0, 10);
    if (word.substr(0, 3) == "RCT") {
        int n = word.size() >= 4 ? hex_digit(word[3]) : -1;
        // RCT alone, RCT0 and RCT with a non-digit all mean 6 hours, while D, E and F are cut to
        // 12.
        if (n <= 0) n = 6;
        if (n > 12) n = 12;
        return add_set(t, 1, n, false);
    }
    if (word.substr(0, 6) == "UNCRCT") return add_set(t, 8, 17, true);
    const std::size_t L = word.size();
    // A suffix needs a channel before it, so "/I" alone is taken as a channel name.
    if (L > 2) {
        const std::string_view channel = word.substr(0, L - 2);
        const std::string_view suffix = word.substr(L - 2);
        const auto one = [&](ColumnKind kind, int n) {
            add(t, channel, kind, n, word);
            return ColumnWordResult::added;
        };
        // These capitals are tested before the hexadecimal digits, so "/A" is an average and not
        // day 10, whereas "-A" is hour 10.
        if (suffix == "/I") return one(ColumnKind::initial, 0);
        if (suffix == "/F") return one(ColumnKind::final, 0);
        if (suffix == "/A") return one(ColumnKind::average, 0);
        if (suffix == "/D") return one(ColumnKind::dose, 0);
        if (suffix[0] == '/' || suffix[0] == '-') {
            const int n = hex_digit(suffix[1]);
            if (n < 0) return ColumnWordResult::unrecognized;
            // "/0" and "-0" both ask for the maximum over all records.
            if (n == 0) return one(ColumnKind::maximum, 0);
            if (suffix[0] == '/') return one(ColumnKind::maximum_to_day, n);
            one(ColumnKind::at_hour, n);
            // The column just added is the last one, so t.count still points at it.
            t.col(t.count).rate = word.substr(0, 4) == "D/DT";
            return ColumnWordResult::added;
        }
    }
    add(t, word, ColumnKind::maximum, 0, word);
    return ColumnWordResult::added;
}

}  // namespace results
