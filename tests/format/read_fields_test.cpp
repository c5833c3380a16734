/*
 * Table and direct checks of the functions that turn the characters of one field into an integer,
 * real, logical or hexadecimal value. The table loops put a sentinel into the target before the
 * call, so a refused field must return false and leave the target alone, while an accepted one
 * must overwrite it. Fields go in directly, the real ones with their decimals count and scale, and
 * no layout or record takes part, so a failure here points at the conversion and not at column
 * positioning.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/format_read_fields.h"

namespace {

using platform::read_integer_field;
using platform::read_real_field;

// In rows with ok false the value is only filler: the loops then expect the sentinel instead.
struct IntCase {
    const char* field;
    bool ok;
    int32_t value;
};

// Blanks are dropped wherever they stand, so " 1 2 " gives 12 and "- 3" gives -3. A field with
// nothing left reads as 0, but a lone sign is refused.
TEST(ReadIntegerField, Int32Cases) {
    const IntCase cases[] = {
        {"   12", true, 12},         {"12   ", true, 12},        {" 1 2 ", true, 12},
        {"", true, 0},               {"     ", true, 0},         {"  -7", true, -7},
        {"+8", true, 8},             {"- 3", true, -3},           {"\t4", true, 4},
        {"2147483647", true, 2147483647}, {"-2147483648", true, std::numeric_limits<int32_t>::min()},
        {"2147483648", false, 0},    {"-2147483649", false, 0},   {"99999999999999999999", false, 0},
        {"1.0", false, 0},           {"1E2", false, 0},           {"12A", false, 0},
        {"+", false, 0},             {"-", false, 0},             {"1-2", false, 0},
        {"0x1F", false, 0},
    };
    for (const auto& c : cases) {
        // No row expects 4711, so an untouched target cannot be mistaken for a converted one.
        int32_t v = 4711;
        EXPECT_EQ(read_integer_field(c.field, v), c.ok) << '"' << c.field << '"';
        EXPECT_EQ(v, c.ok ? c.value : 4711) << '"' << c.field << '"';
    }
}

// 32768 fits an int32_t but must be refused here; truncating it to 16 bits would silently give
// -32768.
TEST(ReadIntegerField, Int16RangeIsThatOfTheTarget) {
    const IntCase cases[] = {
        {"32767", true, 32767}, {"-32768", true, -32768}, {"32768", false, 0}, {"-32769", false, 0},
        {"  70000", false, 0},  {" ", true, 0},
    };
    for (const auto& c : cases) {
        int16_t v = 99;
        EXPECT_EQ(read_integer_field(c.field, v), c.ok) << '"' << c.field << '"';
        EXPECT_EQ(v, c.ok ? c.value : 99) << '"' << c.field << '"';
    }
}

// d is the number of implied decimals, used when the text has no point. scale is the k of kP and
// divides by 10^k when the text has no exponent.
struct RealCase {
    const char* field;
    int d;
    int scale;
    bool ok;
    double value;
};

TEST(ReadRealField, DoubleCases) {
    const RealCase cases[] = {
        {"1.5", 0, 0, true, 1.5},
        {"  15", 1, 0, true, 1.5},          // implied decimal
        {"15", 3, 0, true, 0.015},
        {"1 5", 2, 0, true, 0.15},          // blanks ignored before the implied point
        {"15.", 3, 0, true, 15.0},          // an explicit point overrides d
        {"", 2, 0, true, 0.0},
        {"     ", 2, 0, true, 0.0},
        {"1.5E-3", 0, 0, true, 1.5e-3},
        {"1.5e-3", 0, 0, true, 1.5e-3},
        {"1.5-3", 0, 0, true, 1.5e-3},
        {"1.5+3", 0, 0, true, 1.5e3},
        {"1.5D2", 0, 0, true, 150.0},
        {"1.5d+02", 0, 0, true, 150.0},
        {" 1.5 E -3 ", 0, 0, true, 1.5e-3},
        {"-.5", 0, 0, true, -0.5},
        {"+2.", 0, 0, true, 2.0},
        {"15E1", 1, 0, true, 15.0},         // implied decimal also with an exponent
        {"0.5", 6, 1, true, 0.05},          // 1P divides without an exponent
        {"0.5E0", 6, 1, true, 0.5},         // ... but not with one
        {"50", 0, 2, true, 0.5},
        {"0.5", 0, -1, true, 5.0},
        {"0.1", 0, 0, true, 0.1},
        {"1E-400", 0, 0, true, 0.0},        // underflow reads as zero
        {"1E-310", 0, 0, true, 0.0},        // below the normal range: zero
        {"1E400", 0, 0, false, 0.0},
        {"1.8E308", 0, 0, false, 0.0},
        {"INF", 0, 0, false, 0.0},
        {"Infinity", 0, 0, false, 0.0},
        {"NaN", 0, 0, false, 0.0},
        {"0x1p3", 0, 0, false, 0.0},
        {"1,5", 0, 0, false, 0.0},
        {"1.5E", 0, 0, false, 0.0},
        {"1.2.3", 0, 0, false, 0.0},
        {"abc", 0, 0, false, 0.0},
        {".", 0, 0, false, 0.0},
        {"-", 0, 0, false, 0.0},
        {"E5", 0, 0, false, 0.0},
        {"1.5X", 0, 0, false, 0.0},
    };
    for (const auto& c : cases) {
        double v = -99.0;
        EXPECT_EQ(read_real_field(c.field, c.d, c.scale, v), c.ok) << '"' << c.field << '"';
        // The comparison is exact, so "15" with d = 3 must give the very double of the literal
        // 0.015, without a further rounding from the division.
        EXPECT_EQ(v, c.ok ? c.value : -99.0) << '"' << c.field << '"';
    }
}

TEST(ReadRealField, FloatIsTheNearestFloatOfTheDecimalText) {
    // Rounding straight to float: going through double first would round twice.
    float v = 0;
    ASSERT_TRUE(read_real_field("0.1", 0, 0, v));
    EXPECT_EQ(v, 0.1f);
    // 1 + 2^-24 + 2^-60: nearest float is 1 + 2^-23, while via double the tie rounds to 1.
    ASSERT_TRUE(read_real_field("1.00000005960464477539930955", 0, 0, v));
    // A double near 1 resolves 2^-52, so the 2^-60 excess would be lost there, leaving an exact
    // tie that goes to the even neighbour 1.0.
    EXPECT_EQ(v, 1.0f + std::ldexp(1.0f, -23));
    // A double holds 3.5E38, but the largest float is about 3.4028E38: overflow is judged by the
    // target type.
    ASSERT_TRUE(read_real_field("3.5E38", 0, 0, v) == false);
    // 1E-40 lies below the smallest normal float, about 1.18E-38, and so reads as zero, as 1E-310
    // does for a double.
    ASSERT_TRUE(read_real_field("1E-40", 0, 0, v));
    EXPECT_EQ(v, 0.0f);
    ASSERT_TRUE(read_real_field("12345", 2, 0, v));
    EXPECT_EQ(v, 123.45f);
}

TEST(ReadRealField, NegativeZeroKeepsItsSign) {
    double v = 1;
    ASSERT_TRUE(read_real_field("-0.0", 0, 0, v));
    // -0.0 compares equal to 0.0, so only the signbit check below proves the sign survived.
    EXPECT_EQ(v, 0.0);
    EXPECT_TRUE(std::signbit(v));
}

TEST(ReadLogicalAndHexFields, Cases) {
    bool b = false;
    EXPECT_TRUE(platform::read_logical_field("  T", b));
    EXPECT_TRUE(b);
    EXPECT_TRUE(platform::read_logical_field(".false.", b));
    EXPECT_FALSE(b);
    EXPECT_TRUE(platform::read_logical_field("true", b));
    EXPECT_TRUE(b);
    // A blank logical field is refused, unlike a blank number, which reads as 0.
    EXPECT_FALSE(platform::read_logical_field("   ", b));
    EXPECT_FALSE(platform::read_logical_field("X", b));

    int32_t i = 0;
    EXPECT_TRUE(platform::read_hex_field("  ff", i));
    EXPECT_EQ(i, 255);
    // The digits are a bit pattern, not a magnitude: eight F digits fill all 32 bits and give -1.
    // A ninth significant digit no longer fits.
    EXPECT_TRUE(platform::read_hex_field("FFFFFFFF", i));
    EXPECT_EQ(i, -1);
    EXPECT_FALSE(platform::read_hex_field("1FFFFFFFF", i));
    EXPECT_FALSE(platform::read_hex_field("G", i));
    int16_t s = 0;
    // 8000 sets just the top bit of 16, which is -32768 in an int16_t; 10000 needs a 17th bit and
    // is refused.
    EXPECT_TRUE(platform::read_hex_field("8000", s));
    EXPECT_EQ(s, -32768);
    EXPECT_FALSE(platform::read_hex_field("10000", s));
}

}  // namespace
