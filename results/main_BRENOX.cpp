// BRENOX: stored calculations exported to comma-separated files.
#include <memory>

#include "platform/program.h"
#include "results/brenox.h"

// Keeps the export state on the heap for the whole run and passes the status from BRENOX to
// run_program.
int main(int argc, char** argv) {
    return platform::run_program(argc, argv, [](platform::ProgramEnv& env) {
        auto state = std::make_unique<results::ExportState>();
        return results::BRENOX(*state, env.console, env.command_tail);
    });
}
