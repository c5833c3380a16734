#pragma once
// The steps of the lumping program's main routine, one file each.
#include <string_view>

#include "FENDRIL/lump_program.h"

namespace lumping::main_steps {

// The parameter file chosen by the third word, with its keys and INTIN block.
void read_parameter_file(LumpProgram& prog, LumpEngine& engine);

// The input lines, each dispatched by its command, up to the end of the input.
void dispatch_input(LumpProgram& prog, LumpEngine& engine, SpectralCommands& spectra);

// The name of the box-model build that the run needs, checked; an error end when unusable.
std::string status_name(const LumpProgram& prog);

// Cut to at most `width` characters.
inline std::string cut(std::string_view s, std::size_t width) { return std::string(s.substr(0, width)); }

// Without trailing blanks.
inline std::string_view trim_right(std::string_view s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

}  // namespace lumping::main_steps
