/*
 * Checks the steps that turn a DOS-style name into one the local file system can open. local_name
 * only rewrites text, prefixed_name joins a directory and a file name, and existing_name also
 * looks at the disk to find a spelling that differs in case.
 */
#include "platform/names.h"

#include <filesystem>

#include "tests/platform/scratch_dir.h"

namespace {

using platform::existing_name;
using platform::local_name;

TEST(LocalName, BackslashDriveLetterAndPadding) {
    struct Case {
        const char* given;
        const char* expected;
    } cases[] = {
        {"C:\\CALCS\\CALC.PRM", "/CALCS/CALC.PRM"},
        {"c:RUN5.INT", "RUN5.INT"},
        {"CHAR\\TC-01.CHR", "CHAR/TC-01.CHR"},
        {"RUN5.INT        ", "RUN5.INT"},
        {".\\ABSQY.TMP", "./ABSQY.TMP"},
        {"AB:C", "AB:C"},  // not a drive letter
        {"1:X", "1:X"},
        {"/abs/Name.Dat", "/abs/Name.Dat"},
        {"", ""},
    };
    // No file is needed here, as the result depends on the text alone: "C:\\CALCS\\CALC.PRM" loses
    // its drive letter and colon, and its backslashes become slashes.
    for (const auto& c : cases) EXPECT_EQ(local_name(c.given), c.expected) << c.given;
}

TEST(PrefixedName, JoinsDirectoryPrefixWithoutItsPadding) {
    // Only the padding goes; the drive letter and backslashes are kept in the joined name.
    EXPECT_EQ(platform::prefixed_name("C:\\MODELS\\    ", "MECH7.EXE"), "C:\\MODELS\\MECH7.EXE");
    EXPECT_EQ(platform::prefixed_name("", "CALC.PRM"), "CALC.PRM");
}

using ExistingName = platform_test::InScratchDir;

TEST_F(ExistingName, FallsBackToCaseVariantOnlyWhenExactNameIsMissing) {
    write_bytes("run5.int", "x");
    EXPECT_EQ(existing_name("RUN5.INT"), "run5.int");
    EXPECT_EQ(existing_name("C:RUN5.INT  "), "run5.int");
    write_bytes("RUN5.INT", "y");
    EXPECT_EQ(existing_name("RUN5.INT"), "RUN5.INT");
    // Upper-case letters sort before lower-case ones in ASCII, so RUN5.INT comes ahead of
    // run5.int.
    EXPECT_EQ(existing_name("Run5.Int"), "RUN5.INT");  // several variants: the first in sorted order
}

TEST_F(ExistingName, MatchesDirectoryLevelsAndKeepsNameWhenNothingMatches) {
    std::filesystem::create_directories("char/sub");
    write_bytes("char/sub/tc-01.chr", "x");
    EXPECT_EQ(existing_name("CHAR\\SUB\\TC-01.CHR"), "char/sub/tc-01.chr");
    EXPECT_EQ(existing_name((dir_ / "CHAR/SUB/TC-01.CHR").string()), (dir_ / "char/sub/tc-01.chr").string());
    // The directories have lower-case matches but the file has none, so the whole name keeps its
    // given case instead of being changed in part.
    EXPECT_EQ(existing_name("CHAR\\SUB\\TC-02.CHR"), "CHAR/SUB/TC-02.CHR");
    EXPECT_EQ(existing_name("NOPE\\TC-01.CHR"), "NOPE/TC-01.CHR");
}

}  // namespace
