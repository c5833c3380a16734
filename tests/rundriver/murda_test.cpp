// MURDA through the shell functions of murda.sh (the only way a program can
// change its shell's directory here), NOWDIR.BAT, and the companion function
// that reads NOWDIR.BAT as data.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/process.h"
#include "tests/support/scratch_files.h"

namespace {

namespace fs = std::filesystem;
using test_support::read_file;
using test_support::write_file;

struct MurdaRun : ::testing::Test {
    test_support::ScratchDir scratch{"murda"};
    void SetUp() override {
        fs::copy_file(fs::path(BOX_BIN) / "murda.sh", "murda.sh");
        fs::create_directories("sub/deeper");
        fs::create_directories("tmp");
    }
    // A POSIX shell in the scratch directory with MURDA on PATH; its status.
    static int sh(const std::string& script) {
        const std::string path = "PATH='" BOX_BIN "':\"$PATH\"; TMPDIR=\"$PWD/tmp\"; export TMPDIR; ";
        return platform::run_child({"/bin/sh", "-c", path + script}, {"/dev/null", "out.txt", "err.txt"});
    }
    static std::string out() { return read_file("out.txt"); }
    static std::string err() { return read_file("err.txt"); }
    static std::string here() { return fs::canonical(".").string(); }
};

TEST_F(MurdaRun, FunctionChangesTheShellsDirectory) {
    fs::create_directories("$(touch x) `touch y`");
    const struct {
        std::string words;
        std::string to;
    } cases[] = {
        {"sub", "sub"},
        {"D:sub", "sub"},             // no drives here: the letter is dropped
        {"'sub\\deeper'", "sub/deeper"},
        {"SUB/Deeper", "sub/deeper"},  // the case rule, as for files
        {"'$(touch x) `touch y`'", "$(touch x) `touch y`"},
        {"\"$PWD/sub\"", "sub"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sh(". ./murda.sh; MURDA " + c.words + "; echo $?; pwd"), 0) << c.words;
        EXPECT_EQ(out(), "0\n" + (fs::canonical(".") / c.to).string() + "\n") << c.words << err();
    }
    EXPECT_FALSE(fs::exists("x"));
    EXPECT_FALSE(fs::exists("y"));
    EXPECT_TRUE(fs::is_empty("tmp"));  // the function's hand-back file is gone
}

TEST_F(MurdaRun, PathThatIsNoDirectoryLeavesTheShellWhereItWas) {
    write_file("plain.txt", "x");
    for (const std::string bad : {"nowhere", "plain.txt"}) {
        sh(". ./murda.sh; MURDA " + bad + "; echo $?; pwd");
        EXPECT_EQ(out(), "Invalid directory - " + bad + "\n2\n" + here() + "\n") << bad;
    }
    EXPECT_TRUE(fs::is_empty("tmp"));
}

TEST_F(MurdaRun, WithoutTheFunctionMurdaSaysItCannotChangeTheDirectory) {
    EXPECT_EQ(sh("MURDA sub; echo $?; pwd"), 0);
    EXPECT_EQ(out(),
              "MURDA cannot change the directory of the shell that started it.\n"
              "Load the MURDA function first:  . murda.sh   then   MURDA sub\n"
              "2\n" +
                  here() + "\n");
}

TEST_F(MurdaRun, NoPathWritesTheWholeCurrentDirectoryIntoNowdirBat) {
    const fs::path deep = fs::path("sub") / std::string(60, 'd') / std::string(60, 'e');
    fs::create_directories(deep);
    fs::current_path(deep);
    const std::string cwd = fs::current_path().string();
    ASSERT_GT(cwd.size(), 120u);
    fs::create_directories("tmp");
    EXPECT_EQ(sh(". ../../../murda.sh; MURDA; echo $?; pwd"), 0);
    EXPECT_EQ(out(), "File=NOWDIR.BAT created\n0\n" + cwd + "\n");
    EXPECT_EQ(read_file("NOWDIR.BAT"), "SET NOWDIR=" + cwd + "\r\n");
    EXPECT_FALSE(fs::exists("MURDA.TMP"));

    // A drive alone is the same request, and the program alone can do it.
    fs::remove("NOWDIR.BAT");
    EXPECT_EQ(sh("MURDA C:"), 0);
    EXPECT_EQ(read_file("NOWDIR.BAT"), "SET NOWDIR=" + cwd + "\r\n");
}

TEST_F(MurdaRun, CompanionReadsNowdirBatAsDataAndExportsIt) {
    sh(". ./murda.sh; cd sub; MURDA; cd ..; cp sub/NOWDIR.BAT .; NOWDIR; sh -c 'printf \"%s\" \"$NOWDIR\"'");
    EXPECT_EQ(out(), "File=NOWDIR.BAT created\n" + (fs::canonical(".") / "sub").string());

    const std::string value = "$(touch x); `touch y` & touch z";
    write_file("NOWDIR.BAT", "SET NOWDIR=" + value + "\r\n");
    EXPECT_EQ(sh(". ./murda.sh; NOWDIR; echo $?; sh -c 'printf \"%s\" \"$NOWDIR\"'"), 0);
    EXPECT_EQ(out(), "0\n" + value);
    for (const char* f : {"x", "y", "z"}) EXPECT_FALSE(fs::exists(f)) << f;

    // A file that does not set NOWDIR is not taken; NOWDIR keeps its value.
    write_file("NOWDIR.BAT", "touch x\r\n");
    sh(". ./murda.sh; NOWDIR=before; NOWDIR; echo $?; printf '%s' \"$NOWDIR\"");
    EXPECT_EQ(out(), "1\nbefore");
    EXPECT_EQ(err(), "NOWDIR: NOWDIR.BAT does not set NOWDIR\n");
    EXPECT_FALSE(fs::exists("x"));
}

}  // namespace
