/*
 * Fills a table of keys from lines of text, testing each line against each key, a match replacing
 * the value found before. The overload that takes a file name opens the file and hands it to the
 * other.
 */
#include "platform/config.h"

#include "platform/files.h"

namespace platform {

void read_config(RecordSource& lines, std::span<ConfigKey> keys) {
    std::string_view line;
    while (lines.next_record(line)) {
        for (ConfigKey& k : keys) {
            // The search goes on after a match, so one line can fill several entries.
            if (!line.starts_with(k.key)) continue;
            std::string_view v = line.substr(k.key.size());
            if (v.size() > static_cast<std::size_t>(k.width)) v = v.substr(0, static_cast<std::size_t>(k.width));
            while (!v.empty() && v.back() == ' ') v.remove_suffix(1);
            k.value.assign(v);
            k.found = true;
        }
    }
}

bool read_config(std::string_view file_name, std::span<ConfigKey> keys, MissingConfig missing) {
    TextFile file;
    if (missing == MissingConfig::create_empty) {
        file.open(file_name, FileStatus::unknown, FileAccess::read_only);
    } else if (!file.try_open(file_name, FileStatus::existing, FileAccess::read_only)) {
        return false;
    }
    read_config(file, keys);
    file.close();
    return true;
}

}  // namespace platform
