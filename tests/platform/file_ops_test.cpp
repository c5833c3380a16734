/*
 * Checks file_exists, remove_file and the two rename calls against real files in the scratch
 * directory. All of them look names up by the case rule, so an upper-case name reaches a
 * lower-case file. try_rename_file reports failure as false, while rename_file throws ProgramStop
 * with status 4.
 */
#include <fcntl.h>
#include <unistd.h>

#include "platform/files.h"
#include "platform/stop.h"
#include "tests/platform/scratch_dir.h"

namespace {

using FileOps = platform_test::InScratchDir;

TEST_F(FileOps, ExistsAndRemoveUseCaseRule) {
    EXPECT_FALSE(platform::file_exists("STATUS.TMP"));
    write_bytes("status.tmp", "INT OK\r\n");
    EXPECT_TRUE(platform::file_exists("STATUS.TMP"));
    EXPECT_TRUE(platform::file_exists("C:.\\STATUS.TMP"));
    ::mkdir("ADIR", 0755);
    // A directory does not count as a file.
    EXPECT_FALSE(platform::file_exists("ADIR"));
    EXPECT_TRUE(platform::remove_file("STATUS.TMP"));
    EXPECT_FALSE(present("status.tmp"));
    EXPECT_FALSE(platform::remove_file("STATUS.TMP"));
}

TEST_F(FileOps, RenameReplacesTargetAtomically) {
    write_bytes("CALC0001", "old");
    write_bytes("REWRITE.TMP", "new");
    // A reader holding the old file keeps its contents: the name moved, nothing was rewritten in place.
    const int old_fd = ::open("CALC0001", O_RDONLY);
    ASSERT_GE(old_fd, 0);
    platform::rename_file("REWRITE.TMP", "CALC0001");
    EXPECT_FALSE(present("REWRITE.TMP"));
    EXPECT_EQ(read_bytes("CALC0001"), "new");
    char buf[8] = {};
    // The three bytes are the whole old file, and the zeroed buffer supplies the terminator that
    // the string comparison needs.
    EXPECT_EQ(::read(old_fd, buf, sizeof buf), 3);
    EXPECT_STREQ(buf, "old");
    ::close(old_fd);
}

TEST_F(FileOps, RenameFindsCaseVariantsAndFailsWithStatusFour) {
    write_bytes("vco.tmp", "v");
    write_bytes("varyco.tmp", "w");
    EXPECT_TRUE(platform::try_rename_file("VCO.TMP", "VARYCO.TMP"));
    // The target was matched to the existing lower-case file, so the moved contents appear under
    // that spelling and no upper-case twin is made.
    EXPECT_EQ(read_bytes("varyco.tmp"), "v");
    EXPECT_FALSE(present("VARYCO.TMP"));
    EXPECT_FALSE(platform::try_rename_file("NONE.TMP", "X.TMP"));
    try {
        platform::rename_file("NONE.TMP", "X.TMP");
        FAIL() << "no failure";
    } catch (const platform::ProgramStop& s) {
        EXPECT_EQ(s.status, 4);
        EXPECT_NE(s.message.find("rename"), std::string::npos);
        EXPECT_NE(s.message.find("NONE.TMP"), std::string::npos);
    }
}

}  // namespace
