// The status line: the name of the box-model build that the lumped species
// need. The single-run driver starts that name as a program, so only a plain
// name of 1 to 8 letters, digits or underscores is written.
#include <algorithm>
#include <cctype>
#include <string>

#include "FENDRIL/lump_ends.h"
#include "FENDRIL/lump_main_steps.h"
#include "platform/format_writer.h"

namespace lumping::main_steps {

namespace {

bool plain_build_name(std::string_view name) {
    if (name.empty() || name.size() > 8) return false;
    return std::all_of(name.begin(), name.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; });
}

}  // namespace

std::string status_name(const LumpProgram& prog) {
    const MainValues& m = prog.main;
    const bool default_model = m.no_prefix || m.emit_seen;
    const std::string_view base = trim_right(default_model ? m.default_model : m.model_prefix);
    if (!plain_build_name(base)) {
        console_texts(const_cast<LumpProgram&>(prog),
                      {"BAD MODEL NAME FOR THE STATUS FILE = \"", base, "\" (1 TO 8 LETTERS, DIGITS OR _)."});
        error_end();
    }
    std::string line(base);
    if (default_model || prog.shared.LPCNEW) return line;
    if (m.NGTYPE(10) != 0) line += "E";
    int k = 0;
    for (int t = 1; t <= 9; ++t)
        if (m.NGTYPE(t) > 0) k = t;
    static const platform::Layout digit("(I1)");
    for (int t = 1; t <= k; ++t) line += platform::write_string(digit, m.NGTYPE(t));
    return line;
}

}  // namespace lumping::main_steps
