/*
 * Converts the first N characters of a text to a 16-bit integer, a 32-bit integer or a real,
 * without any split table. Each integer text goes through both widths, so the table shows where
 * only the range differs. Each error flag is preset to the opposite of what is expected, so a call
 * that does not set it fails.
 */
#include <gtest/gtest.h>

#include <string>

#include "textinput/convert.h"

namespace {

// `value` is the number as 32 bits hold it; where `err16` is set the 16-bit result is 0 instead,
// as for "32768".
struct IntCase {
    const char* text;
    int n;
    int32_t value;
    bool err16;  // as a 16-bit integer
    bool err32;  // as a 32-bit integer
};

TEST(IntegerConversion, SixteenAndThirtyTwoBits) {
    const IntCase cases[] = {
        {"12", 2, 12, false, false},
        {" 12 ", 4, 12, false, false},
        {"1 2", 3, 12, false, false},  // blanks are ignored
        {"+7", 2, 7, false, false},
        {"   ", 3, 0, false, false},  // a blank field is 0
        {"-32768", 6, -32768, false, false},
        {"32768", 5, 32768, true, false},
        {"-40000", 6, -40000, true, false},
        {"2147483648", 10, 0, true, true},
        {"1.5", 3, 0, true, true},
        {"1E2", 3, 0, true, true},
        {"12X", 3, 0, true, true},
        {"123", 2, 12, false, false},  // only S(1:N) is read
        {"1234567890123456", 16, 0, true, true},
        {"0000000000000012", 16, 12, false, false},
        {"00000000000000012", 17, 0, true, true},  // more than 16 characters
        {"5", 0, 0, true, true},
        {"5", -1, 0, true, true},
        {"5", 4, 5, false, false},  // past the end of the text counts as blank
    };
    for (const IntCase& c : cases) {
        bool err = !c.err16;
        const int16_t v = textinput::INTV(c.text, static_cast<int16_t>(c.n), err);
        EXPECT_EQ(err, c.err16) << c.text;
        EXPECT_EQ(v, c.err16 ? 0 : c.value) << c.text;

        // The -99 is a mark: INTV returns 0 on an error, but INTV4 must not write to its variable
        // at all.
        int32_t v4 = -99;
        err = !c.err32;
        textinput::INTV4(v4, c.text, static_cast<int16_t>(c.n), err);
        EXPECT_EQ(err, c.err32) << c.text;
        EXPECT_EQ(v4, c.err32 ? -99 : c.value) << c.text;  // an error leaves the value alone
    }
}

// An exponent needs no letter: "1.5-3" is 0.0015. Blanks are dropped, so "1 5" is 15, and a blank
// field is 0, but a length of 0 is an error. Too large a number is an error, too small a one
// becomes 0. Sixteen characters are accepted and seventeen are not.
TEST(RealConversion, FixedFieldWithoutImpliedDecimals) {
    struct Case {
        const char* text;
        int n;
        float value;
        bool err;
    } cases[] = {
        {".", 1, 0.0f, false},
        {"2", 1, 2.0f, false},
        {"1.5E-3", 6, 1.5e-3f, false},
        {"1.5-3", 5, 1.5e-3f, false},
        {"1.5D2", 5, 150.0f, false},
        {"-0.25", 5, -0.25f, false},
        {"1 5", 3, 15.0f, false},
        {"   ", 3, 0.0f, false},
        {"3.40E38", 7, 3.40e38f, false},
        {"1E39", 4, 0.0f, true},
        {"1E-50", 5, 0.0f, false},  // below the real range: zero
        {"abc", 3, 0.0f, true},
        {"1.2.3", 5, 0.0f, true},
        {"INF", 3, 0.0f, true},
        {"NAN", 3, 0.0f, true},
        {"12345678901234567", 17, 0.0f, true},
        {"1234567890123456", 16, 1.23456789e15f, false},
        {"", 0, 0.0f, true},
    };
    for (const auto& c : cases) {
        bool err = !c.err;
        const float v = textinput::REALV(c.text, static_cast<int16_t>(c.n), err);
        EXPECT_EQ(err, c.err) << c.text;
        EXPECT_FLOAT_EQ(v, c.value) << c.text;
    }
}

}  // namespace
