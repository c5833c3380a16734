// PIMAR: O3-NO channels added to stored calculations.
#include <memory>

#include "platform/program.h"
#include "results/pimar.h"

int main(int argc, char** argv) {
    return platform::run_program(argc, argv, [](platform::ProgramEnv& env) {
        auto state = std::make_unique<results::ChannelState>();
        return results::PIMAR(*state, env.console, env.command_tail);
    });
}
