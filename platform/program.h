#pragma once
// The frame of every executable's main.
//
//   int main(int argc, char** argv) {
//       return platform::run_program(argc, argv, [](platform::ProgramEnv& env) {
//           env.console.put_record(" Hello from " + env.name);
//           return 0;                        // the exit status
//       });
//   }
//
// run_program enables the floating-point traps (invalid operation, division
// by zero, overflow: message on standard error naming the program, exit 4),
// makes underflow give zero silently (flush-to-zero, denormals read as zero),
// ends the program with 1 on a keyboard break (SIGINT; held off inside a
// BreakHold), deletes the files named to delete_at_abnormal_end at both of
// these signal ends, turns a
// platform::ProgramStop into its message on standard error and its status,
// and ends the console's open line before the program exits.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/console.h"

namespace platform {

struct ProgramEnv {
    std::string name;                // the program's name: argv[0] without its directory
    std::vector<std::string> words;  // argv[1] on
    std::string command_tail;        // the words joined by single blanks
    Console& console;
    Clock& clock;
};

int run_program(int argc, char** argv, const std::function<int(ProgramEnv&)>& body);

// The process-wide arithmetic setting that run_program makes (also for test helpers).
void enable_float_traps();

// A scratch file of the program that a keyboard break or an arithmetic
// failure, which end the program from a signal handler, deletes too (the
// program's own clean-up cannot run there). At most 16 names; the name is
// made a local path once, here.
void delete_at_abnormal_end(std::string_view name);

// A keyboard break held off in a scope, so that what the scope writes (one
// record of a stored file) is written whole: a break that comes meanwhile
// ends the program, with status 1, when the outermost hold ends.
class BreakHold {
public:
    BreakHold();
    ~BreakHold();
    BreakHold(const BreakHold&) = delete;
    BreakHold& operator=(const BreakHold&) = delete;
};

// Traps held off in a scope (code that probes for overflow itself); pending flags are cleared on leaving.
class FloatTrapPause {
public:
    FloatTrapPause();
    ~FloatTrapPause();
    FloatTrapPause(const FloatTrapPause&) = delete;
    FloatTrapPause& operator=(const FloatTrapPause&) = delete;

private:
    int saved_;
};

}  // namespace platform
