/*
 * Checks ByteStream, which reads plain bytes by position with no marker or record frames. One test
 * writes a 12-byte file and mixes read_at, which sets the position, with read, which goes on from
 * where the last call stopped.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/files.h"
#include "platform/fixed_string.h"
#include "records_temp_dir.h"
#include "textinput/records.h"

namespace {

using platform::FileStatus;
using textinput::ByteStream;
using textinput::ReadStatus;
using textinput_test::TempDir;

TEST(RecordsByteStream, ReadsAtOneBasedPositionsAndContinues) {
    TempDir dir;
    // No marker, no records: 'LIB1', a 16-bit 7, a 32-bit real 2.5, 'XY'.
    dir.write_bytes("CALCLIB.DAT", {'L', 'I', 'B', '1', 0x07, 0x00, 0x00, 0x00, 0x20, 0x40, 'X', 'Y'});
    ByteStream s;
    s.open(dir.file("CALCLIB.DAT"), FileStatus::existing);

    int16_t n = 0;
    float x = 0;
    // Positions count from 1: n takes bytes 5-6 and x bytes 7-10, which leaves position 11.
    ASSERT_EQ(s.read_at(5, n, x), ReadStatus::ok);
    EXPECT_EQ(n, 7);
    EXPECT_EQ(x, 2.5f);
    EXPECT_EQ(s.position(), 11);
    platform::FixedString<2> tail;
    ASSERT_EQ(s.read(tail), ReadStatus::ok);
    EXPECT_EQ(tail, "XY");

    platform::FixedString<4> name;
    ASSERT_EQ(s.read_at(1, name), ReadStatus::ok);
    EXPECT_EQ(name, "LIB1");
    ASSERT_EQ(s.read(n), ReadStatus::ok);  // continues after byte 4
    EXPECT_EQ(n, 7);

    // Past the end, and a position before the first byte.
    int32_t k = 0;
    // Two bytes remain from 11 on, too few for a 32-bit value, and this counts as the end and not
    // as a failure. Position 13 is one past the last byte.
    EXPECT_EQ(s.read_at(11, k), ReadStatus::end);
    EXPECT_EQ(s.read_at(13, n), ReadStatus::end);
    EXPECT_EQ(s.read_at(0, n), ReadStatus::failure);
    ByteStream missing;
    EXPECT_FALSE(missing.try_open(dir.file("NONE.DAT"), FileStatus::existing));
}

}  // namespace
