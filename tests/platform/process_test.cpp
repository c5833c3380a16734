/*
 * Checks how programs are found and run as child processes. The tests build small shell scripts in
 * the scratch directory, look them up with find_program or exe_exists, or start them with
 * run_child and then read the files they leave behind. Those files show which copy ran and what
 * words it received, while the return value carries the exit status, the signal or
 * child_not_started.
 */
#include "platform/process.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "platform/console.h"
#include "tests/platform/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

class Process : public platform_test::InScratchDir {
protected:
    // A small script that records which copy ran and the words it got.
    std::string script(const fs::path& dir, const std::string& name, const std::string& tag, int status = 0) {
        fs::create_directories(dir);
        const std::string path = (dir / name).string();
        // The marker ran.<tag> goes into the parent of the script's own directory, so a script in
        // dir_/bin leaves it in dir_. Each argument is written in brackets to dir_/args, which
        // shows where one word ends and the next begins.
        write_bytes(path, "#!/bin/sh\necho " + tag + " > \"$(dirname \"$0\")/../ran." + tag +
                              "\"\nfor a in \"$@\"; do printf '[%s]' \"$a\"; done > \"" + (dir_ / "args").string() +
                              "\"\nexit " + std::to_string(status) + "\n");
        ::chmod(path.c_str(), 0755);
        return path;
    }
};

TEST_F(Process, LookupTakesExecutableDirectoryThenPathNeverCurrentDirectory) {
    const fs::path exe = dir_ / "exe", p1 = dir_ / "p1", p2 = dir_ / "p2";
    const std::string path_list = p1.string() + ":" + p2.string();
    fs::create_directories(exe);
    // The copies are added from the last place searched to the first, so each new one must take
    // over from the one before. At this point exe is empty and p1 does not exist, and the search
    // has to pass both.
    script(p2, "ZELP", "p2");
    EXPECT_EQ(platform::find_program("ZELP", exe.string(), path_list), (p2 / "ZELP").string());
    script(p1, "ZELP", "p1");
    EXPECT_EQ(platform::find_program("ZELP", exe.string(), path_list), (p1 / "ZELP").string());
    script(exe, "ZELP", "exe");
    EXPECT_EQ(platform::find_program("ZELP", exe.string(), path_list), (exe / "ZELP").string());

    // dir_ is the current directory, so this program could be found only by looking there.
    script(dir_, "VURLIC", "cwd");
    EXPECT_EQ(platform::find_program("VURLIC", exe.string(), path_list), "");
    EXPECT_EQ(platform::find_program("VURLIC", exe.string(), ":.:p1"), "");  // empty and relative entries
    EXPECT_EQ(platform::find_program("./VURLIC", exe.string(), path_list), "./VURLIC");  // a path is used as given
}

TEST_F(Process, LookupAppliesExeSuffixAndCaseRule) {
    const fs::path bin = dir_ / "bin";
    script(bin, "vurlic.exe", "lower");
    EXPECT_EQ(platform::find_program("VURLIC", "", bin.string()), (bin / "vurlic.exe").string());
    // The name matches, but a file without execute permission is not taken as a program.
    write_bytes((bin / "DATA").string(), "not a program");
    EXPECT_EQ(platform::find_program("DATA", "", bin.string()), "");
}

TEST_F(Process, ExeExistsWantsExecutableRegularFile) {
    script(dir_ / "m", "MECH7.EXE", "x");
    script(dir_ / "m", "plain", "x");
    write_bytes("m/NOTEXEC", "x");
    // Directories normally carry execute permission too, so testing that bit alone would accept
    // this one.
    fs::create_directories("m/ADIR.EXE");
    EXPECT_TRUE(platform::exe_exists("m\\MECH7"));
    EXPECT_TRUE(platform::exe_exists("M\\mech7.exe"));
    // The .EXE suffix is optional: a file named without it is found as well.
    EXPECT_TRUE(platform::exe_exists("C:m\\PLAIN"));
    EXPECT_FALSE(platform::exe_exists("m\\NOTEXEC"));
    EXPECT_FALSE(platform::exe_exists("m\\ADIR"));
    EXPECT_FALSE(platform::exe_exists("m\\NONE"));
}

TEST_F(Process, RunsProgramFromPathWithWordsUntouchedAndReturnsStatus) {
    script(dir_ / "bin", "ZELP", "zelp", 3);
    const char* old = std::getenv("PATH");
    const std::string saved = old ? old : "";
    ::setenv("PATH", ((dir_ / "bin").string() + ":" + saved).c_str(), 1);
    // The words reach the program without a shell in between, so blanks, semicolons, $HOME and *
    // arrive unchanged, one argument for each word.
    const int st = platform::run_child({"ZELP", "MECH7", "a b", "x;rm -rf $HOME", "*"});
    ::setenv("PATH", saved.c_str(), 1);
    EXPECT_EQ(st, 3);
    EXPECT_TRUE(present("ran.zelp"));
    EXPECT_EQ(read_bytes("args"), "[MECH7][a b][x;rm -rf $HOME][*]");
}

TEST_F(Process, MissingProgramIsNotStartedAndReported) {
    EXPECT_EQ(platform::run_child({"NO_SUCH_PROGRAM_XYZ"}), platform::child_not_started);
    // An empty word list names no program and gives the same result as one that cannot be found.
    EXPECT_EQ(platform::run_child({}), platform::child_not_started);
    std::ostringstream out, err;
    std::istringstream in;
    platform::Console con(out, in, err);
    con.put_record(" Running");
    EXPECT_EQ(platform::run_child(con, {"NO_SUCH_PROGRAM_XYZ", "A"}), platform::child_not_started);
    EXPECT_EQ(out.str(), "Running\n");  // the open line was ended before the child
    EXPECT_NE(err.str().find("NO_SUCH_PROGRAM_XYZ"), std::string::npos);
}

TEST_F(Process, ChildStreamsAndSignalStatus) {
    const fs::path bin = dir_ / "bin";
    fs::create_directories(bin);
    // The script reads one line, answers on both output streams and then kills itself, so it ends
    // by a signal and not with an exit status.
    write_bytes((bin / "ECHOER").string(), "#!/bin/sh\nread x\necho \"got $x\"\necho oops >&2\nkill -9 $$\n");
    ::chmod((bin / "ECHOER").c_str(), 0755);
    write_bytes("in.txt", "hello\n");
    // The three names redirect standard input, output and error, in that order.
    const int st = platform::run_child({(bin / "ECHOER").string()}, {"in.txt", "out.txt", "err.txt"});
    // A death by signal is reported as 128 plus the signal number, the shell convention, here 137.
    EXPECT_EQ(st, 128 + 9);
    EXPECT_EQ(read_bytes("out.txt"), "got hello\n");
    EXPECT_EQ(read_bytes("err.txt"), "oops\n");
}

TEST(ProgramDirectory, IsWhereThisTestRuns) {
    const std::string d = platform::program_directory();
    ASSERT_FALSE(d.empty());
    // On Linux /proc/self/exe links to the running program, so its file name must exist in the
    // reported directory.
    EXPECT_TRUE(fs::exists(fs::path(d) / fs::read_symlink("/proc/self/exe").filename()));
}

}  // namespace
