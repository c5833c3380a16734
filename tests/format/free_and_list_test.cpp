/*
 * Pins the column layout of free-format output and the parsing rules of list-directed input, using
 * records held in memory. On output, values streamed into a FreeFormat build up a line, and end()
 * closes it as a record of the StringSink. On input, a StringSource supplies records from which
 * values are taken across as many records as needed. A ListReader keeps its place within a record
 * between reads, while a separate read_list call begins at the next record.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/array1.h"
#include "platform/fixed_string.h"
#include "platform/free_format.h"
#include "platform/list_directed.h"
#include "platform/string_records.h"

namespace {

using platform::ReadStatus;
using Records = std::vector<std::string>;

// Widths depend on the type: 7 columns for int16_t, 12 for int, 15 for float and 25 for double,
// with text as long as it is. FixedString<4> keeps its padding, so two of the blanks after NO
// belong to it. An end() with nothing streamed still writes an empty record.
TEST(FreeFormat, TypedValuesInTheirColumns) {
    platform::StringSink sink;
    platform::FreeFormat ff(sink, false);
    ff << int16_t(5) << "AB" << 1.5f;
    ff.end();
    ff << 123 << platform::FixedString<4>("NO") << 2.0 << "|";
    ff.end();
    ff.end();
    EXPECT_EQ(sink.lines(), (Records{"      5AB    1.50000    ",
                                     "         123NO      2.00000000000000     |", ""}));
}

TEST(FreeFormat, ConsoleLinesGetASpacingBlank) {
    platform::StringSink sink;
    platform::FreeFormat ff(sink, true);
    ff << "File = " << "X.INT" << " created.";
    ff.end();
    ff.end();
    EXPECT_EQ(sink.lines(), (Records{" File = X.INT created.", " "}));
}

TEST(FreeFormat, ANewLineStartsBeforeAValueThatWouldPassColumn80) {
    platform::StringSink sink;
    platform::FreeFormat file(sink, false);
    // 6 x 12 = 72 columns; the 7th value (to column 84) goes to a new line.
    for (int i = 1; i <= 7; ++i) file << i;
    file.end();
    ASSERT_EQ(sink.size(), 2u);
    EXPECT_EQ(sink.records()[0].size(), 72u);
    EXPECT_EQ(sink.records()[1], "           7");
    // Exactly column 80 still fits.
    sink.clear();
    file << std::string(68, 'x') << 9;
    file.end();
    EXPECT_EQ(sink.lines(), (Records{std::string(68, 'x') + "           9"}));
    // On the console the spacing blank counts: 1 + 68 + 12 passes column 80.
    sink.clear();
    platform::FreeFormat console(sink, true);
    console << std::string(68, 'x') << 9;
    console.end();
    EXPECT_EQ(sink.lines(), (Records{" " + std::string(68, 'x'), "            9"}));
    // A text longer than a line is written whole on its own line.
    sink.clear();
    // The pending "ab" is closed as its own record first, since 2 + 90 passes column 80.
    file << "ab" << std::string(90, 'y');
    file.end();
    EXPECT_EQ(sink.lines(), (Records{"ab", std::string(90, 'y')}));
}

// 1.0e-5 takes the exponent form within the same widths, 15 and 25; the float has a two-digit
// exponent and the double a three-digit one.
TEST(FreeFormat, RealForms) {
    platform::StringSink sink;
    platform::FreeFormat ff(sink, false);
    ff << 1.0e-5f << 1.0e-5;
    ff.end();
    EXPECT_EQ(sink.lines(), (Records{"   0.100000E-04   0.100000000000000E-004"}));
}

// One reader serves all three reads because the count, times and values share records: t ends at
// 20.0 in the middle of the second record and y goes on from there. Blanks, commas and tabs all
// separate values.
TEST(ListDirected, CountsThenValuesOverSeveralRecords) {
    platform::StringSource src(std::vector<std::string>{"3  0.0, 10.", "\t20.0 1.5,2.5", "3.5E-3 9 9", "next"});
    platform::ListReader in(src);
    int32_t n = 0;
    ASSERT_EQ(in.read(n), ReadStatus::ok);
    ASSERT_EQ(n, 3);
    platform::Array1<float, 3> t, y;
    ASSERT_EQ(in.read(t.all()), ReadStatus::ok);
    ASSERT_EQ(in.read(y.all()), ReadStatus::ok);
    EXPECT_EQ(t(3), 20.0f);
    EXPECT_EQ(y(1), 1.5f);
    EXPECT_EQ(y(3), 3.5e-3f);
    // the rest of the last record ("9 9") is dropped: the next read starts at "next"
    std::string word;
    EXPECT_EQ(platform::read_list(src, word), ReadStatus::ok);
    EXPECT_EQ(word, "next");
}

// 1.5-3 is an exponent without its letter, D marks an exponent like E, a doubled quote stands for
// one, and 2*4 supplies the value 4 twice. The start values -1 and -5 reveal whether an item was
// left untouched, which still counts as ok.
TEST(ListDirected, ValueForms) {
    platform::StringSource src("1.5-3 2D2 'it''s' \"a b\" NO2, ,7 2*4 /");
    double a = 0, b = 0;
    std::string q1, q2;
    platform::FixedString<4> name;
    int16_t keep = -1, seven = 0, r1 = 0, r2 = 0, after = -5;
    EXPECT_EQ(platform::read_list(src, a, b, q1, q2, name, keep, seven, r1, r2, after), ReadStatus::ok);
    EXPECT_EQ(a, 1.5e-3);
    EXPECT_EQ(b, 200.0);
    EXPECT_EQ(q1, "it's");
    EXPECT_EQ(q2, "a b");
    EXPECT_EQ(name.view(), "NO2 ");
    EXPECT_EQ(keep, -1);  // empty value between commas
    EXPECT_EQ(seven, 7);
    EXPECT_EQ(r1, 4);
    EXPECT_EQ(r2, 4);
    EXPECT_EQ(after, -5);  // after the slash
}

// The string stops at the end of its record instead of running on, so n is read from the next one.
TEST(ListDirected, UnclosedQuoteEndsWithItsRecord) {
    platform::StringSource src(std::vector<std::string>{"'it''s open", "5"});
    std::string q;
    int16_t n = 0;
    EXPECT_EQ(platform::read_list(src, q, n), ReadStatus::ok);
    EXPECT_EQ(q, "it's open");
    EXPECT_EQ(n, 5);
}

// Three int16_t values are wanted. Running out of input gives end, while text that is no integer,
// a fraction, or 70000, above the int16_t maximum of 32767, gives error. Empty records are
// skipped.
TEST(ListDirected, ErrorsAndEnd) {
    const struct {
        const char* text;
        ReadStatus status;
    } cases[] = {
        {"1 2 3", ReadStatus::ok}, {"1 2", ReadStatus::end},   {"1 x 3", ReadStatus::error},
        {"1 INF 3", ReadStatus::error}, {"1 2.5 3", ReadStatus::error}, {"1 70000 3", ReadStatus::error},
        {"1\n\n2\n3", ReadStatus::ok},
    };
    for (const auto& c : cases) {
        platform::StringSource src(c.text);
        int16_t v[3] = {0, 0, 0};
        EXPECT_EQ(platform::read_list(src, platform::Span1<int16_t>(v, 3)), c.status) << c.text;
    }
    platform::StringSource none{std::vector<std::string>{}};
    double x = 0;
    EXPECT_EQ(platform::read_list(none, x), ReadStatus::end);
}

}  // namespace
