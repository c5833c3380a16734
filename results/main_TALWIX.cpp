// TALWIX: summary tables over stored calculations.
#include <memory>

#include "platform/program.h"
#include "results/talwix.h"

// Keeps the summary state on the heap and gives TALWIX the clock as well as the console and
// command tail.
int main(int argc, char** argv) {
    return platform::run_program(argc, argv, [](platform::ProgramEnv& env) {
        auto state = std::make_unique<results::SummaryState>();
        return results::TALWIX(*state, env.console, env.clock, env.command_tail);
    });
}
