/*
 * Exercises ByteFile against real files in a scratch directory. Reads and writes share one
 * position, so the tests mix them, move about with seek and rewind, and then compare what the
 * object reports with the bytes on disk. The file is closed before its contents are checked from
 * outside.
 */
#include <string>

#include "platform/files.h"
#include "platform/stop.h"
#include "tests/platform/scratch_dir.h"

namespace {

using platform::ByteFile;
using platform::FileAccess;
using platform::FileStatus;

using ByteFileTest = platform_test::InScratchDir;

TEST_F(ByteFileTest, WritesAndReadsBackBytesAtPositions) {
    ByteFile f;
    f.open("CALC0001", FileStatus::new_file);
    f.put(0xFC);
    const unsigned char rec[] = {0xFC, 0xFE, 0x00, 0xFE};
    f.write(rec, sizeof rec);
    EXPECT_EQ(f.tell(), 5);
    EXPECT_EQ(f.size(), 5);
    f.rewind();
    EXPECT_EQ(f.get(), 0xFC);
    EXPECT_EQ(f.tell(), 1);
    unsigned char back[4] = {};
    EXPECT_EQ(f.read(back, 4), 4u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(back), 4), std::string(reinterpret_cast<const char*>(rec), 4));
    // End of file gives -1, which no byte value from 0 to 255 can equal.
    EXPECT_EQ(f.get(), -1);
    EXPECT_EQ(f.read(back, 4), 0u);
    f.seek(2);
    EXPECT_EQ(f.get(), 0xFE);
    // After seek(2) and one get the position is 3, so this replaces the 0x00 and leaves the 0xFE
    // behind it to be read next.
    f.put('x');  // continues where the read stopped
    EXPECT_EQ(f.tell(), 4);
    EXPECT_EQ(f.get(), 0xFE);
    f.close();
    EXPECT_EQ(read_bytes("CALC0001"), std::string("\xFC\xFC\xFEx\xFE"));
}

TEST_F(ByteFileTest, RewrittenFileIsCutAtTruncate) {
    write_bytes("DATA.BIN", std::string(100, 'o'));
    ByteFile f;
    // The lower-case name has to find DATA.BIN.
    f.open("data.bin", FileStatus::existing);
    f.write("abc", 3);
    EXPECT_EQ(f.size(), 100);  // nothing is cut before truncate()
    f.truncate();
    EXPECT_EQ(f.size(), 3);
    f.close();
    EXPECT_EQ(read_bytes("DATA.BIN"), "abc");
}

TEST_F(ByteFileTest, LargeTransfersCrossTheBuffer) {
    std::string big(50000, '\0');
    // The pattern repeats every 251 bytes, out of step with power-of-two block sizes, so a
    // misplaced or repeated block shows up in the comparison.
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7 % 251);
    ByteFile f;
    f.open("BIG.BIN", FileStatus::unknown);
    for (std::size_t i = 0; i < 1000; ++i) f.put(static_cast<std::uint8_t>(big[i]));
    f.write(big.data() + 1000, big.size() - 1000);
    f.seek(1);
    std::string back(big.size() - 1, '\0');
    // Asks for ten bytes more than remain and expects the count actually read.
    EXPECT_EQ(f.read(back.data(), back.size() + 10), back.size());
    EXPECT_EQ(back, big.substr(1));
    f.seek(49999);
    EXPECT_EQ(f.get(), static_cast<unsigned char>(big[49999]));
    f.close();
    EXPECT_EQ(read_bytes("BIG.BIN"), big);
}

TEST_F(ByteFileTest, AppendAndReadOnly) {
    write_bytes("A.BIN", "12");
    ByteFile f;
    f.open("A.BIN", FileStatus::existing, FileAccess::append);
    EXPECT_EQ(f.tell(), 2);
    f.write("34", 2);
    f.close();
    EXPECT_EQ(read_bytes("A.BIN"), "1234");

    f.open("A.BIN", FileStatus::existing, FileAccess::read_only);
    EXPECT_EQ(f.get(), '1');
    EXPECT_THROW(f.write("x", 1), platform::ProgramStop);
    EXPECT_THROW(f.truncate(), platform::ProgramStop);
    f.close();
    EXPECT_EQ(read_bytes("A.BIN"), "1234");
    // A missing file is reported by the return value here, not by an exception.
    EXPECT_FALSE(f.try_open("NONE.BIN", FileStatus::existing));
}

TEST_F(ByteFileTest, ScratchIsDeletedOnClose) {
    ByteFile f;
    f.open("INTOPT.TMP", FileStatus::scratch);
    f.write("abc", 3);
    f.rewind();
    EXPECT_EQ(f.get(), 'a');
    f.close();
    EXPECT_FALSE(present("INTOPT.TMP"));
}

}  // namespace
