/*
 * Checks what run_program does around a program's own code: floating-point traps, stops, uncaught
 * exceptions, interrupts and the final newline. These end the process, so they are watched from
 * outside: each test starts the probe program with a word that selects one action and compares its
 * exit status and captured output.
 */
#include "platform/program.h"

#include <string>
#include <vector>

#include "platform/process.h"
#include "tests/platform/scratch_dir.h"

namespace {

using ProgramFrame = platform_test::InScratchDir;

// What one run of the probe left behind: its exit status and the full text of both output streams.
struct Outcome {
    int status;
    std::string out, err;
};

class Probe : public ProgramFrame {
protected:
    Outcome run(std::vector<std::string> args) {
        // run_child takes the first word as the program, so PLATFORM_PROBE has to expand to the
        // probe's path.
        args.insert(args.begin(), PLATFORM_PROBE);
        // The output files are overwritten by the next run, so their contents are copied into the
        // Outcome at once.
        const int st = platform::run_child(args, {"", "probe.out", "probe.err"});
        return {st, read_bytes("probe.out"), read_bytes("probe.err")};
    }
};

TEST_F(Probe, FloatingPointTrapsEndWithStatusFourNamingTheProgram) {
    struct Case {
        const char* what;
        const char* message;
    } cases[] = {
        {"divide", "platform_probe: division by zero\n"},
        {"invalid", "platform_probe: invalid floating-point operation\n"},
        {"overflow", "platform_probe: floating-point overflow\n"},
    };
    for (const auto& c : cases) {
        const Outcome o = run({c.what});
        EXPECT_EQ(o.status, 4) << c.what;
        EXPECT_EQ(o.err, c.message) << c.what;
    }
}

TEST_F(Probe, UnderflowAndDenormalsGiveZeroSilently) {
    const Outcome o = run({"underflow"});
    EXPECT_EQ(o.status, 0);
    // The three words stand for a float product, a double product and a sum with a denormal
    // operand.
    EXPECT_EQ(o.out, "zero zero zero");
    EXPECT_EQ(o.err, "");
}

TEST_F(Probe, TrapPauseLetsOverflowThrough) {
    const Outcome o = run({"paused"});
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.out, "inf");
}

TEST_F(Probe, StopsExceptionsAndBreaks) {
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string err;
    } cases[] = {
        {{"stop", "3", "Increase MAXCAL"}, 3, "Increase MAXCAL\n"},
        {{"stop", "0", "Normal end"}, 0, "Normal end\n"},
        {{"stop", "2", ""}, 2, ""},
        {{"throw"}, 4, "platform_probe: out of order\n"},
        {{"interrupt"}, 1, ""},
        {{"status", "2"}, 2, ""},
        {{}, 0, ""},
    };
    // A stop prints its message without the program name, and an empty message prints nothing, not
    // even a newline. An uncaught exception is prefixed with the name and gives status 4; an
    // interrupt gives status 1 silently.
    for (const auto& c : cases) {
        const Outcome o = run(c.args);
        EXPECT_EQ(o.status, c.status) << testing::PrintToString(c.args);
        EXPECT_EQ(o.err, c.err) << testing::PrintToString(c.args);
    }
}

TEST_F(Probe, UnhandledFileFailureIsStatusFourNamingFileAndOperation) {
    const Outcome o = run({"missing"});
    EXPECT_EQ(o.status, 4);
    EXPECT_NE(o.err.find("open"), std::string::npos) << o.err;
    EXPECT_NE(o.err.find("NOSUCH.INT"), std::string::npos) << o.err;
}

TEST_F(Probe, ConsoleLineEndedAtExitAndCommandTailGiven) {
    // The probe never ends its line B, so the last newline comes from the exit path.
    EXPECT_EQ(run({"console"}).out, "A\rB\n");
    // The name has no directory part, and the tail holds every argument after it, including the
    // word that selected the action.
    EXPECT_EQ(run({"tail", "RUN5", "TMP"}).out, "[platform_probe] [tail RUN5 TMP]\n");
}

}  // namespace
