// MURDA: the directory bookmark (used through the shell function of murda.sh).
#include <cstdlib>

#include "drivers/murda.h"
#include "platform/program.h"

int main(int argc, char** argv) {
    return platform::run_program(argc, argv, [](platform::ProgramEnv& env) {
        const char* hand_back = std::getenv(drivers::kHandBackVariable);
        return drivers::MURDA(env.console, env.command_tail,
                              hand_back ? std::optional<std::string>(hand_back) : std::nullopt);
    });
}
