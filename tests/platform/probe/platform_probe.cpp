// Test helper: a program under run_program that does one thing named by its
// first argument, so the tests can watch exit statuses, messages and output.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <csignal>
#include <stdexcept>
#include <string>

#include "platform/files.h"
#include "platform/program.h"
#include "platform/stop.h"

namespace {

// Runs inside run_program, and its return value becomes the exit status. An unknown word, or none,
// does nothing and returns 0.
int act(platform::ProgramEnv& env) {
    const std::string what = env.words.empty() ? std::string() : env.words[0];
    // volatile makes the arithmetic happen at run time; constants folded by the compiler would
    // never raise a trap.
    volatile float big = 3.0e38f, zero = 0.0f, tiny = 1.0e-30f;
    if (what == "divide") {
        volatile float r = 1.0f / zero;
        (void)r;
    } else if (what == "invalid") {
        volatile float r = zero / zero;
        (void)r;
    } else if (what == "overflow") {
        // The product is about 9e76, far above the float maximum of about 3.4e38.
        volatile float r = big * big;
        (void)r;
    } else if (what == "underflow") {
        volatile float r = tiny * tiny;
        volatile double d = 1.0e-300;
        volatile double rd = d * d;
        // Below the smallest normal float, about 1.2e-38, so it is a denormal.
        volatile float denormal = 1.0e-39f;  // read as zero
        volatile float sum = denormal + 0.0f;
        std::printf("%s %s %s", r == 0.0f ? "zero" : "nonzero", rd == 0.0 ? "zero" : "nonzero",
                    sum == 0.0f ? "zero" : "nonzero");
        std::fflush(stdout);
    } else if (what == "paused") {
        // The pause lasts until the end of this branch, so the overflow yields infinity instead of
        // ending the program.
        platform::FloatTrapPause pause;
        volatile float r = big * big;
        std::printf("%s", std::isinf(r) ? "inf" : "finite");
        std::fflush(stdout);
    } else if (what == "stop") {
        // Takes the status from the second word and the message from the third; at() throws if
        // either is absent.
        platform::stop(env.words.at(2), std::atoi(env.words.at(1).c_str()));
    } else if (what == "missing") {
        platform::TextFile f;
        // The failure is not caught here, which leaves the reporting to run_program.
        f.open("NOSUCH.INT", platform::FileStatus::existing);
    } else if (what == "interrupt") {
        std::raise(SIGINT);
    } else if (what == "throw") {
        throw std::runtime_error("out of order");
    } else if (what == "console") {
        env.console.put_record(" A");
        // No newline is written after this record, so ending the line is left to the exit path.
        env.console.put_record("+B");
    } else if (what == "tail") {
        env.console.put_record(" [" + env.name + "] [" + env.command_tail + "]");
    } else if (what == "status") {
        return std::atoi(env.words.at(1).c_str());
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) { return platform::run_program(argc, argv, act); }
