/*
 * Pins down the byte layout RecordFile writes and the way it reads records back. A file starts
 * with one marker byte 0xFC; a record is its values back to back, low byte first, closed by 0xFE,
 * and a data byte equal to 0xFC or 0xFE gets 0xFC in front of it. The bytes carry no types or
 * counts, so a reader must ask for the types in the order they were written. Reads and writes
 * share one file position, which is why tests rewind between writing and reading.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/array1.h"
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
using textinput_test::TempDir;
using Bytes = std::vector<std::uint8_t>;

// The bytes of a fresh file holding the one record written by `write`.
Bytes written(const std::function<void(RecordFile&)>& write) {
    // Has to outlive the inner block: the bytes are read from this directory after the file is
    // closed, when nothing is left in a buffer.
    TempDir dir;
    {
        RecordFile f;
        f.open(dir.file("R.BIN"), FileStatus::unknown);
        write(f);
        f.close();
    }
    return dir.read_bytes("R.BIN");
}

// One row of a byte table: the label printed on a mismatch, the calls that write, and the bytes
// they must leave.
struct ByteCase {
    const char* what;
    std::function<void(RecordFile&)> write;
    Bytes expected;  // after the marker
};

TEST(RecordsEscaped, RecordBytesAreValuesEscapedAndEndByte) {
    // In the first row 254 is the bytes FE 00; FE is escaped to FC FE, 00 follows, and the bare FE
    // ends the record. In the same way 0x01FEFC02 is stored as 02, FC, FE, 01, and its two middle
    // bytes are each escaped.
    const std::vector<ByteCase> cases = {
        {"16-bit 254", [](RecordFile& f) { f.write(int16_t(254)); }, {0xFC, 0xFE, 0x00, 0xFE}},
        {"real 1.0", [](RecordFile& f) { f.write(1.0f); }, {0x00, 0x00, 0x80, 0x3F, 0xFE}},
        {"16-bit -1", [](RecordFile& f) { f.write(int16_t(-1)); }, {0xFF, 0xFF, 0xFE}},
        {"32-bit with both special bytes",
         [](RecordFile& f) { f.write(int32_t(0x01FEFC02)); },
         {0x02, 0xFC, 0xFC, 0xFC, 0xFE, 0x01, 0xFE}},
        {"double 1.0", [](RecordFile& f) { f.write(1.0); }, {0, 0, 0, 0, 0, 0, 0xF0, 0x3F, 0xFE}},
        {"text blank-padded",
         [](RecordFile& f) { f.write(platform::FixedString<4>("AB")); },
         {'A', 'B', ' ', ' ', 0xFE}},
        {"text at its own length", [](RecordFile& f) { f.write(std::string_view("XYZ")); }, {'X', 'Y', 'Z', 0xFE}},
        {"logicals one byte", [](RecordFile& f) { f.write(true, false); }, {0x01, 0x00, 0xFE}},
        {"empty record", [](RecordFile& f) { f.write(); }, {0xFE}},
        {"mixed values back to back",
         [](RecordFile& f) { f.write(int16_t(5), platform::FixedString<2>("N1"), 2.0f); },
         {0x05, 0x00, 'N', '1', 0x00, 0x00, 0x00, 0x40, 0xFE}},
        {"two records",
         [](RecordFile& f) {
             f.write(int16_t(1));
             f.write(int16_t(2));
         },
         {0x01, 0x00, 0xFE, 0x02, 0x00, 0xFE}},
    };
    for (const auto& c : cases) {
        // The marker is put in front once per file, not per record, as the row with two records
        // shows.
        Bytes expected{0xFC};
        expected.insert(expected.end(), c.expected.begin(), c.expected.end());
        EXPECT_EQ(written(c.write), expected) << c.what;
    }
}

TEST(RecordsEscaped, SpansAndWholeArraysAreWrittenElementByElement) {
    platform::Array1<int16_t, 3> a;
    a(1) = 1;
    a(2) = 254;
    a(3) = 3;
    // After the marker come two records: elements 2 and 3 from a.from(2), then elements 1 to 3.
    // Nothing in the bytes tells how many elements were written.
    const Bytes expected{0xFC, 0xFC, 0xFE, 0x00, 0x03, 0x00, 0xFE, 0x01, 0x00, 0xFC, 0xFE, 0x00, 0x03, 0x00, 0xFE};
    EXPECT_EQ(written([&](RecordFile& f) {
                  f.write(a.from(2));
                  f.write(a);
              }),
              expected);
    platform::Array1<platform::FixedString<2>, 2> names;
    names(1) = "A";
    names(2) = "BC";
    const bool flags[2] = {true, true};
    EXPECT_EQ(written([&](RecordFile& f) { f.write(names.all(), std::span<const bool>(flags)); }),
              (Bytes{0xFC, 'A', ' ', 'B', 'C', 0x01, 0x01, 0xFE}));
}

TEST(RecordsEscaped, MixedValuesReadBackAsWritten) {
    TempDir dir;
    RecordFile f;
    f.open(dir.file("R.BIN"), FileStatus::new_file);
    platform::Array1<float, 4> c;
    for (int i = 1; i <= 4; ++i) c(i) = 0.5f * i;
    platform::Array1<platform::FixedString<16>, 2> names;
    names(1) = "NO2";
    names(2) = "HCHO";
    // Values whose bytes include both special bytes, so escapes are read back too.
    f.write(int16_t(-2), int32_t(0x7FFEFCFE), 254.0f, -1.0e300, true, platform::FixedString<8>("RUN5"));
    // A whole array and a span give the same bytes, so c is written whole and read through
    // from(1), and the names the other way round.
    f.write(c, names.all());
    f.rewind();

    int16_t i2 = 0;
    int32_t i4 = 0;
    float r = 0;
    double d = 0;
    bool l = false;
    platform::FixedString<8> run;
    ASSERT_EQ(f.read(i2, i4, r, d, l, run), ReadStatus::ok);
    EXPECT_EQ(i2, -2);
    EXPECT_EQ(i4, 0x7FFEFCFE);
    EXPECT_EQ(r, 254.0f);
    EXPECT_EQ(d, -1.0e300);
    EXPECT_TRUE(l);
    EXPECT_EQ(run, "RUN5");

    platform::Array1<float, 4> c2;
    platform::Array1<platform::FixedString<16>, 2> names2;
    ASSERT_EQ(f.read(c2.from(1), names2), ReadStatus::ok);
    // Exact comparison is right here, since the bytes of the floats are stored and no conversion
    // to text takes place.
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(c2(i), c(i));
    EXPECT_EQ(names2(2), "HCHO");
    EXPECT_EQ(f.read(i2), ReadStatus::end);
}

TEST(RecordsEscaped, UnreadValuesAreSkippedAndShortRecordsFail) {
    TempDir dir;
    RecordFile f;
    f.open(dir.file("R.BIN"), FileStatus::unknown);
    f.write(int16_t(1), int16_t(254), int16_t(3));  // escaped byte inside the skipped part
    f.write(int16_t(4), int16_t(5));
    f.write(int16_t(6), int16_t(7));
    f.write(int16_t(8));
    f.rewind();

    int16_t a = 0, b = 0, c = 0;
    // The record holds three values and two are asked for, so the 3 is passed over and the next
    // read starts at the record with 4.
    ASSERT_EQ(f.read(a, b), ReadStatus::ok);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 254);
    ASSERT_EQ(f.read(a), ReadStatus::ok);
    EXPECT_EQ(a, 4);
    // Three from a record of two: a failure, and the record is used up.
    EXPECT_EQ(f.read(a, b, c), ReadStatus::failure);
    // Values found before the record ran out have already been stored, so after a failure the
    // variables can be partly changed.
    EXPECT_EQ(a, 6);
    EXPECT_EQ(b, 7);
    EXPECT_FALSE(f.error_text().empty());
    ASSERT_EQ(f.read(a), ReadStatus::ok);
    EXPECT_EQ(a, 8);
    EXPECT_EQ(f.read(a), ReadStatus::end);
}

TEST(RecordsEscaped, ReadWithoutVariablesSkipsOneRecord) {
    TempDir dir;
    RecordFile f;
    f.open(dir.file("R.BIN"), FileStatus::unknown);
    f.write(int32_t(10));
    f.write(int32_t(20));
    f.rewind();
    // With nothing to fill, the read still moves past the whole record holding 10.
    EXPECT_EQ(f.read(), ReadStatus::ok);
    int32_t v = 0;
    ASSERT_EQ(f.read(v), ReadStatus::ok);
    EXPECT_EQ(v, 20);
    EXPECT_EQ(f.read(), ReadStatus::end);
}

TEST(RecordsEscaped, AnEmptyRecordHoldsNoValue) {
    TempDir dir;
    RecordFile f;
    f.open(dir.file("R.BIN"), FileStatus::unknown);
    f.write();
    f.write();
    f.write(int16_t(3));
    f.rewind();
    int16_t v = 0;
    // The end byte comes where the value should start. The failed read still uses up this empty
    // record, so the next one skips the second and the third yields 3.
    EXPECT_EQ(f.read(v), ReadStatus::failure);
    EXPECT_EQ(f.read(), ReadStatus::ok);
    ASSERT_EQ(f.read(v), ReadStatus::ok);
    EXPECT_EQ(v, 3);
}

TEST(RecordsEscaped, ReadOrEndStopsWithStatusFourOnAShortRecord) {
    TempDir dir;
    RecordFile f;
    f.open(dir.file("R.BIN"), FileStatus::unknown);
    f.write(int16_t(1));
    f.write(int16_t(2));
    f.rewind();
    int16_t a = 0;
    int32_t b = 0;
    // Three outcomes are told apart: true for a record read, false at the end of the file, and a
    // ProgramStop for a record that is too short.
    EXPECT_TRUE(f.read_or_end(a));
    try {
        f.read_or_end(a, b);
        FAIL() << "short record accepted";
    } catch (const platform::ProgramStop& e) {
        EXPECT_EQ(e.status, 4);
        EXPECT_NE(e.message.find("R.BIN"), std::string::npos) << e.message;
    }
    // The short record was used up before the stop, so this read finds the end of the file.
    EXPECT_FALSE(f.read_or_end(a));
}

TEST(RecordsEscaped, RecordCutByTheEndOfTheFile) {
    TempDir dir;
    // The last record lacks its end byte: values that are there are read,
    // values that are missing are a failure.
    dir.write_bytes("A.BIN", {0xFC, 0x07, 0x00, 0x08});
    // The file ends right after an escape byte, so the second value has no byte at all and cannot
    // be completed. A.BIN has a spare 0x08 instead, which is skipped because one value is asked
    // for.
    dir.write_bytes("B.BIN", {0xFC, 0x07, 0x00, 0xFC});
    RecordFile f;
    f.open(dir.file("A.BIN"), FileStatus::existing, FileAccess::read_only);
    int16_t a = 0, b = 0;
    EXPECT_EQ(f.read(a), ReadStatus::ok);
    EXPECT_EQ(a, 7);
    EXPECT_EQ(f.read(a), ReadStatus::end);
    // The same object is opened on a second file without a close in between.
    f.open(dir.file("B.BIN"), FileStatus::existing, FileAccess::read_only);
    EXPECT_EQ(f.read(a, b), ReadStatus::failure);
    EXPECT_EQ(f.read(a), ReadStatus::end);
}

TEST(RecordsEscaped, NewAndEmptyFilesGetTheMarker) {
    TempDir dir;
    dir.write_bytes("EMPTY.BIN", {});
    {
        // The block ends the life of both files before their bytes are compared; the second one
        // has no close() call of its own.
        RecordFile f;
        f.open(dir.file("EMPTY.BIN"), FileStatus::existing);
        f.close();
        RecordFile g;
        g.open(dir.file("NEW.BIN"), FileStatus::new_file);
        int16_t v = 0;
        EXPECT_EQ(g.read(v), ReadStatus::end);
    }
    EXPECT_EQ(dir.read_bytes("EMPTY.BIN"), Bytes{0xFC});
    EXPECT_EQ(dir.read_bytes("NEW.BIN"), Bytes{0xFC});
}

TEST(RecordsEscaped, AWrongFirstByteIsAFileFailure) {
    TempDir dir;
    dir.write_bytes("TEXT.DAT", {'A', 'B', '\r', '\n'});
    RecordFile f;
    // The first byte is 'A', not 0xFC. try_open reports this by its result and leaves the object
    // closed, while open below stops the program with status 4.
    EXPECT_FALSE(f.try_open(dir.file("TEXT.DAT"), FileStatus::existing));
    EXPECT_FALSE(f.is_open());
    EXPECT_FALSE(f.error_text().empty());
    try {
        f.open(dir.file("TEXT.DAT"), FileStatus::existing);
        FAIL() << "a text file was opened as a record file";
    } catch (const platform::ProgramStop& e) {
        EXPECT_EQ(e.status, 4);
    }
    // The file itself is left as it was.
    EXPECT_EQ(dir.read_bytes("TEXT.DAT"), (Bytes{'A', 'B', '\r', '\n'}));
    EXPECT_FALSE(f.try_open(dir.file("MISSING.BIN"), FileStatus::existing));
}

TEST(RecordsEscaped, RewritingFromTheStartCutsTheOldTail) {
    TempDir dir;
    {
        RecordFile f;
        f.open(dir.file("R.BIN"), FileStatus::unknown);
        for (int16_t i = 1; i <= 3; ++i) f.write(i, int32_t(1000 * i));
    }
    {
        RecordFile f;
        // Opening an existing file this way puts the position at its first record, so the one
        // write below replaces all three old records.
        f.open(dir.file("R.BIN"), FileStatus::unknown);
        f.write(int16_t(9));
    }
    EXPECT_EQ(dir.read_bytes("R.BIN"), (Bytes{0xFC, 0x09, 0x00, 0xFE}));

    // A write after a rewind and a read ends the file after the new record.
    RecordFile f;
    f.open(dir.file("R.BIN"), FileStatus::unknown);
    f.write(int16_t(1));
    f.write(int16_t(2));
    f.write(int16_t(3));
    f.rewind();
    int16_t v = 0;
    ASSERT_EQ(f.read(v), ReadStatus::ok);
    // The position is after record 1, so 7 takes the place of 2, and the record with 3 is cut off.
    f.write(int16_t(7));
    f.rewind();
    ASSERT_EQ(f.read(v), ReadStatus::ok);
    EXPECT_EQ(v, 1);
    ASSERT_EQ(f.read(v), ReadStatus::ok);
    EXPECT_EQ(v, 7);
    EXPECT_EQ(f.read(v), ReadStatus::end);
    f.close();
    EXPECT_EQ(dir.read_bytes("R.BIN"), (Bytes{0xFC, 0x01, 0x00, 0xFE, 0x07, 0x00, 0xFE}));
}

TEST(RecordsEscaped, AppendKeepsTheRecordsThere) {
    TempDir dir;
    {
        RecordFile f;
        f.open(dir.file("R.BIN"), FileStatus::unknown);
        f.write(int16_t(1));
    }
    {
        RecordFile f;
        // Append access starts behind the last record and adds no second marker, so the new record
        // follows the old one directly.
        f.open(dir.file("R.BIN"), FileStatus::unknown, FileAccess::append);
        f.write(int16_t(2));
    }
    EXPECT_EQ(dir.read_bytes("R.BIN"), (Bytes{0xFC, 0x01, 0x00, 0xFE, 0x02, 0x00, 0xFE}));
}

TEST(RecordsEscaped, LargeRecordsCrossBufferBoundaries) {
    TempDir dir;
    RecordFile f;
    f.open(dir.file("R.BIN"), FileStatus::scratch);
    std::vector<int32_t> big(20000);
    // The two high bytes of these values are 0xFE and 0xFC, so a value takes at least 6 bytes in
    // the file and a record at least 120000. Escape pairs are thus likely to fall across a buffer
    // edge.
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<int32_t>(0xFCFE0000u + i);
    for (int k = 0; k < 3; ++k) f.write(int16_t(k), std::span<const int32_t>(big));
    f.rewind();
    std::vector<int32_t> back(big.size());
    int16_t k = -1;
    // Skipping the first record has to pass at least 20000 escaped 0xFE bytes without taking one
    // for the end byte. Reading k alone from the third record tests the same from inside a record.
    ASSERT_EQ(f.read(), ReadStatus::ok);
    ASSERT_EQ(f.read(k, std::span<int32_t>(back)), ReadStatus::ok);
    EXPECT_EQ(k, 1);
    EXPECT_EQ(back, big);
    ASSERT_EQ(f.read(k), ReadStatus::ok);
    EXPECT_EQ(k, 2);
    EXPECT_EQ(f.read(k), ReadStatus::end);
}

}  // namespace
