// RKROV: the model-input builder.
#include "platform/program.h"
#include "rundata/rkrov.h"

// Starts the builder inside run_program, whose result becomes the exit status of main.
int main(int argc, char** argv) {
    return platform::run_program(
        argc, argv, [](platform::ProgramEnv& env) { return rundata::RKROV(env.console, env.clock, env.command_tail); });
}
