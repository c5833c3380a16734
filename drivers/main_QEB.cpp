// QEB: the mechanism build driver.
#include "drivers/qeb.h"
#include "platform/program.h"

// The lambda's result goes back through run_program, which supplies the console and command tail.
int main(int argc, char** argv) {
    return platform::run_program(argc, argv,
                                 [](platform::ProgramEnv& env) { return drivers::QEB(env.console, env.command_tail); });
}
