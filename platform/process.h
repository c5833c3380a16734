#pragma once
// Child programs: run with an argument vector (never through a shell) and wait.
//
//   int st = platform::run_child(console, {"ZELP", "MECH7"});   // exit status of ZELP
//   if (platform::exe_exists(platform::prefixed_name(moddir, "MECH7"))) ...
//
// A program name without '/' (or '\') is looked up in the directory of the
// running executable, then on PATH, never in the current directory; in each
// place as <name> or <name>.EXE, with the case rule of platform/names.h.
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Console;

// Status for a child that could not be started (not found, not executable).
inline constexpr int child_not_started = -1;

// Optional files for the child's standard streams; empty = inherited.
struct ChildStreams {
    std::string input;
    std::string output;
    std::string error;
};

// The directory of the running executable, without a trailing '/'.
std::string program_directory();

// Full path of the program to run, or empty when there is none.
std::string find_program(std::string_view name);
// The same with the places given: `exe_dir` first, then the ':'-separated `path_list`.
std::string find_program(std::string_view name, std::string_view exe_dir, std::string_view path_list);

// An executable regular file <name> or <name>.EXE exists.
bool exe_exists(std::string_view name);

// Runs args[0] with args as its argument vector and waits. Returns its exit
// status, 128 + the signal number when a signal ended it, or child_not_started.
int run_child(const std::vector<std::string>& args, const ChildStreams& streams = {});
// The same after ending the console's open line (so the child's output starts
// on a line of its own); a child that cannot be started is reported on standard error.
int run_child(Console& console, const std::vector<std::string>& args, const ChildStreams& streams = {});

}  // namespace platform
