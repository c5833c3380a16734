/*
 * Feeds hand-coded bytes to RecordFile and checks how it reads, refuses and replaces framed
 * records. framed_file builds one valid image of three records, the starting point for reading,
 * short-record and rewriting checks, while the damage test brings its own short byte lists. A
 * frame is a length header, the data and a trailer that codes the length plus one, so the two ends
 * can be checked against each other. Reads move through the file in order, so the expected values
 * depend on the calls before them.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/files.h"
#include "platform/fixed_string.h"
#include "platform/stop.h"
#include "records_temp_dir.h"
#include "textinput/records.h"

namespace {

using platform::FileAccess;
using platform::FileStatus;
using textinput::ReadStatus;
using textinput::RecordFile;
using textinput::RecordForm;
using textinput_test::TempDir;
using Bytes = std::vector<std::uint8_t>;

void append(Bytes& to, const Bytes& more) {
    to.insert(to.end(), more.begin(), more.end());
}

// A file of three framed records, each header and trailer coded by hand:
//  1. 16-bit 254 and 32-bit -2 (6 bytes): header 6*4 = 0x18, trailer (6+1)*4 = 0x1C;
//  2. 100 bytes 0xFC/0xFE (not escaped): header 100*4+1 = 0x191 as 91 01,
//     trailer (100+2)*4+1 = 0x199 reversed as 01 99;
//  3. 63 bytes: a one-byte header 63*4 = 0xFC, but 63+1 = 64 needs a two-byte
//     trailer, 64*4+1 = 0x101 reversed as 01 01.
Bytes framed_file() {
    Bytes b{0xFD};
    // 254 is stored low byte first as FE 00, and -2 as FE FF FF FF, so the data holds byte values
    // that also serve as marks in an escaped file.
    append(b, {0x18, 0xFE, 0x00, 0xFE, 0xFF, 0xFF, 0xFF, 0x1C});
    append(b, {0x91, 0x01});
    for (int i = 0; i < 100; ++i) b.push_back(i % 2 ? 0xFE : 0xFC);
    append(b, {0x01, 0x99});
    b.push_back(0xFC);
    for (int i = 0; i < 63; ++i) b.push_back(static_cast<std::uint8_t>('A' + i % 26));
    append(b, {0x01, 0x01});
    return b;
}

TEST(RecordsFramed, HeadersOfOneAndTwoBytesAreRead) {
    TempDir dir;
    dir.write_bytes("F.BIN", framed_file());
    RecordFile f;
    f.open(dir.file("F.BIN"), FileStatus::existing, FileAccess::read_only);
    EXPECT_EQ(f.form(), RecordForm::framed);

    int16_t a = 0;
    int32_t b = 0;
    // The two variables take 2 + 4 bytes, exactly the six of the record.
    ASSERT_EQ(f.read(a, b), ReadStatus::ok);
    EXPECT_EQ(a, 254);
    EXPECT_EQ(b, -2);

    std::uint8_t data[100] = {};
    ASSERT_EQ(f.read(std::span<std::uint8_t>(data)), ReadStatus::ok);
    EXPECT_EQ(data[0], 0xFC);
    EXPECT_EQ(data[99], 0xFE);

    platform::FixedString<8> head;
    ASSERT_EQ(f.read(head), ReadStatus::ok);  // the rest of the 63 bytes skipped
    EXPECT_EQ(head, "ABCDEFGH");
    EXPECT_EQ(f.read(head), ReadStatus::end);

    // After a rewind the records come again, this time partly skipped.
    f.rewind();
    // Takes two of the six bytes; the other four must be skipped for the next call to start at
    // record 2.
    ASSERT_EQ(f.read(a), ReadStatus::ok);
    EXPECT_EQ(a, 254);
    // A read without variables passes over a whole record, here the one of 100 bytes.
    ASSERT_EQ(f.read(), ReadStatus::ok);
    ASSERT_EQ(f.read(head), ReadStatus::ok);
    EXPECT_EQ(head, "ABCDEFGH");
}

TEST(RecordsFramed, ShortRecordFailsAndTheNextIsStillRead) {
    TempDir dir;
    dir.write_bytes("F.BIN", framed_file());
    RecordFile f;
    f.open(dir.file("F.BIN"), FileStatus::existing, FileAccess::read_only);
    int16_t a = 0;
    int32_t b = 0, c = 0;
    // Needs 2 + 4 + 4 = 10 bytes from a record of 6. The failed read still uses up the record, so
    // the next read starts at record 2.
    EXPECT_EQ(f.read(a, b, c), ReadStatus::failure);
    std::uint8_t first = 0;
    ASSERT_EQ(f.read(first), ReadStatus::ok);
    EXPECT_EQ(first, 0xFC);
    // Record 3 has 63 bytes for 64 characters; read_or_end turns that failure into a ProgramStop
    // instead of returning a status.
    EXPECT_THROW(
        {
            platform::FixedString<64> too_long;
            f.read_or_end(too_long);
        },
        platform::ProgramStop);
}

TEST(RecordsFramed, DamagedFramesAreFailures) {
    struct Case {
        const char* what;
        Bytes bytes;
    };
    // Header 0x08 announces 2 bytes, whose trailer is (2+1)*4 = 0x0C; the first case has 0x10, the
    // trailer of 3 bytes. Header 0x01 has the low bit of a two-byte header, but no second byte
    // follows.
    const std::vector<Case> cases = {
        {"trailer does not match", {0xFD, 0x08, 0x01, 0x00, 0x0C + 4}},
        {"file ends in the data", {0xFD, 0x08, 0x01}},
        {"file ends in the trailer", {0xFD, 0x08, 0x01, 0x00}},
        {"file ends in the header", {0xFD, 0x01}},
    };
    for (const auto& c : cases) {
        TempDir dir;
        dir.write_bytes("F.BIN", c.bytes);
        RecordFile f;
        f.open(dir.file("F.BIN"), FileStatus::existing, FileAccess::read_only);
        // One byte is less than the data present in the first three cases or equal to it, so the
        // failure comes from the frame and not from a short record.
        int8_t v = 0;
        EXPECT_EQ(f.read(v), ReadStatus::failure) << c.what;
    }
    // The well-formed version of the first case reads.
    TempDir dir;
    dir.write_bytes("F.BIN", {0xFD, 0x08, 0x01, 0x00, 0x0C});
    RecordFile f;
    f.open(dir.file("F.BIN"), FileStatus::existing, FileAccess::read_only);
    int16_t v = 0;
    EXPECT_EQ(f.read(v), ReadStatus::ok);
    EXPECT_EQ(v, 1);
    EXPECT_EQ(f.read(v), ReadStatus::end);
}

TEST(RecordsFramed, RewritingFromTheStartMakesAnEscapedFile) {
    TempDir dir;
    dir.write_bytes("F.BIN", framed_file());
    {
        // The inner block ends the life of f before the file is read back.
        RecordFile f;
        f.open(dir.file("F.BIN"), FileStatus::existing);
        // The first write at the start drops all three old records, not just the first.
        f.write(int16_t(3));
        EXPECT_EQ(f.form(), RecordForm::escaped);
    }
    EXPECT_EQ(dir.read_bytes("F.BIN"), (Bytes{0xFC, 0x03, 0x00, 0xFE}));

    // Records cannot be added behind framed ones.
    dir.write_bytes("G.BIN", framed_file());
    RecordFile g;
    g.open(dir.file("G.BIN"), FileStatus::existing, FileAccess::append);
    // The open itself is accepted; the stop comes with the first write.
    EXPECT_THROW(g.write(int16_t(1)), platform::ProgramStop);
}

}  // namespace
