// ZELP: the mechanism generator.
#include "platform/program.h"
#include "tools/zelp_program.h"

// Passes the environment's console and words to run_zelp and returns run_program's result as exit
// status.
int main(int argc, char** argv) {
    return platform::run_program(argc, argv, [](platform::ProgramEnv& env) { return zelp::run_zelp(env.console, env.words); });
}
