// The lumping program's main routine: command line, parameter file, the
// input lines, and the status line at the end.
#include <memory>

#include "FENDRIL/lump_ends.h"
#include "FENDRIL/lump_main_steps.h"
#include "FENDRIL/lump_program.h"
#include "platform/program.h"

namespace lumping {

namespace {

using namespace main_steps;

void read_command_line(LumpProgram& prog, const std::string& tail) {
    int16_t L = static_cast<int16_t>(std::min<std::size_t>(tail.size(), 250));
    textinput::PARSE0(prog.fields, 3, tail, L);
    const auto word = [&](int k, std::size_t width) {
        return cut(textinput::field_text(prog.fields, k, tail), width);
    };
    if (prog.fields.count < 2 || word(1, 80).empty() || word(2, 80).empty()) {
        console_texts(prog, {"BAD COMMAND LINE"});
        error_end();
    }
    prog.output_name = word(2, 80);
    prog.main.third_word = prog.fields.count >= 3 ? word(3, 40) : std::string();
    prog.input_name = word(1, 80);
}

void open_input(LumpProgram& prog) {
    const std::string& name = prog.input_name;
    prog.in.LINE = name;
    textinput::FILEIN(prog.in, *prog.con);
    if (prog.in.INSTAT == 1) {
        console_texts(prog, {"CAN'T OPEN ", name});
        error_end();
    }
}

void write_status(const std::string& name) {
    platform::TextFile status;
    status.open(kStatusFile, platform::FileStatus::unknown);
    status.put_record(name);
    status.close(platform::Disposition::keep);
}

void run(LumpProgram& prog, const std::string& command_tail, LumpEngine& engine, SpectralCommands& spectra) {
    read_command_line(prog, command_tail);
    // The reader is set up first: the parameter file's "@=" lines add to it.
    textinput::INITIN(prog.in, 3);
    read_parameter_file(prog, engine);
    prog.out.open(prog.output_name, platform::FileStatus::unknown);
    // The output is replaced: no line of an earlier run's file may survive a run that writes fewer.
    prog.out.truncate();
    open_input(prog);
    dispatch_input(prog, engine, spectra);
    // An unusable build name is an error end: the output is still open to be removed.
    const std::string name = status_name(prog);
    prog.out.close(platform::Disposition::keep);
    if (prog.main.sdadj_pending) console_texts(prog, {"Warning:  #SDADJ input ignored."});
    write_status(name);
}

}  // namespace

void lumping_run(LumpProgram& prog, const std::string& command_tail, LumpEngine& engine, SpectralCommands& spectra) {
    // A status file of an earlier run never survives this one unless it succeeds.
    platform::remove_file(kStatusFile);
    try {
        run(prog, command_tail, engine, spectra);
    } catch (const ErrorEnd& e) {
        if (prog.out.is_open()) prog.out.close(e.keep_output ? platform::Disposition::keep : platform::Disposition::remove);
        platform::remove_file(kStatusFile);
        throw platform::ProgramStop(e.status, e.message);
    } catch (const platform::ProgramStop&) {
        if (prog.out.is_open()) prog.out.close(platform::Disposition::keep);
        platform::remove_file(kStatusFile);
        throw;
    }
}

int lumping_main(int argc, char** argv, LumpEngine& engine, SpectralCommands& spectra) {
    return platform::run_program(argc, argv, [&](platform::ProgramEnv& env) {
        // The tables are large: one state on the heap for the whole run.
        auto state = std::make_unique<LumpProgram>();
        state->con = &env.console;
        lumping_run(*state, env.command_tail, engine, spectra);
        return 0;
    });
}

}  // namespace lumping
