/*
 * Wraps a program's body with signal handlers, floating-point traps and the conversion of
 * exceptions into an exit status. A normal end or a caught exception passes through run_program()
 * and finishes the console, while a trap or a break leaves from the handler by _exit, without
 * destructors. The handlers therefore depend on process-wide state prepared beforehand: the list
 * of scratch files and the break counters. BreakHold and FloatTrapPause change that behaviour for
 * a scope and can be nested.
 */
#include "platform/program.h"

#include <errno.h>
#include <fenv.h>
#include <signal.h>
#include <unistd.h>
#include <xmmintrin.h>

#include <cstring>
#include <exception>

#include "platform/command_tail.h"
#include "platform/names.h"
#include "platform/stop.h"

namespace platform {

namespace {

// Underflow and inexact results are left out: ordinary rounding would trap constantly.
constexpr int trapped = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

// State the signal handlers read: process-wide by nature, written only
// outside them. Paths are fixed buffers, so a handler allocates nothing.
constexpr int max_abnormal_deletes = 16;
constexpr std::size_t max_path = 512;
char abnormal_deletes[max_abnormal_deletes][max_path];
volatile sig_atomic_t abnormal_delete_count = 0;
volatile sig_atomic_t break_holds = 0;
volatile sig_atomic_t break_pending = 0;

void say(const char* s) {
    // write is async-signal-safe and unbuffered, unlike stdio, so the handlers can use it.
    const ssize_t r = ::write(2, s, std::strlen(s));
    (void)r;
}

void delete_scratch_files() {
    for (int i = 0; i < abnormal_delete_count; ++i) ::unlink(abnormal_deletes[i]);
}

void end_on_break() {
    delete_scratch_files();
    ::_exit(1);
}

// Only async-signal-safe calls here; the name is the C library's copy of argv[0].
void on_float_trap(int, siginfo_t* info, void*) {
    const char* what = "floating-point exception";
    switch (info->si_code) {
        case FPE_FLTINV:
            what = "invalid floating-point operation";
            break;
        case FPE_FLTDIV:
        case FPE_INTDIV:
            what = "division by zero";
            break;
        case FPE_FLTOVF:
            what = "floating-point overflow";
            break;
        default:
            break;
    }
    say(program_invocation_short_name);
    say(": ");
    say(what);
    say("\n");
    delete_scratch_files();
    ::_exit(4);
}

void on_keyboard_break(int) {
    // Inside a hold the break is only noted; the outermost BreakHold acts on it when it is
    // destroyed.
    if (break_holds > 0) {
        break_pending = 1;
        return;
    }
    end_on_break();
}

void install_handlers() {
    struct sigaction fpe{};
    fpe.sa_sigaction = on_float_trap;
    // SA_SIGINFO selects the three-argument handler, whose si_code tells the kinds of trap apart.
    fpe.sa_flags = SA_SIGINFO;
    sigemptyset(&fpe.sa_mask);
    sigaction(SIGFPE, &fpe, nullptr);

    struct sigaction brk{};
    brk.sa_handler = on_keyboard_break;
    sigemptyset(&brk.sa_mask);
    sigaction(SIGINT, &brk, nullptr);
}

std::string base_name(const char* argv0) {
    if (!argv0) return {};
    const char* slash = std::strrchr(argv0, '/');
    return slash ? slash + 1 : argv0;
}

}  // namespace

void enable_float_traps() {
    // Flush-to-zero and denormals-are-zero: underflow gives zero, never a trap.
    _mm_setcsr(_mm_getcsr() | _MM_FLUSH_ZERO_ON | 0x0040);
    // A flag left from earlier arithmetic could trap as soon as its exception is enabled, so the
    // flags are cleared first.
    feclearexcept(FE_ALL_EXCEPT);
    feenableexcept(trapped);
}

void delete_at_abnormal_end(std::string_view name) {
    const std::string path = local_name(name);
    // Paths of up to 511 characters fit with their terminating zero; longer ones are ignored
    // without notice, as is a 17th name.
    if (path.empty() || path.size() >= max_path) return;
    for (int i = 0; i < abnormal_delete_count; ++i)
        if (path == abnormal_deletes[i]) return;
    if (abnormal_delete_count == max_abnormal_deletes) return;
    std::memcpy(abnormal_deletes[abnormal_delete_count], path.c_str(), path.size() + 1);
    // The count goes up only after the copy, so a signal arriving in between never sees a
    // half-written path.
    abnormal_delete_count = abnormal_delete_count + 1;
}

BreakHold::BreakHold() { break_holds = break_holds + 1; }

BreakHold::~BreakHold() {
    // Lowering the count comes first: a break after it ends the program in the handler, one before
    // it is found pending below. Testing first would leave a gap in which a break is noted but not
    // acted on.
    break_holds = break_holds - 1;
    if (break_holds == 0 && break_pending) end_on_break();
}

FloatTrapPause::FloatTrapPause() : saved_(fedisableexcept(trapped)) {}

FloatTrapPause::~FloatTrapPause() {
    feclearexcept(FE_ALL_EXCEPT);
    // saved_ holds the traps enabled before the pause. An inner pause saves 0 and so leaves them
    // off for the outer one.
    if (saved_ > 0) feenableexcept(saved_);
}

int run_program(int argc, char** argv, const std::function<int(ProgramEnv&)>& body) {
    install_handlers();
    enable_float_traps();

    Console console;
    SystemClock clock;
    // env keeps references to console and clock, which must therefore be created before it and
    // outlive the body.
    ProgramEnv env{base_name(argc > 0 ? argv[0] : nullptr), {}, command_tail(argc, argv), console, clock};
    for (int i = 1; i < argc; ++i) env.words.emplace_back(argv[i]);

    int status = 0;
    try {
        status = body(env);
    } catch (const ProgramStop& s) {
        // ProgramStop is itself a std::exception, so its handler has to stand first; otherwise its
        // own status would be replaced by 4.
        if (!s.message.empty()) console.error_line(s.message);
        status = s.status;
    } catch (const std::exception& e) {
        console.error_line(env.name + ": " + e.what());
        status = 4;
    }
    console.finish();
    return status;
}

}  // namespace platform
