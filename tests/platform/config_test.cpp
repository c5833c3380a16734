/*
 * Checks how read_config fills a caller's array of ConfigKey entries from a text file, and how
 * command_tail turns program arguments into one string. Each Config test writes a small file into
 * the scratch directory, reads it with keys made of a prefix and a width, then looks at value and
 * found. The array stays with the caller, so reading two files into the same array lays the second
 * over the first.
 */
#include "platform/config.h"

#include <string>

#include "platform/command_tail.h"
#include "platform/stop.h"
#include "tests/platform/scratch_dir.h"

namespace {

using platform::ConfigKey;
using platform::MissingConfig;

using Config = platform_test::InScratchDir;

TEST_F(Config, UpperCaseKeysFromColumnOneLaterLineWinsValuesCutToWidth) {
    const std::string long_value(50, 'd');
    write_bytes("MODELING.PRM",
                "MOD=C:\\MODELS\\\r\n"
                "mod=lower\\\r\n"
                " MOD=indented\\\r\n"
                "SDR=FIRST\\\r\n"
                "SDR=SECOND\\   \r\n"
                "TMP=" + long_value + "\r\n"
                "MAXCAL=O3 NO2\r\n"
                "CAL=\r\n"
                "! comment\r\n"
                "LOGX=not a key\n");
    // The equals sign is part of the prefix, so the LOGX= line does not count as LOG=. The number
    // is the width kept: the 50 d's of TMP= come back as 40.
    ConfigKey keys[] = {{"MOD=", 40}, {"SDR=", 40}, {"CAL=", 40}, {"LOG=", 40}, {"TMP=", 40}, {"MAXCAL=", 80}};
    ASSERT_TRUE(platform::read_config("MODELING.PRM", keys));
    EXPECT_EQ(keys[0].value, "C:\\MODELS\\");
    // The second SDR= line wins, and its trailing blanks are dropped.
    EXPECT_EQ(keys[1].value, "SECOND\\");
    // found tells a key with an empty value from a key that is absent.
    EXPECT_TRUE(keys[2].found);
    EXPECT_EQ(keys[2].value, "");
    EXPECT_FALSE(keys[3].found);
    EXPECT_EQ(keys[4].value, long_value.substr(0, 40));
    EXPECT_EQ(keys[5].value, "O3 NO2");
}

TEST_F(Config, SecondFileWinsOverFirst) {
    write_bytes("MODELING.PRM", "MOD=A\\\r\nCAL=KEEP\\\r\n");
    write_bytes("tmp.prm", "MOD=B\\\r\n");
    ConfigKey keys[] = {{"MOD=", 40}, {"CAL=", 40}};
    ASSERT_TRUE(platform::read_config("MODELING.PRM", keys));
    ASSERT_TRUE(platform::read_config("TMP.PRM", keys));  // found by the case rule
    EXPECT_EQ(keys[0].value, "B\\");
    // A key the second file does not mention keeps what the first file gave it.
    EXPECT_EQ(keys[1].value, "KEEP\\");
}

TEST_F(Config, MissingFileReportedOrCreatedEmpty) {
    ConfigKey keys[] = {{"MOD=", 40}};
    // Without create_empty a missing file gives false, and the read leaves no file behind.
    EXPECT_FALSE(platform::read_config("RUN.PRM", keys));
    EXPECT_FALSE(present("RUN.PRM"));
    EXPECT_TRUE(platform::read_config("MODELING.PRM", keys, MissingConfig::create_empty));
    EXPECT_TRUE(present("MODELING.PRM"));
    EXPECT_EQ(read_bytes("MODELING.PRM"), "");
    EXPECT_FALSE(keys[0].found);
    // An existing file is read, not emptied.
    write_bytes("MODELING.PRM", "MOD=X\\\r\n");
    EXPECT_TRUE(platform::read_config("MODELING.PRM", keys, MissingConfig::create_empty));
    EXPECT_EQ(keys[0].value, "X\\");
    EXPECT_EQ(read_bytes("MODELING.PRM"), "MOD=X\\\r\n");
}

TEST(CommandTail, WordsJoinedBySingleBlanks) {
    const char* full[] = {"/usr/bin/QURN1", "RUN5", "TMP", "MAX", "O3"};
    EXPECT_EQ(platform::command_tail(5, full), "RUN5 TMP MAX O3");
    const char* alone[] = {"QURN1"};
    EXPECT_EQ(platform::command_tail(1, alone), "");
    // One blank is added between words, while the two blanks inside a word stay as they are.
    const char* quoted[] = {"QEB", "MECH7", "SAVE  two"};
    EXPECT_EQ(platform::command_tail(3, quoted), "MECH7 SAVE  two");
}

}  // namespace
