#pragma once
// The TINY build started as a child that the test can watch: standard input
// from a pipe that the test keeps open (a keyboard nobody types on), a
// keyboard break sent while it runs, its peak memory after it ends.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace e2e {

class ChildRun {
public:
    // Starts TINY with these words in the current directory; console and
    // error output land in "console.txt" and "errors.txt".
    explicit ChildRun(const std::vector<std::string>& words) {
        std::vector<std::string> args{BOX_BIN "/TINY"};
        args.insert(args.end(), words.begin(), words.end());
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        int keyboard[2];
        if (::pipe(keyboard) != 0) return;
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_adddup2(&fa, keyboard[0], 0);
        posix_spawn_file_actions_addclose(&fa, keyboard[1]);
        posix_spawn_file_actions_addopen(&fa, 1, "console.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&fa, 2, "errors.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (posix_spawn(&pid_, argv[0], &fa, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&fa);
        ::close(keyboard[0]);
        keyboard_ = keyboard[1];
    }
    ~ChildRun() {
        if (pid_ > 0 && status_ < 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (keyboard_ >= 0) ::close(keyboard_);
    }
    ChildRun(const ChildRun&) = delete;
    ChildRun& operator=(const ChildRun&) = delete;

    bool started() const { return pid_ > 0; }
    void keyboard_break() const { ::kill(pid_, SIGINT); }

    // True once `ready` holds, checked every 10 ms for up to `seconds`.
    static bool wait_for(const std::function<bool()>& ready, double seconds) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < until) {
            if (ready()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return ready();
    }

    // The exit status once the child has ended within `seconds`, else -1
    // (a signal death gives 128 + the signal).
    int end(double seconds) {
        wait_for([this] { return poll(); }, seconds);
        return status_;
    }

    // Largest resident size of any child that has ended, in kilobytes.
    static long peak_child_kilobytes() {
        rusage u{};
        ::getrusage(RUSAGE_CHILDREN, &u);
        return u.ru_maxrss;
    }

private:
    bool poll() {
        if (status_ >= 0) return true;
        int st = 0;
        if (::waitpid(pid_, &st, WNOHANG) != pid_) return false;
        status_ = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
        return true;
    }

    pid_t pid_ = -1;
    int keyboard_ = -1;
    int status_ = -1;
};

}  // namespace e2e
