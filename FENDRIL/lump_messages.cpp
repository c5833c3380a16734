/*
 * Supplies the console messages, the fatal stop and the file-number lookup, together with default
 * spectral commands that print a message and report failure.
 */
#include "FENDRIL/lump_ends.h"
#include "FENDRIL/lump_program.h"
#include "platform/free_format.h"

namespace lumping {

// A plain ProgramStop, not an ErrorEnd, so lumping_run() takes its second handler and keeps the
// output.
void fatal_stop(std::string_view stderr_message) { throw platform::ProgramStop(2, std::string(stderr_message)); }

void console_texts(LumpProgram& prog, std::initializer_list<std::string_view> texts) {
    platform::FreeFormat ff(*prog.con, true);
    for (auto t : texts) ff << t;
    ff.end();
}

// Unit 4 also gives null while the output is not open.
platform::RecordSink* LumpProgram::sink(int16_t unit) {
    if (unit == kOutputUnit && out.is_open()) return &out;
    return nullptr;
}

void SpectralCommands::VSDSUB(LumpProgram& prog, int16_t& STATUS, std::string_view, std::string_view) {
    console_texts(prog, {"Varied spectral distributions are not part of this build."});
    // Failure is 0 here but nonzero in the two commands below.
    STATUS = 0;
}

void SpectralCommands::SDADJ1(LumpProgram& prog, int16_t& STATUS) {
    console_texts(prog, {"Spectral-distribution adjustment is not part of this build."});
    STATUS = 1;
}

void SpectralCommands::SDADJ(LumpProgram& prog, std::string_view, std::string_view, int16_t& STATUS) {
    console_texts(prog, {"Spectral-distribution adjustment is not part of this build."});
    STATUS = 1;
}

}  // namespace lumping
