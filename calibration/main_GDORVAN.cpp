// GDORVAN: calibration assignments of a gas-chromatograph instrument.
#include "calibration/gdorvan.h"
#include "platform/program.h"

int main(int argc, char** argv) {
    return platform::run_program(argc, argv, [](platform::ProgramEnv& env) {
        return calibration::GDORVAN(env.console, env.clock, env.command_tail);
    });
}
