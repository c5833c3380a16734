#pragma once
// Configuration files of KEY=value lines (MODELING.PRM and parameter files).
//
//   platform::ConfigKey keys[] = {{"MOD=", 40}, {"TMP=", 40}, {"MAXCAL=", 80}};
//   platform::read_config("MODELING.PRM", keys, platform::MissingConfig::create_empty);
//   if (!platform::read_config("TMP.PRM", keys)) { ... }      // missing: the caller reports it
//   std::string_view moddir = keys[0].value;
//
// A key counts only in upper case from column 1; its value is the rest of the
// line cut to the key's width (trailing blanks dropped); other lines are
// ignored; a later line wins, also across files read one after the other
// with the same keys.
#include <span>
#include <string>
#include <string_view>

#include "platform/records.h"

namespace platform {

struct ConfigKey {
    std::string_view key;  // with its '=', e.g. "MOD="
    int width;             // characters of the value
    std::string value{};
    bool found = false;
};

enum class MissingConfig {
    absent,        // a missing file is reported by read_config returning false
    create_empty,  // a missing file is created empty and contributes nothing
};

void read_config(RecordSource& lines, std::span<ConfigKey> keys);
// False when the file does not exist (only with MissingConfig::absent).
bool read_config(std::string_view file_name, std::span<ConfigKey> keys, MissingConfig missing = MissingConfig::absent);

}  // namespace platform
