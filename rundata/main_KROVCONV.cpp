// KROVCONV: the run-file converter.
#include "platform/program.h"
#include "rundata/krovconv.h"

// Runs the converter on the console, clock and command tail that run_program supplies.
int main(int argc, char** argv) {
    return platform::run_program(argc, argv, [](platform::ProgramEnv& env) {
        return rundata::KROVCONV(env.console, env.clock, env.command_tail);
    });
}
