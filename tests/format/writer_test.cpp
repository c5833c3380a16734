/*
 * Writes values through layouts and compares the resulting characters exactly, blanks included.
 * write_string returns the text of a single record and write_records a list of records, while the
 * sink, buffered and fixed-length writes have checks of their own. The real-number tables are
 * included from generated files, and the cases written out here cover what depends on several
 * items together: column moves, scale factors, values running out and reversion. Malformed layouts
 * and values that do not match their fields must throw std::logic_error.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/array1.h"
#include "platform/fixed_string.h"
#include "platform/format_writer.h"
#include "platform/string_records.h"

namespace {

using platform::Layout;
using platform::write_records;
using platform::write_string;
using Records = std::vector<std::string>;

struct RealCase {
    const char* layout;
    double value;
    const char* expected;
};

// Expected fields produced by gfortran (tests/fixtures/format/real_fields.f90).
const RealCase kRealCases[] = {
#include "real_field_cases.inc"
};

TEST(WriteRealField, MatchesStandardFortranEditing) {
    for (const auto& c : kRealCases) {
        const Layout layout(c.layout);
        EXPECT_EQ(write_string(layout, c.value), c.expected) << c.layout << " of " << c.value;
    }
}

// value is a float so that write_string is called with one; a double member would widen it before
// the call.
struct FloatCase {
    const char* layout;
    float value;
    const char* expected;
};

// REAL*4 fields from gfortran (tests/fixtures/format/float_fields.f90): the float's own value.
const FloatCase kFloatCases[] = {
#include "float_field_cases.inc"
};

TEST(WriteRealField, FloatsAreFormattedFromTheirExactValue) {
    for (const auto& c : kFloatCases) {
        const Layout layout(c.layout);
        EXPECT_EQ(write_string(layout, c.value), c.expected) << c.layout << " of " << c.value;
    }
}

TEST(WriteRealField, ExponentLetterOfDIsE) {
    const Layout d("(D12.4)");
    EXPECT_EQ(write_string(d, 123.456), "  0.1235E+03");
    // 1.0e100 is 0.1 times 10^101. The three-digit exponent takes the column of the letter, so the
    // field keeps its width.
    EXPECT_EQ(write_string(d, 1.0e100), "  0.1000+101");
}

// The full word needs eight columns, so F10.2 has room for it with a sign, while E6.2 falls back
// to Inf. Two columns hold neither form and are filled with asterisks.
TEST(WriteRealField, NonFiniteValues) {
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(write_string(Layout("(F10.2)"), inf), "  Infinity");
    EXPECT_EQ(write_string(Layout("(F10.2)"), -inf), " -Infinity");
    EXPECT_EQ(write_string(Layout("(E6.2)"), inf), "   Inf");
    EXPECT_EQ(write_string(Layout("(G12.3)"), std::numeric_limits<double>::quiet_NaN()), "         NaN");
    EXPECT_EQ(write_string(Layout("(F2.0)"), inf), "**");
}

struct TextCase {
    const char* layout;
    const char* expected;
};

// Field by field this is "  -42", " -007" with at least three digits, "***" because 1000 needs
// four columns, five blanks since zero with no minimum digits prints nothing, then "-9" and
// "-999", which fill their fields exactly.
TEST(WriteIntegerField, Cases) {
    // gfortran: I5 -42, I5.3 -7, I3 1000, I5.0 0, I2 -9, I4 -999
    EXPECT_EQ(write_string(Layout("(I5,I5.3,I3,I5.0,I2,I4)"), -42, -7, 1000, 0, -9, -999), "  -42 -007***     -9-999");
    // The magnitude 2147483648 does not fit an int32_t, so negating the value in its own type
    // would overflow.
    EXPECT_EQ(write_string(Layout("(I12)"), std::numeric_limits<int32_t>::min()), " -2147483648");
    EXPECT_EQ(write_string(Layout("(I7)"), int16_t(-32768)), " -32768");
    // Width 0 means as many columns as the number needs, sign included.
    EXPECT_EQ(write_string(Layout("(I0,'|',I0)"), 0, -15), "0|-15");
    EXPECT_EQ(write_string(Layout("(G6.2)"), 12), "    12");  // G of an integer is Iw
}

// The number of hex digits follows the size of the type: -1 as a 32-bit integer is eight F digits
// and overflows Z4, while the int16_t below needs four and fits. Reals are written as their bit
// patterns.
TEST(WriteHexAndLogical, Cases) {
    // gfortran: Z8 255, Z4 -1 (32-bit), Z8.6 255, L3 T, L1 F
    EXPECT_EQ(write_string(Layout("(Z8,Z4,Z8.6,L3,L1)"), 255, -1, 255, true, false), "      FF****  0000FF  TF");
    EXPECT_EQ(write_string(Layout("(Z4)"), int16_t(-1)), "FFFF");
    EXPECT_EQ(write_string(Layout("(Z8)"), 1.0f), "3F800000");
    EXPECT_EQ(write_string(Layout("(Z16)"), 1.0), "3FF0000000000000");
}

TEST(WriteTextField, WidthsAndTexts) {
    // A narrow field keeps the leftmost characters, a wide one right-aligns the text, and a plain
    // A takes the text's own length with its trailing blanks.
    EXPECT_EQ(write_string(Layout("(A3,'|',A8,'|',A)"), "ABCDEF", "AB", "XYZ  "), "ABC|      AB|XYZ  ");
    const platform::FixedString<8> name("NO2");
    // A FixedString counts with its full length of eight: A4 cuts it to "NO2 ", and A10 puts two
    // blanks before all eight characters.
    EXPECT_EQ(write_string(Layout("(1X,A8,'|',A4,'|',A10)"), name, name, name), " NO2     |NO2 |  NO2     ");
    EXPECT_EQ(write_string(Layout("(I3,'Don''t',\"say \"\"x\"\"\")"), 1), "  1Don'tsay \"x\"");
    // The count before H, not a quote, says where the text ends.
    EXPECT_EQ(write_string(Layout("(3HABC,2X,'D')")), "ABC  D");
    EXPECT_EQ(write_string(Layout("(G5.1)"), "ab"), "   ab");
}

// In the first case 1 goes to column 3 and 2 to column 11. T2 then puts 3 over the 1, TR2 leads to
// column 6 for the 4, and TL3 goes back from column 7 to column 4 for the 5.
TEST(WriteLayout, Positioning) {
    // gfortran: (I3,T10,I2,T2,I2,TR2,I1,TL3,I1) with 1..5
    EXPECT_EQ(write_string(Layout("(I3,T10,I2,T2,I2,TR2,I1,TL3,I1)"), 1, 2, 3, 4, 5), "  35 4    2");
    // gfortran: ('ab',T1,'X',TR3,'Y')
    EXPECT_EQ(write_string(Layout("('ab',T1,'X',TR3,'Y')")), "Xb  Y");
    // X moves without blanking what an earlier T-jump left behind.
    EXPECT_EQ(write_string(Layout("('abcdef',T1,2X,'Z')")), "abZdef");
    // A tab to the right pads with blanks once something is written there.
    EXPECT_EQ(write_string(Layout("(T5,'x')")), "    x");
}

// Reversion restarts at (F6.2) and never passes 1P again, yet 3.0 still prints as 30.00: the scale
// belongs to the whole write, not to the group.
TEST(WriteLayout, ScaleFactorPersistsToTheEndOfTheWrite) {
    // gfortran: (1P,E10.3,(F6.2)) with 1, 2, 3: 1P also scales the F fields, after reversion too
    EXPECT_EQ(write_records(Layout("(1P,E10.3,(F6.2))"), 1.0, 2.0, 3.0), (Records{" 1.000E+00 20.00", " 30.00"}));
    // Fixed-form G ignores it, E-form G uses it.
    EXPECT_EQ(write_string(Layout("(1P,G12.3,G12.3)"), 1.0, 1.0e-5), "    1.00       1.000E-05");
    // 0P is what ends the scaling within a write.
    EXPECT_EQ(write_string(Layout("(1P,F7.2,0P,F7.2)"), 0.5, 0.5), "   5.00   0.50");
}

TEST(WriteLayout, ScaleFactorsFarBelowTheDecimalsWriteZero) {
    // gfortran: -5P, -3P and -9P on F8.2; 300P on 0
    EXPECT_EQ(write_string(Layout("(-5P,F8.2)"), 1.0), "    0.00");
    // -1.0 scaled by 10^-5 rounds to zero but keeps its minus sign.
    EXPECT_EQ(write_string(Layout("(-5P,F8.2)"), -1.0), "   -0.00");
    // 6.0 becomes 0.006 and rounds up to 0.01, whereas -4.0 below becomes -0.004 and rounds to
    // zero.
    EXPECT_EQ(write_string(Layout("(-3P,F8.2)"), 6.0), "    0.01");
    EXPECT_EQ(write_string(Layout("(-3P,F8.2)"), -4.0), "   -0.00");
    EXPECT_EQ(write_string(Layout("(-9P,F8.2)"), -123456.0), "   -0.00");
    EXPECT_EQ(write_string(Layout("(300P,F8.2)"), 0.0), "    0.00");
    // Far beyond any field: the digits never leave it (a fuzzer found an overrun).
    EXPECT_EQ(write_string(Layout("(-30000P,F46.2)"), 5.0), std::string(42, ' ') + "0.00");
    // Zero stays zero at any scale. The 42 blanks and the four characters of 0.00 make up the
    // width of 46.
    EXPECT_EQ(write_string(Layout("(30000P,F46.2)"), 0.0), std::string(42, ' ') + "0.00");
}

// Output goes on after the last value until a value field finds none, or until a colon, which
// stops it earlier. Even a write without values yields one record.
TEST(WriteLayout, ValuesRunningOut) {
    const struct {
        const char* layout;
        std::vector<double> values;
        Records expected;
    } cases[] = {
        // gfortran: the group's text is written before the value field that finds no value
        {"(F7.1,500(',',1P,E10.3))", {1, 2, 3}, {"    1.0, 2.000E+00, 3.000E+00,"}},
        {"(F7.1,500(:,',',1P,E10.3))", {1, 2, 3}, {"    1.0, 2.000E+00, 3.000E+00"}},
        {"(F3.0,/)", {7}, {" 7.", ""}},
        {"('A=',F3.0,' B=',F3.0,' C=')", {1}, {"A= 1. B="}},
        {"(F3.0,2('<',F3.0),3X)", {1, 2}, {" 1.< 2.<"}},
        // the blanks of nX before the next value field (or the end) are written
        {"(F3.0,5X)", {1}, {" 1.     "}},
        {"(F3.0,3X,:,'after')", {1}, {" 1.   "}},
        {"(2X,F3.0,5X,F3.0)", {1}, {"   1.     "}},
        {"('no values')", {}, {"no values"}},
        {"(F5.1)", {}, {""}},
        {"(F3.0,2(/),'end')", {1}, {" 1.", "", "end"}},
    };
    for (const auto& c : cases) {
        // The vector's size is passed as the count, so the two rows without values go through the
        // same call with a count of 0.
        EXPECT_EQ(write_records(Layout(c.layout), platform::values(c.values.data(), static_cast<int>(c.values.size()))),
                  c.expected)
            << c.layout;
    }
}

// The first pass takes 1 + 2 * (1 + 3) = 9 values. Later records restart at the group with its
// repeat count 2 and take 8 each, so 10 to 17 fill the second, and the third stops after 20
// without reaching the bar.
TEST(WriteLayout, ReversionToTheLastTopLevelGroup) {
    std::vector<int32_t> v;
    for (int i = 1; i <= 20; ++i) v.push_back(i);
    // gfortran: (I2,2(I3,3(I2,';')),'|') with 1..20
    EXPECT_EQ(write_records(Layout("(I2,2(I3,3(I2,';')),'|')"), platform::values(v.data(), 20)),
              (Records{" 1  2 3; 4; 5;  6 7; 8; 9;|", " 1011;12;13; 1415;16;17;|", " 1819;20;"}));
    // gfortran: ('X',2(I2,'-'),'E') with 1..5
    EXPECT_EQ(write_records(Layout("('X',2(I2,'-'),'E')"), platform::values(v.data(), 5)),
              (Records{"X 1- 2-E", " 3- 4-E", " 5-"}));
    // Without groups the whole layout starts again.
    EXPECT_EQ(write_records(Layout("(3I3)"), 1, 2, 3, 4), (Records{"  1  2  3", "  4"}));
}

TEST(WriteLayout, ArraysAndScalarsMixFreely) {
    platform::Array1<float, 4> c;
    c(1) = 1.5f;
    c(2) = 2.5f;
    c(3) = 3.5f;
    c(4) = 4.5f;
    platform::Array1<platform::FixedString<4>, 2> names;
    names(1) = "NO";
    names(2) = "O3";
    const int16_t k = 3;
    EXPECT_EQ(write_string(Layout("(I2,4F4.1,2A4,I3)"), k, c.all(), names.from(1), 7),
              " 3 1.5 2.5 3.5 4.5NO  O3    7");
    // from(3) supplies elements 3 and 4, and the whole array then adds all four, making six values
    // for ten possible fields.
    EXPECT_EQ(write_string(Layout("(10F4.1)"), c.from(3), c), " 3.5 4.5 1.5 2.5 3.5 4.5");
    const platform::Array1<int32_t, 3> n{{1, 2, 3}};
    EXPECT_EQ(write_string(Layout("(3I2)"), n), " 1 2 3");
    // An empty run of values uses up no field, so 9 lands in the first I2.
    EXPECT_EQ(write_string(Layout("(I2,I2)"), platform::values(n.data(), 0), 9), " 9");
}

TEST(WriteLayout, SinkGetsOneCallPerRecord) {
    platform::StringSink sink;
    static const Layout kTwo("(I2/I2)");
    platform::write(sink, kTwo, 1, 2);
    // The slash comes before the I2 that finds no value, so this write still ends two records and
    // the second is empty.
    platform::write(sink, kTwo, 3);
    EXPECT_EQ(sink.lines(), (Records{" 1", " 2", " 3", ""}));
    std::string buffer;
    platform::write_buffered(buffer, sink, kTwo, 4, 5);
    // Only the last line is compared: the buffered write adds to the same sink after the four
    // lines checked above.
    EXPECT_EQ(sink.lines().back(), " 5");
}

TEST(WriteLayout, InternalWriteIntoALine) {
    // The line starts full of x so that the result shows the columns after the text being blanked.
    platform::FixedString<10> line("xxxxxxxxxx");
    platform::write_fixed(line, Layout("(I3,A)"), 42, "ab");
    EXPECT_EQ(line.view(), " 42ab     ");
    // Twelve columns do not fit into ten characters; the write throws instead of cutting the
    // record.
    EXPECT_THROW(platform::write_fixed(line, Layout("(I12)"), 1), std::logic_error);
    // write_string stands for a single record, so a layout that ends one early is refused.
    EXPECT_THROW(write_string(Layout("(I2/I2)"), 1, 2), std::logic_error);
}

// There is no silent conversion between kinds: a real under I, an integer under F, A or L, and a
// value without any field all throw.
TEST(WriteLayout, MisuseIsAProgrammingError) {
    EXPECT_THROW(write_string(Layout("(I5)"), 1.5), std::logic_error);
    EXPECT_THROW(write_string(Layout("(F5.1)"), 1), std::logic_error);
    EXPECT_THROW(write_string(Layout("(A5)"), 1), std::logic_error);
    EXPECT_THROW(write_string(Layout("(L2)"), 1), std::logic_error);
    EXPECT_THROW(write_string(Layout("('x')"), 1), std::logic_error);  // values but no field
}

// Among these, (T0) fails because columns count from 1, and in (3HAB) the three counted characters
// swallow the closing parenthesis.
TEST(LayoutText, BadLayoutsThrow) {
    const char* bad[] = {"I5", "(I5", "(I5))", "(Q5)", "(F5)", "(E12)", "('abc)", "(2'x')", "(0I3)", "(I3.4.5)",
                         "(T0)", "(-P)", "(3HAB)", "(A0)"};
    for (const char* b : bad) EXPECT_THROW(Layout{b}, std::logic_error) << b;
    // The outermost pair does not count as a group, so kMaxGroupDepth + 1 parentheses are still
    // accepted below and one more is refused.
    const std::string deep = std::string(platform::kMaxGroupDepth + 2, '(') + "I1" + std::string(platform::kMaxGroupDepth + 2, ')');
    EXPECT_THROW(Layout{deep}, std::logic_error);
    const std::string deepest = std::string(platform::kMaxGroupDepth + 1, '(') + "I1" + std::string(platform::kMaxGroupDepth + 1, ')');
    EXPECT_EQ(write_string(Layout(deepest), 5), "5");
    // Blanks between items and lower-case letters are accepted.
    EXPECT_NO_THROW(Layout("( 1X , a8 , i5 , 1p , e12.4 )"));
    // Commas may be left out after a scale factor and around slashes and quoted texts.
    EXPECT_NO_THROW(Layout("(1PE12.4/2X'a'I3)"));
}

}  // namespace
