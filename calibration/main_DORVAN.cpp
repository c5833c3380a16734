// DORVAN: calibration assignments of a NOx instrument.
#include "calibration/dorvan.h"
#include "platform/program.h"

int main(int argc, char** argv) {
    return platform::run_program(argc, argv, [](platform::ProgramEnv& env) {
        return calibration::DORVAN(env.console, env.clock, env.command_tail);
    });
}
