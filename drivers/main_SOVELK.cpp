// SOVELK: the single-run driver.
#include "drivers/sovelk.h"
#include "platform/program.h"

// SOVELK also takes the clock from env; its result passes back through run_program.
int main(int argc, char** argv) {
    return platform::run_program(
        argc, argv, [](platform::ProgramEnv& env) { return drivers::SOVELK(env.console, env.clock, env.command_tail); });
}
