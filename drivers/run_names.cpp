/*
 * Decides by plain character tests whether a typed name may become a file or program name, and
 * compares words without regard to case.
 */
#include "drivers/run_names.h"

#include <cctype>

namespace drivers {

namespace {

char upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

}  // namespace

bool plain_build_name(std::string_view name) {
    if (name.empty() || name.size() > 8) return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
    return true;
}

std::string run_id_fault(std::string_view id) {
    // An empty id gives no fault here, so the caller has to turn it away itself, as
    // read_command_line does.
    if (id.size() > 8) return "is longer than 8 characters";
    if (id == "." || id == "..") return "is not a file name";
    for (char c : id) {
        if (c == '/' || c == '\\' || c == ':') return "may not hold '/', '\\' or ':'";
        if (c == ' ' || c == ',' || std::iscntrl(static_cast<unsigned char>(c))) return "may not hold blanks or commas";
    }
    return {};
}

// With equal lengths a prefix match is a full match, so "check" equals "CHECK" but "CHECKS" does
// not.
bool same_word(std::string_view a, std::string_view b) { return a.size() == b.size() && starts_with_word(a, b); }

bool starts_with_word(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (upper(text[i]) != upper(prefix[i])) return false;
    return true;
}

}  // namespace drivers
