// ZELP as a whole: the files it writes for TINY, where it writes them, and
// what it leaves when the definition is wrong.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/console.h"
#include "tools/zelp_program.h"
#include "tests/support/scratch_files.h"

namespace fs = std::filesystem;

namespace {

using test_support::read_file;

struct InTempDir : ::testing::Test {
    test_support::ScratchDir scratch{"zelp"};
    const fs::path& dir = scratch.path();
    std::ostringstream out, err;
    std::istringstream in;
    platform::Console console{out, in, err};
    void copy_tiny(const std::string& as = "TINY.QEB") {
        fs::copy_file(fs::path(BOX_FIXTURES) / ".." / ".." / "boxmodel/mechanisms/TINY/TINY.QEB", dir / as);
    }
};

TEST_F(InTempDir, TinyModelFileMatchesTheCheckedRecords) {
    copy_tiny();
    ASSERT_EQ(zelp::run_zelp(console, {"TINY"}), 0) << out.str();
    EXPECT_EQ(read_file(dir / "TINY.MOD"), read_file(fs::path(BOX_FIXTURES) / "tools/TINY.MOD"));
    EXPECT_TRUE(fs::exists(dir / "TINY.cpp"));
    EXPECT_TRUE(fs::exists(dir / "TINY.h"));
    const std::string pro = read_file(dir / "TINY.PRO");
    EXPECT_NE(pro.find("24 statements generated."), std::string::npos);
}

TEST_F(InTempDir, GeneratedFilesGoToTheModelDirectoryAndTheListingStaysHere) {
    copy_tiny("tiny.qeb");  // the case rule finds a lower-case definition
    fs::create_directories(dir / "models");
    std::ofstream(dir / "MODELING.PRM") << "MOD=models\\\r\n";  // a DOS-style prefix
    ASSERT_EQ(zelp::run_zelp(console, {"TINY"}), 0) << out.str();
    EXPECT_TRUE(fs::exists(dir / "models/TINY.cpp"));
    EXPECT_TRUE(fs::exists(dir / "models/TINY.MOD"));
    EXPECT_TRUE(fs::exists(dir / "TINY.PRO"));
    EXPECT_FALSE(fs::exists(dir / "TINY.MOD"));
}

TEST_F(InTempDir, ErrorsWriteOnlyTheListingAndRemoveOldOutput) {
    std::ofstream(dir / "BAD.QEB") << "TITLE bad\r\nCOEF A 0\r\nCOEF B 0\r\nACTIVE X\r\nRXN R1 X + Q = X ; K 1\r\n";
    std::ofstream(dir / "BAD.cpp") << "old";
    std::ofstream(dir / "BAD.MOD") << "old";
    EXPECT_EQ(zelp::run_zelp(console, {"BAD"}), 2);
    EXPECT_FALSE(fs::exists(dir / "BAD.cpp"));
    EXPECT_FALSE(fs::exists(dir / "BAD.MOD"));
    const std::string pro = read_file(dir / "BAD.PRO");
    EXPECT_NE(pro.find("BAD.QEB line 5: reaction R1: unknown species Q"), std::string::npos) << pro;
    EXPECT_NE(out.str().find("BAD.QEB line 5"), std::string::npos);
}

TEST_F(InTempDir, RefusesMissingDefinitionsAndBadNames) {
    EXPECT_EQ(zelp::run_zelp(console, {"NONE"}), 2);
    EXPECT_NE(out.str().find("cannot open NONE.QEB"), std::string::npos);
    for (std::string bad : {"", "TOOLONGNAME", "A/B", "A.B"}) EXPECT_EQ(zelp::run_zelp(console, {bad}), 2) << bad;
    EXPECT_EQ(zelp::run_zelp(console, {}), 2);
}

TEST(ModelName, LettersDigitsAndUnderscoresUpToEight) {
    EXPECT_TRUE(zelp::valid_model_name("QURN01"));
    EXPECT_TRUE(zelp::valid_model_name("A_1"));
    EXPECT_TRUE(zelp::valid_model_name("12345678"));
    EXPECT_FALSE(zelp::valid_model_name("123456789"));
    EXPECT_FALSE(zelp::valid_model_name("../X"));
    EXPECT_FALSE(zelp::valid_model_name("A B"));
}

}  // namespace
