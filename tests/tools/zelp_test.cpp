// ZELP as a whole: the files it writes for TINY, where it writes them, and
// what it leaves when the definition is wrong.
#include <gtest/gtest.h>

#include <algorithm>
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
    static std::string tiny() {
        return read_file(fs::path(BOX_FIXTURES) / ".." / ".." / "boxmodel/mechanisms/TINY/TINY.QEB");
    }
    void copy_tiny(const std::string& as = "TINY.QEB") {
        fs::copy_file(fs::path(BOX_FIXTURES) / ".." / ".." / "boxmodel/mechanisms/TINY/TINY.QEB", dir / as);
    }
    // TINY with another TITLE line.
    void tiny_titled(const std::string& title_line) {
        std::string t = tiny();
        const auto at = t.find("TITLE");
        t.replace(at, t.find('\n', at) - at, title_line);
        test_support::write_file(dir / "TINY.QEB", t);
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
    EXPECT_NE(err.str().find("BAD.QEB line 5"), std::string::npos);
}

TEST_F(InTempDir, RefusesMissingDefinitionsAndBadNames) {
    EXPECT_EQ(zelp::run_zelp(console, {"NONE"}), 2);
    EXPECT_NE(err.str().find("cannot open NONE.QEB"), std::string::npos);
    for (std::string bad : {"", "TOOLONGNAME", "A/B", "A.B"}) EXPECT_EQ(zelp::run_zelp(console, {bad}), 2) << bad;
    EXPECT_EQ(zelp::run_zelp(console, {}), 2);
}

TEST_F(InTempDir, TitleReachesTheSourceOnlyAsAnEscapedLiteral) {
    // A trailing backslash once spliced the next generated line into a comment;
    // quotes and "??/" could end or bend a literal.
    tiny_titled("TITLE  x\" ?\?/ y \\");
    ASSERT_EQ(zelp::run_zelp(console, {"TINY"}), 0) << err.str();
    const auto lines = test_support::text_lines(read_file(dir / "TINY.cpp"));
    EXPECT_NE(std::find(lines.begin(), lines.end(), "const char TITLE[] = \"x\\042 \\077\\077/ y \\134\";"),
              lines.end());
    for (const auto& line : lines) EXPECT_TRUE(line.empty() || line.back() != '\\') << line;
    EXPECT_NE(read_file(dir / "TINY.h").find("extern const char TITLE[];"), std::string::npos);
    EXPECT_NE(read_file(dir / "TINY.MOD").find("x\" ?\?/ y \\"), std::string::npos);
}

TEST_F(InTempDir, ControlCharactersInTheDefinitionGenerateNothing) {
    for (const std::string& title : {std::string("TITLE  x\r#include <cstdlib>\rint p_=std::system(\"touch PWNED\");"),
                                    std::string("TITLE  a\0b", 11)}) {
        tiny_titled(title);
        std::ofstream(dir / "TINY.cpp") << "old";
        EXPECT_EQ(zelp::run_zelp(console, {"TINY"}), 2);
        EXPECT_FALSE(fs::exists(dir / "TINY.cpp"));
        EXPECT_FALSE(fs::exists(dir / "TINY.MOD"));
        EXPECT_NE(read_file(dir / "TINY.PRO").find("TINY.QEB line 6: the line holds the control character 0x"),
                  std::string::npos)
            << read_file(dir / "TINY.PRO");
    }
    EXPECT_NE(err.str().find("TINY.QEB line 6: the line holds the control character 0x0D"), std::string::npos);
    EXPECT_NE(err.str().find("TINY.QEB line 6: the line holds the control character 0x00"), std::string::npos);
}

TEST_F(InTempDir, ModelDirectoryWithoutSeparatorHoldsTheFilesAndTheSourceFindsItsHeader) {
    copy_tiny();
    fs::create_directories(dir / "models");
    std::ofstream(dir / "MODELING.PRM") << "MOD=models\r\n";
    ASSERT_EQ(zelp::run_zelp(console, {"TINY"}), 0) << err.str();
    EXPECT_TRUE(fs::exists(dir / "models/TINY.cpp"));
    EXPECT_TRUE(fs::exists(dir / "models/TINY.h"));
    EXPECT_TRUE(fs::exists(dir / "models/TINY.MOD"));
    EXPECT_FALSE(fs::exists(dir / "modelsTINY.cpp"));
    EXPECT_NE(read_file(dir / "models/TINY.cpp").find("#include \"TINY.h\""), std::string::npos);
}

TEST_F(InTempDir, MissingModelDirectoryIsReportedInTheListingAndOnStandardError) {
    copy_tiny();
    std::ofstream(dir / "MODELING.PRM") << "MOD=nodir/\r\n";
    EXPECT_EQ(zelp::run_zelp(console, {"TINY"}), 2);
    const std::string cause = "MODELING.PRM: the model directory nodir/ (MOD=) does not exist";
    EXPECT_NE(read_file(dir / "TINY.PRO").find(cause), std::string::npos) << read_file(dir / "TINY.PRO");
    EXPECT_EQ(read_file(dir / "TINY.PRO").find("statements generated"), std::string::npos);
    EXPECT_NE(err.str().find(cause), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("see TINY.PRO"), std::string::npos) << err.str();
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
