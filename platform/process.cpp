/*
 * Finds a program file, starts it with posix_spawn and waits for it to end. run_child() resolves
 * args[0] through find_program(), which tries the given places in order and takes the first
 * executable regular file; the search functions return an empty string for "not found". The child
 * gets the caller's environment and, where ChildStreams names files, those as its standard
 * streams. The Console overload wraps the plain one and adds the message.
 */
#include "platform/process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/console.h"
#include "platform/names.h"

extern char** environ;

namespace platform {

namespace {

bool is_executable_file(const std::string& path) {
    struct stat st;
    // Directories can carry execute permission too, so the regular-file test is needed besides
    // access().
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// <base> or <base>.EXE, each with the case rule.
std::string executable_at(const std::string& base) {
    if (base.empty()) return {};
    std::string p = existing_name(base);
    // A file that exists under the bare name but is not executable does not end the search; the
    // .EXE form is still tried.
    if (is_executable_file(p)) return p;
    p = existing_name(base + ".EXE");
    if (is_executable_file(p)) return p;
    return {};
}

std::string in_directory(std::string_view dir, const std::string& name) {
    // Empty and relative entries would search the current directory.
    if (dir.empty() || dir.front() != '/') return {};
    std::string s(dir);
    if (s.back() != '/') s += '/';
    return executable_at(s + name);
}

// Ties the file actions to a scope, so every return from run_child() after their creation releases
// them.
struct SpawnActions {
    posix_spawn_file_actions_t actions;
    SpawnActions() { posix_spawn_file_actions_init(&actions); }
    ~SpawnActions() { posix_spawn_file_actions_destroy(&actions); }
    SpawnActions(const SpawnActions&) = delete;
    SpawnActions& operator=(const SpawnActions&) = delete;
};

}  // namespace

std::string program_directory() {
    char buf[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return {};
    // readlink writes no terminating zero; the length comes from n. For a program directly under
    // the root the result is "/", the one case that keeps its slash.
    std::string s(buf, static_cast<std::size_t>(n));
    const auto slash = s.rfind('/');
    return slash == std::string::npos ? std::string() : s.substr(0, slash == 0 ? 1 : slash);
}

std::string find_program(std::string_view name, std::string_view exe_dir, std::string_view path_list) {
    const std::string local = local_name(name);
    if (local.empty()) return {};
    // A name with a slash is taken as a path, relative to the current directory if it does not
    // start with one, and is not searched for elsewhere.
    if (local.find('/') != std::string::npos) return executable_at(local);
    if (std::string p = in_directory(exe_dir, local); !p.empty()) return p;
    while (true) {
        const auto colon = path_list.find(':');
        // For the last entry colon is npos, and substr then takes all that remains.
        if (std::string p = in_directory(path_list.substr(0, colon), local); !p.empty()) return p;
        if (colon == std::string_view::npos) break;
        path_list.remove_prefix(colon + 1);
    }
    return {};
}

std::string find_program(std::string_view name) {
    const char* path = std::getenv("PATH");
    // Without PATH the list is one empty entry, which in_directory() rejects, leaving just the
    // program's own directory.
    return find_program(name, program_directory(), path ? path : "");
}

bool exe_exists(std::string_view name) { return !executable_at(local_name(name)).empty(); }

int run_child(const std::vector<std::string>& args, const ChildStreams& streams) {
    if (args.empty()) return child_not_started;
    const std::string path = find_program(args[0]);
    if (path.empty()) return child_not_started;

    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    // The pointers refer to the strings in args, which must stay unchanged until the spawn. The
    // child sees args[0] as given, not the path found for it.
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    SpawnActions fa;
    const std::string in = streams.input.empty() ? std::string() : local_name(streams.input);
    const std::string out = streams.output.empty() ? std::string() : local_name(streams.output);
    const std::string err = streams.error.empty() ? std::string() : local_name(streams.error);
    if (!in.empty()) posix_spawn_file_actions_addopen(&fa.actions, 0, in.c_str(), O_RDONLY, 0);
    // Output and error files are created or emptied before the child runs.
    if (!out.empty()) posix_spawn_file_actions_addopen(&fa.actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (!err.empty()) posix_spawn_file_actions_addopen(&fa.actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);

    pid_t pid;
    if (posix_spawn(&pid, path.c_str(), &fa.actions, nullptr, argv.data(), environ) != 0) return child_not_started;
    int status = 0;
    // A signal handled during the wait interrupts waitpid without the child having ended, so the
    // wait is repeated.
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return child_not_started;
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    // A child killed by signal 9 gives 137. Exit statuses run from 0 to 255, so none can be
    // mistaken for child_not_started.
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return child_not_started;
}

int run_child(Console& console, const std::vector<std::string>& args, const ChildStreams& streams) {
    console.finish();
    const int st = run_child(args, streams);
    // A child that ran and failed is not reported here; its status just goes back to the caller.
    if (st == child_not_started) console.error_line("Cannot run " + (args.empty() ? std::string() : args[0]));
    return st;
}

}  // namespace platform
