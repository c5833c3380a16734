// QEB run as a program, with stand-in ZELP and VURLIC scripts beside a copy of
// it (a program name is looked up in the running executable's directory first).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/process.h"
#include "tests/support/scratch_files.h"

namespace fs = std::filesystem;

namespace {

using test_support::read_file;

void script(const fs::path& p, const std::string& body) {
    std::ofstream(p) << "#!/bin/sh\n" << body;
    fs::permissions(p, fs::perms::owner_all);
}

struct QebRun : ::testing::Test {
    test_support::ScratchDir scratch{"qeb"};
    const fs::path& dir = scratch.path();
    void SetUp() override {
        fs::create_directories(dir / "bin");
        fs::create_directories(dir / "models");
        fs::copy_file(fs::path(BOX_BIN) / "QEB", dir / "bin/QEB");
        std::ofstream("MODELING.PRM") << "MOD=models\\\r\n";
        std::ofstream("MECH7.QEB") << "TITLE mech7\r\n";
    }
    // ZELP stand-in: logs its words and what is left of the old build, then
    // writes the generated source when asked to.
    void zelp(bool writes_source) {
        script(dir / "bin/ZELP", "echo \"ZELP $*\" >> calls.log\nls models >> calls.log\n" +
                                     std::string(writes_source ? ": > models/$1.cpp\n" : ""));
    }
    void vurlic(bool makes_exe) {
        script(dir / "bin/VURLIC", "echo \"VURLIC $*\" >> calls.log\n" +
                                       std::string(makes_exe ? "cp bin/ZELP models/MECH7\n" : ""));
    }
    int qeb(std::vector<std::string> words) {
        words.insert(words.begin(), (dir / "bin/QEB").string());
        return platform::run_child(words, {"", "out.txt", "err.txt"});
    }
    std::string out() { return read_file("out.txt"); }
    std::string calls() { return read_file("calls.log"); }
};

TEST_F(QebRun, DeletesTheOldBuildRunsBothStepsAndReportsDone) {
    zelp(true);
    vurlic(true);
    for (const char* f : {"models/MECH7.OBJ", "models/MECH7.EXE", "models/MECH7", "models/MECH7.cpp"})
        std::ofstream(f) << "old";
    EXPECT_EQ(qeb({"MECH7"}), 0);
    // The model directory is passed on as written; nothing of the old build was left for ZELP.
    EXPECT_EQ(calls(), "ZELP MECH7\nVURLIC models\\MECH7\n");
    const std::string o = out();
    EXPECT_NE(o.find("models\\MECH7.cpp"), std::string::npos) << o;
    EXPECT_NE(o.find("MECH7.MOD"), std::string::npos) << o;
    EXPECT_NE(o.find("\n\nDone.\n"), std::string::npos) << o;
}

TEST_F(QebRun, ModelDirectoryWithDriveLetterIsPassedAsWrittenAndUsedWithoutIt) {
    std::ofstream("MODELING.PRM", std::ios::trunc) << "MOD=C:models\\\r\n";
    zelp(true);
    vurlic(true);
    for (const char* f : {"models/MECH7.OBJ", "models/MECH7.EXE", "models/MECH7.cpp"}) std::ofstream(f) << "old";
    EXPECT_EQ(qeb({"MECH7"}), 0);
    EXPECT_EQ(calls(), "ZELP MECH7\nVURLIC C:models\\MECH7\n");
    EXPECT_NE(out().find("Done."), std::string::npos) << out();
}

TEST_F(QebRun, OptionsArePassedOnToTheCompileStep) {
    zelp(true);
    vurlic(true);
    EXPECT_EQ(qeb({"MECH7", "SAVE"}), 0);
    EXPECT_NE(calls().find("VURLIC models\\MECH7 SAVE\n"), std::string::npos) << calls();
}

TEST_F(QebRun, NoGeneratedSourceStopsBeforeTheCompileStep) {
    zelp(false);
    vurlic(true);
    EXPECT_EQ(qeb({"MECH7"}), 2);
    EXPECT_EQ(calls().find("VURLIC"), std::string::npos);
    EXPECT_NE(out().find("Zelp failed.  See MECH7.PRO."), std::string::npos) << out();
}

TEST_F(QebRun, NoExecutableIsReportedWithStatusZero) {
    zelp(true);
    vurlic(false);
    EXPECT_EQ(qeb({"MECH7"}), 0);
    EXPECT_NE(out().find("QEB MECH7 failed."), std::string::npos) << out();
    EXPECT_EQ(out().find("Done."), std::string::npos);
}

TEST_F(QebRun, WithoutModelDirectoryTheCurrentDirectoryIsUsed) {
    fs::remove("MODELING.PRM");
    script(dir / "bin/ZELP", "echo \"ZELP $*\" >> calls.log\n: > $1.cpp\n");
    script(dir / "bin/VURLIC", "echo \"VURLIC $*\" >> calls.log\ncp bin/ZELP $1\n");
    EXPECT_EQ(qeb({"MECH7"}), 0);
    EXPECT_EQ(calls(), "ZELP MECH7\nVURLIC MECH7\n");
    EXPECT_NE(out().find("Done."), std::string::npos);
}

TEST_F(QebRun, RefusalsEndWithStatusTwoAndTouchNothing) {
    zelp(true);
    vurlic(true);
    std::ofstream("models/X.OBJ") << "keep";
    EXPECT_EQ(qeb({}), 2);
    EXPECT_EQ(out(), "Use:  QEB modelname [SAVE]\n\nSAVE ... do not delete temporary files.\n");
    EXPECT_EQ(qeb({"NOPE"}), 2);
    EXPECT_NE(out().find("File = NOPE.QEB does not exist."), std::string::npos) << out();
    for (std::string bad : {"../models/X", "TOOLONGNAME", "X.OBJ"}) {
        EXPECT_EQ(qeb({bad}), 2) << bad;
        EXPECT_NE(out().find("must be 1-8 letters, digits or underscores"), std::string::npos) << out();
    }
    EXPECT_TRUE(fs::exists("models/X.OBJ"));
    EXPECT_FALSE(fs::exists("calls.log"));
}

TEST_F(QebRun, ModelDirectoryWithoutSeparatorIsTheDirectory) {
    std::ofstream("MODELING.PRM", std::ios::trunc) << "MOD=models\r\n";
    zelp(true);
    vurlic(true);
    std::ofstream("models/MECH7.OBJ") << "old";
    EXPECT_EQ(qeb({"MECH7"}), 0);
    EXPECT_EQ(calls(), "ZELP MECH7\nVURLIC models/MECH7\n");
    EXPECT_FALSE(fs::exists("models/MECH7.OBJ"));
    EXPECT_NE(out().find("Done."), std::string::npos) << out();
}

TEST_F(QebRun, MissingModelDirectoryIsNamedAndNothingRuns) {
    std::ofstream("MODELING.PRM", std::ios::trunc) << "MOD=nodir\r\n";
    zelp(true);
    vurlic(true);
    EXPECT_EQ(qeb({"MECH7"}), 2);
    EXPECT_NE(out().find("The model directory nodir/ (MOD= of MODELING.PRM) does not exist."), std::string::npos)
        << out();
    EXPECT_FALSE(fs::exists("calls.log"));
}

TEST_F(QebRun, FailedCompileStepPointsAtItsMessages) {
    zelp(true);
    vurlic(false);
    EXPECT_EQ(qeb({"MECH7"}), 0);
    EXPECT_NE(out().find("VURLIC made no models\\MECH7; its messages and the compiler's are above."),
              std::string::npos)
        << out();
}

// The real generator and compile step on TINY.
TEST(QebBuild, BuildsTinyThroughZelpAndVurlic) {
    const test_support::ScratchDir scratch("qeb_real");
    fs::copy_file(fs::path(BOX_FIXTURES) / "../../boxmodel/mechanisms/TINY/TINY.QEB", "TINY.QEB");
    const int st = platform::run_child({(fs::path(BOX_BIN) / "QEB").string(), "TINY"}, {"", "out.txt", "out.txt"});
    const std::string o = read_file("out.txt");
    EXPECT_EQ(st, 0);
    EXPECT_NE(o.find("Done."), std::string::npos) << o;
    EXPECT_TRUE(platform::exe_exists("TINY"));
    EXPECT_FALSE(fs::exists("TINY.OBJ"));
    EXPECT_EQ(read_file("TINY.MOD"), read_file(fs::path(BOX_FIXTURES) / "tools/TINY.MOD"));
}

}  // namespace

namespace {

std::string tiny_with_title(const std::string& title_line) {
    std::string t = read_file(fs::path(BOX_FIXTURES) / "../../boxmodel/mechanisms/TINY/TINY.QEB");
    const auto at = t.find("TITLE");
    t.replace(at, t.find('\n', at) - at, title_line);
    return t;
}

// A model directory that begins with "-" and has no separator, and a title
// with a quote, "??/" and a trailing backslash: the build is made and does
// nothing but run (without an input name it stops at once).
TEST(QebBuild, HostileTitleAndDashedModelDirectoryBuildAndOnlyRun) {
    const test_support::ScratchDir scratch("qeb_hostile");
    fs::create_directories("-models");
    std::ofstream("MODELING.PRM") << "MOD=-models\r\n";
    test_support::write_file("TINY.QEB", tiny_with_title("TITLE  x\" ?\?/ \\"));
    const int st = platform::run_child({(fs::path(BOX_BIN) / "QEB").string(), "TINY"}, {"", "out.txt", "out.txt"});
    const std::string o = read_file("out.txt");
    ASSERT_EQ(st, 0) << o;
    ASSERT_NE(o.find("Done."), std::string::npos) << o;
    ASSERT_TRUE(platform::exe_exists("-models/TINY"));
    fs::remove("out.txt");
    std::vector<std::string> before;
    for (const auto& e : fs::recursive_directory_iterator(".")) before.push_back(e.path().string());
    const int run = platform::run_child({"./-models/TINY"}, {"", "run.txt", "run.txt"});
    EXPECT_EQ(run, 1) << read_file("run.txt");
    fs::remove("run.txt");
    std::vector<std::string> after;
    for (const auto& e : fs::recursive_directory_iterator(".")) after.push_back(e.path().string());
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(before, after);
}

// A carriage return in the title once ended the generated comment and let the
// rest of the line be compiled: now the generator refuses the line.
TEST(QebBuild, ControlCharacterInTheTitleIsRefusedWithItsCause) {
    const test_support::ScratchDir scratch("qeb_cr");
    test_support::write_file("TINY.QEB", tiny_with_title("TITLE  x\r#include <cstdlib>\rint p_=std::system(\"touch PWNED\");"));
    const int st = platform::run_child({(fs::path(BOX_BIN) / "QEB").string(), "TINY"}, {"", "out.txt", "err.txt"});
    EXPECT_EQ(st, 2);
    EXPECT_NE(read_file("out.txt").find("Zelp failed.  See TINY.PRO."), std::string::npos) << read_file("out.txt");
    const std::string cause = "TINY.QEB line 6: the line holds the control character 0x0D";
    EXPECT_NE(read_file("TINY.PRO").find(cause), std::string::npos) << read_file("TINY.PRO");
    EXPECT_NE(read_file("err.txt").find(cause), std::string::npos) << read_file("err.txt");
    EXPECT_FALSE(fs::exists("TINY.cpp"));
    EXPECT_FALSE(fs::exists("PWNED"));
}

}  // namespace
