/*
 * Reads record text through a layout into typed targets and checks both the status and the values
 * stored. read_string takes the text directly, while a StringSource keeps its place between reads,
 * so that consecutive reads can be followed. Bad data gives the status error and running out of
 * records gives end; a target that does not match its layout field is a programming mistake and
 * throws std::logic_error instead.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/array1.h"
#include "platform/fixed_string.h"
#include "platform/format_reader.h"
#include "platform/format_writer.h"
#include "platform/string_records.h"

namespace {

using platform::Layout;
using platform::ReadStatus;
using platform::read_string;

// value is what the target holds afterwards, so the error rows carry -1.0, the number it is set to
// before the read.
struct RealReadCase {
    const char* layout;
    const char* record;
    ReadStatus status;
    double value;
};

// The record " 1" under F5.2 is padded to five columns, its blanks are dropped, and the remaining
// 1 with two implied decimals gives 0.01.
TEST(ReadLayout, RealFields) {
    const RealReadCase cases[] = {
        {"(F5.2)", "  150", ReadStatus::ok, 1.5},           // implied decimals
        {"(F5.2)", "1.5  ", ReadStatus::ok, 1.5},
        {"(F5.2)", "     ", ReadStatus::ok, 0.0},           // blank field
        {"(F5.2)", "", ReadStatus::ok, 0.0},                // short record: blanks
        {"(F5.2)", " 1", ReadStatus::ok, 0.01},             // short record padded, blanks ignored
        {"(1P,E13.6)", "0.5", ReadStatus::ok, 0.05},        // kP divides without an exponent
        {"(1P,E13.6)", "0.5E+00", ReadStatus::ok, 0.5},     // ... not with one
        {"(E10.3)", "1.5-3", ReadStatus::ok, 1.5e-3},
        {"(E10.3)", "1.5D+02", ReadStatus::ok, 150.0},
        {"(G10.3)", "  12345", ReadStatus::ok, 12.345},
        {"(D10.2)", "  -.25", ReadStatus::ok, -0.25},
        {"(2X,F4.1)", "xx 2.5yy", ReadStatus::ok, 2.5},     // columns outside the field do not matter
        {"(T4,F3.1)", "abc1.5", ReadStatus::ok, 1.5},
        {"(F5.2)", "1.5x", ReadStatus::error, -1.0},
        {"(F5.2)", "INF", ReadStatus::error, -1.0},
        {"(F5.2)", " NaN", ReadStatus::error, -1.0},
        {"(F8.2)", "0x1p3", ReadStatus::error, -1.0},
        {"(F5.2)", "1,5", ReadStatus::error, -1.0},
    };
    for (const auto& c : cases) {
        double v = -1.0;
        EXPECT_EQ(read_string(c.record, Layout(c.layout), v), c.status) << c.layout << " \"" << c.record << '"';
        EXPECT_EQ(v, c.value) << c.layout << " \"" << c.record << '"';
    }
}

TEST(ReadLayout, IntegerFieldsAndRange) {
    int32_t a = -1, b = -1;
    int16_t s = -1;
    EXPECT_EQ(read_string(" 12 -3", Layout("(I3,I3)"), a, b), ReadStatus::ok);
    EXPECT_EQ(a, 12);
    EXPECT_EQ(b, -3);
    EXPECT_EQ(read_string("  40000", Layout("(I7)"), s), ReadStatus::error);  // beyond int16
    EXPECT_EQ(s, -1);
    EXPECT_EQ(read_string("  40000", Layout("(I7)"), a), ReadStatus::ok);
    EXPECT_EQ(a, 40000);
    EXPECT_EQ(read_string("99999999999", Layout("(I11)"), a), ReadStatus::error);
    // the targets before a bad field are set, the bad one keeps its value
    a = b = 0;
    // Columns 1 to 3 hold "  7" and columns 4 to 6 hold "  x", so the first target is stored
    // before the second field fails.
    EXPECT_EQ(read_string("  7  x", Layout("(2I3)"), a, b), ReadStatus::error);
    EXPECT_EQ(a, 7);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(read_string(" 1 2", Layout("(2I2)"), a, b), ReadStatus::ok);
    EXPECT_EQ(a + b, 3);
    // An integer field refuses a decimal point even when no digit follows it.
    EXPECT_EQ(read_string(" 1.", Layout("(I3)"), a), ReadStatus::error);
    int32_t h = 0;
    EXPECT_EQ(read_string("  ff", Layout("(Z4)"), h), ReadStatus::ok);
    EXPECT_EQ(h, 255);
}

TEST(ReadLayout, TextAndLogicalFields) {
    platform::FixedString<8> name;
    platform::FixedString<4> shortname;
    std::string rest;
    bool flag = false;
    // The columns divide as 1-8 for name, 9-16 for shortname and 17-19 for the flag; the plain A
    // into a std::string then takes the rest of the record, leading blank included.
    EXPECT_EQ(read_string("NO2     ABCDEFGH  T tail", Layout("(A8,A8,L3,A)"), name, shortname, flag, rest), ReadStatus::ok);
    EXPECT_EQ(name.view(), "NO2     ");
    EXPECT_EQ(shortname.view(), "EFGH");  // a wider field gives its rightmost characters
    EXPECT_TRUE(flag);
    EXPECT_EQ(rest, " tail");
    EXPECT_EQ(read_string("AB", Layout("(A3)"), name), ReadStatus::ok);
    EXPECT_EQ(name.view(), "AB      ");  // narrower field, padded
    EXPECT_EQ(read_string("xy", Layout("(A)"), name), ReadStatus::ok);  // A: the target's length
    EXPECT_EQ(name.view(), "xy      ");
    // With a width given, the string gets exactly that many characters, the padding blanks of the
    // short record among them.
    EXPECT_EQ(read_string("ab", Layout("(A4)"), rest), ReadStatus::ok);
    EXPECT_EQ(rest, "ab  ");
    EXPECT_EQ(read_string("  X", Layout("(L3)"), flag), ReadStatus::error);
}

TEST(ReadLayout, RecordsAndReversion) {
    platform::StringSource src("  1  2\n  3\n  4  5  6\n");
    platform::Array1<int32_t, 6> v;
    // Two fields per record and six targets consume three records. The 6 of the last record has no
    // field and is dropped.
    EXPECT_EQ(platform::read(src, Layout("(2I3)"), v.all()), ReadStatus::ok);
    // a short record counts as padded: its missing field reads as 0
    const int32_t expected[] = {1, 2, 3, 0, 4, 5};
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(v(i), expected[i - 1]) << i;
    // the next read starts with the next record
    int32_t a = 0;
    // The unread 6 is not offered again, and the final newline does not start a fourth, empty
    // record.
    EXPECT_EQ(platform::read(src, Layout("(I3)"), a), ReadStatus::end);

    platform::StringSource two("  1\n  2");
    int32_t b = 0;
    EXPECT_EQ(platform::read(two, Layout("(I3/I3)"), a, b), ReadStatus::ok);
    EXPECT_EQ(b, 2);
    platform::StringSource one("  1");
    // The slash needs a second record, and the source has only one.
    EXPECT_EQ(platform::read(one, Layout("(I3/I3)"), a, b), ReadStatus::end);
    EXPECT_EQ(read_string("  9\r\n  8", Layout("(I3/I3)"), a, b), ReadStatus::ok);
    // Checks both targets at once: 9 * 10 + 8 is 98.
    EXPECT_EQ(a * 10 + b, 98);
    float f[3] = {0, 0, 0};
    // The layout has two fields, so the third element comes from the second record after
    // reversion.
    EXPECT_EQ(read_string(" 1.5 2.5\n 3.5", Layout("(2F4.1)"), platform::Span1<float>(f, 3)), ReadStatus::ok);
    EXPECT_EQ(f[2], 3.5f);
}

TEST(ReadLayout, ColonStopsAndMisuseThrows) {
    int32_t a = 0;
    // With no target left the colon ends the read, before the slash can ask for a record the text
    // does not have.
    EXPECT_EQ(read_string("  5", Layout("(I3,:,/,I3)"), a), ReadStatus::ok);
    EXPECT_EQ(a, 5);
    double x = 0;
    // The text "1" would suit either type, so the throw comes from pairing an integer field with a
    // double, and below a real field with an integer.
    EXPECT_THROW(read_string("1", Layout("(I3)"), x), std::logic_error);
    EXPECT_THROW(read_string("1", Layout("(F3.0)"), a), std::logic_error);
    // A layout without a value field could never fill the target, however often it were repeated.
    EXPECT_THROW(read_string("1", Layout("('x')"), a), std::logic_error);
}

}  // namespace

namespace {

// Gw.0 is how realigned 16-column tokens are read: whole numbers and numbers
// with their own decimal point or exponent. It has no meaning for writing.
TEST(ReaderGeneral, ZeroDecimalGeneralFieldsReadRealsAndRefuseWrites) {
    float a = 0, b = 0;
    // Each token is right-aligned in its 16 columns, so the second field starts exactly where the
    // first ends.
    ASSERT_EQ(read_string("             0.3         1.25E-2", Layout("(2G16.0)"), a, b), ReadStatus::ok);
    EXPECT_FLOAT_EQ(a, 0.3f);
    EXPECT_FLOAT_EQ(b, 0.0125f);
    // With zero decimals the implied point moves nothing, and 12 stays 12 without a point of its
    // own.
    ASSERT_EQ(read_string("              12", Layout("(G16.0)"), a), ReadStatus::ok);
    EXPECT_FLOAT_EQ(a, 12.0f);
    EXPECT_THROW(platform::write_string(Layout("(G16.0)"), 1.5f), std::logic_error);
}

}  // namespace
