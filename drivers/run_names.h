#pragma once
// Checks on the names the drivers turn into files to read, delete or run.
#include <string>
#include <string_view>

namespace drivers {

// A build (box-model executable) name: 1 to 8 letters, digits or underscores.
bool plain_build_name(std::string_view name);

// Why a run id cannot name the run's files (empty when it can): it becomes
// <id>.INP, <id>.INT and <id>.OUT, which are deleted, and a word of the
// children's command lines, which they split again at blanks and commas.
std::string run_id_fault(std::string_view id);

// Letter case ignored (option words and names typed on a command line).
bool same_word(std::string_view a, std::string_view b);
bool starts_with_word(std::string_view text, std::string_view prefix);

}  // namespace drivers
