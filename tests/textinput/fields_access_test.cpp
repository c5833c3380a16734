/*
 * Reads single fields back out of a line that PARSE0 has already split, as text, as the rest of
 * the line, and as integers or reals with and without a default. The split leaves positions in a
 * FieldTable, so each accessor is handed the same text again to fetch the characters. Results
 * start from values that a correct call has to replace (a length of -1, a number of 99, the
 * opposite error flag), so a call that sets nothing fails the check. The recurring distinction is
 * between a field that is empty, one the text did not reach, and one outside the limit.
 */
#include <gtest/gtest.h>

#include <string>

#include "textinput/fields.h"

namespace {

using textinput::FieldTable;

// Brings the text to exactly `width` columns: "A" becomes "A" and 79 blanks. A text longer than
// the width would be cut, since resize works both ways.
std::string padded(std::string s, int width = 80) {
    s.resize(static_cast<std::size_t>(width), ' ');
    return s;
}

// A split of a blank-padded 80-column buffer, as the programs do it.
struct Split {
    FieldTable t;
    std::string buf;
    // The buffer is padded in the initializer list because the body splits it at once. Tests must
    // pass `buf`, not their own literal, to the accessors, as the positions in `t` count columns
    // of this buffer.
    explicit Split(const std::string& text, int limit = 26, int width = 80) : buf(padded(text, width)) {
        textinput::PARSE0(t, static_cast<int16_t>(limit), buf, width);
    }
};

// MAXL limits how much of OUT is touched, not just how much text is copied. With MAXL 3 the
// six-letter field gives "ABC" and columns 4 to 8 keep their marks; with MAXL 8 the two-letter
// field is followed by six blanks, which also wipe what the first call left.
TEST(Parse1, CutsToMaxlAndPadsWithBlanks) {
    Split s("ABCDEF XY");
    platform::FixedString<8> out("########");
    int16_t lout = -1;
    textinput::PARSE1(s.t, 1, out, lout, 3, s.buf);
    EXPECT_EQ(lout, 3);
    EXPECT_EQ(out.view(), "ABC#####");  // only OUT(1:MAXL) is written
    textinput::PARSE1(s.t, 2, out, lout, 8, s.buf);
    EXPECT_EQ(lout, 2);
    EXPECT_EQ(out.view(), "XY      ");
}

// A MAXL of 80 on a 4-character output counts as 4, so the ten-letter field gives "ABCD", and the
// length returned is the cut one.
TEST(Parse1, MaxlIsCutToTheOutputSize) {
    Split s("ABCDEFGHIJ");
    platform::FixedString<4> out;
    int16_t lout = -1;
    textinput::PARSE1(s.t, 1, out, lout, 80, s.buf);
    EXPECT_EQ(lout, 4);
    EXPECT_EQ(out.view(), "ABCD");
}

// Five ways to have no text: numbers 0 and -1 lie before the first field, 2 is empty between the
// commas, 4 was not reached by the text, and 27 is past the limit of 26. In each case OUT is
// blanked up to MAXL and the length is 0.
TEST(Parse1, MissingAndEmptyFieldsGiveBlankAndZeroLength) {
    Split s("A,,B");
    for (int k : {0, -1, 2, 4, 27}) {
        platform::FixedString<8> out("########");
        int16_t lout = -1;
        textinput::PARSE1(s.t, static_cast<int16_t>(k), out, lout, 8, s.buf);
        EXPECT_EQ(lout, 0) << k;
        EXPECT_EQ(out.view(), "        ") << k;
    }
    platform::FixedString<8> out("########");
    int16_t lout = -1;
    textinput::PARSE1(s.t, 1, out, lout, 0, s.buf);
    EXPECT_EQ(lout, 0);
    EXPECT_EQ(out.view(), "########");  // MAXL 0 writes nothing
}

// PARSE2 returns the line from where field K starts, whatever the split made of the text behind
// it. With limit 2 the split of "A B C" ends at B, yet the rest is "B C"; a "!" comment, which the
// split drops, is part of the rest too.
TEST(Parse2, RestOfTheLineFromTheFieldsStart) {
    struct Case {
        const char* text;
        int limit;
        int k;
        int maxl;
        const char* rest;
    } cases[] = {
        {"A B C", 2, 2, 80, "B C"},
        {"A B C", 26, 1, 80, "A B C"},
        {"A,  B ! note", 26, 2, 80, "  B ! note"},  // starts just after the comma
        {"X 'a b' c", 26, 2, 80, "a b' c"},         // after the opening quote
        {"KEY rest of line", 26, 2, 4, "rest"},
        {"A,,B", 26, 2, 80, ""},  // an empty field has no rest
        {"A", 26, 2, 80, ""},
        {"A", 26, 0, 80, ""},
        // An unclosed quote: its field is empty, but the rest runs from just after the quote.
        {"TITLE 'My run", 2, 2, 80, "My run"},
        {"TITLE 'My run", 26, 2, 80, "My run"},
        {"A,'b c", 26, 2, 80, "b c"},
    };
    for (const Case& c : cases) {
        Split s(c.text, c.limit);
        platform::FixedString<80> out;
        int16_t lout = -1;
        textinput::PARSE2(s.t, static_cast<int16_t>(c.k), out, lout, static_cast<int16_t>(c.maxl), s.buf);
        // The length leaves out the blanks that pad the 80-column buffer: "B C" counts 3. The next
        // check makes sure that nothing but blanks lies behind that length.
        EXPECT_EQ(std::string(out.view().substr(0, static_cast<std::size_t>(lout))), c.rest) << c.text << " field " << c.k;
        EXPECT_TRUE(out.view().substr(static_cast<std::size_t>(lout)).find_first_not_of(' ') == std::string_view::npos)
            << c.text;
    }
}

// The unclosed quote still opens a field, so the count is 2, but PARSE1 finds no text in it.
// PARSE2 returns "My run" for the same line, so the two calls differ here on purpose.
TEST(Parse2, UnclosedQuoteLeavesTheFieldEmpty) {
    Split s("TITLE 'My run", 26);
    platform::FixedString<8> out;
    int16_t lout = -1;
    textinput::PARSE1(s.t, 2, out, lout, 8, s.buf);
    EXPECT_EQ(lout, 0);
    EXPECT_EQ(s.t.count, 2);
}

TEST(Parse2, SingleBlankResultIsEmpty) {
    // An unclosed quote at the end of the text has no rest; a rest that is a
    // single blank reads as empty.
    FieldTable t;
    // The length of 3 ends the split on the quote itself, so no character is left for a rest.
    const std::string s = "A '";
    textinput::PARSE0(t, 26, s, 3);
    platform::FixedString<8> out;
    int16_t lout = -1;
    textinput::PARSE2(t, 2, out, lout, 8, s);
    EXPECT_EQ(lout, 0);
    // The opening quote is column 3, so the rest starts at column 4 and is a blank followed by the
    // closing quote. MAXL 1 cuts that to the lone blank.
    const std::string q = "A ' '";
    textinput::PARSE0(t, 26, q, 5);
    textinput::PARSE2(t, 2, out, lout, 1, q);  // " " cut to one character
    EXPECT_EQ(lout, 0);
    EXPECT_EQ(out.view(), "        ");
}

// One PARSEI call: the line, the field number, and the expected result and error flag. An error
// goes with the value 0, not with the 99 the variable held before.
struct IntCase {
    const char* text;
    int k;
    int16_t value;
    bool err;
};

// One leading "#" is skipped, so "#12" is 12, but "##5" and a bare "#" are errors. Blanks inside a
// quoted number are dropped, so '1 2' is 12. An empty field is 0 without error, whereas field 0,
// or field 2 of the one-field line "5", is an error.
TEST(ParseI, Conversions) {
    const IntCase cases[] = {
        {"#12", 1, 12, false},    {"#", 1, 0, true},        {"1.5", 1, 0, true},     {"-7", 1, -7, false},
        {"32767", 1, 32767, false}, {"-32768", 1, -32768, false}, {"32768", 1, 0, true}, {"abc", 1, 0, true},
        {"00000000000000012", 1, 0, true},  // 17 characters
        {"A,,B", 2, 0, false},              // an empty field reads as blank
        {"5", 0, 0, true},        {"5", 2, 0, true},        {"'1 2'", 1, 12, false}, {"##5", 1, 0, true},
    };
    for (const IntCase& c : cases) {
        Split s(c.text);
        int16_t v = 99;
        bool err = !c.err;
        textinput::PARSEI(s.t, static_cast<int16_t>(c.k), v, err, s.buf);
        EXPECT_EQ(v, c.value) << c.text;
        EXPECT_EQ(err, c.err) << c.text;
    }
}

// The same rules with 32-bit bounds: 40000 is now accepted, and 2147483648 is the first positive
// number refused. PARSI4 sets the value to 0 on an error, unlike INTV4, which leaves its variable
// alone.
TEST(ParseI4, Conversions) {
    struct Case {
        const char* text;
        int32_t value;
        bool err;
    } cases[] = {
        {"2147483647", 2147483647, false}, {"-2147483648", INT32_MIN, false}, {"2147483648", 0, true},
        {"#-5", -5, false},                {"40000", 40000, false},            {"1E3", 0, true},
    };
    for (const auto& c : cases) {
        Split s(c.text);
        int32_t v = 99;
        bool err = !c.err;
        textinput::PARSI4(s.t, 1, v, err, s.buf);
        EXPECT_EQ(v, c.value) << c.text;
        EXPECT_EQ(err, c.err) << c.text;
    }
}

// A lone "." reads as 0 without error, while a lone "#" is an error. "1E39" is too large for a
// float and gives 0 with an error. Field 2 of "A,,B" is empty and valid, but field 3 of "A 7" was
// never reached and is an error.
TEST(ParseR, Conversions) {
    struct Case {
        const char* text;
        int k;
        float value;
        bool err;
    } cases[] = {
        {"1.5E-3", 1, 1.5e-3f, false}, {"2", 1, 2.0f, false},    {".", 1, 0.0f, false}, {"#3.5", 1, 3.5f, false},
        {"-.25", 1, -0.25f, false},    {"1E39", 1, 0.0f, true},  {"x", 1, 0.0f, true},  {"A 7", 3, 0.0f, true},
        {"#", 1, 0.0f, true},          {"A,,B", 2, 0.0f, false},
    };
    for (const auto& c : cases) {
        Split s(c.text);
        float v = 99.0f;
        bool err = !c.err;
        textinput::PARSER(s.t, static_cast<int16_t>(c.k), v, err, s.buf);
        EXPECT_FLOAT_EQ(v, c.value) << c.text;
        EXPECT_EQ(err, c.err) << c.text;
    }
}

// The limit given to the split decides what may be left out. The line holds one field and the
// limit is 3, so fields 2 and 3 quietly take the default -1; field 4 is past the limit and field 0
// is no field, so both report an error, again with the default.
TEST(ParseI2, DefaultsUpToTheLimitErrorsBeyond) {
    Split s("5", 3);
    struct Case {
        int k;
        int16_t value;
        bool err;
    } cases[] = {{1, 5, false}, {2, -1, false}, {3, -1, false}, {4, -1, true}, {0, -1, true}};
    for (const auto& c : cases) {
        int16_t v = 99;
        bool err = !c.err;
        textinput::PARSI2(s.t, static_cast<int16_t>(c.k), v, -1, err, s.buf);
        EXPECT_EQ(v, c.value) << c.k;
        EXPECT_EQ(err, c.err) << c.k;
    }
}

// A text that is no 16-bit integer gives the default 3, not 0, and sets the error flag. "99999"
// fails only by its size.
TEST(ParseI2, BadTextsGiveTheDefaultWithError) {
    struct Case {
        const char* text;
        int16_t value;
        bool err;
    } cases[] = {
        {"#7", 7, false}, {"#", 3, true}, {"x", 3, true}, {"1.5", 3, true}, {"99999", 3, true},
        {"' 5'", 3, false},  // a field that starts with a blank is taken as blank
        {"A,,B", 3, true},   // field 1 "A"
    };
    for (const auto& c : cases) {
        Split s(c.text);
        int16_t v = 99;
        bool err = !c.err;
        textinput::PARSI2(s.t, 1, v, 3, err, s.buf);
        EXPECT_EQ(v, c.value) << c.text;
        EXPECT_EQ(err, c.err) << c.text;
    }
}

// Callers may pass one variable as both result and default, so the old 42 has to survive the call.
// Field 2 is empty and keeps it without error; field 1 is "A" and keeps it with one.
TEST(ParseI2, OneVariableForResultAndDefault) {
    Split s("A,,B", 4);
    int16_t v = 42;
    bool err = true;
    textinput::PARSI2(s.t, 2, v, v, err, s.buf);
    EXPECT_EQ(v, 42);
    EXPECT_FALSE(err);
    textinput::PARSI2(s.t, 1, v, v, err, s.buf);
    EXPECT_EQ(v, 42);
    EXPECT_TRUE(err);
}

// Field 1 is 150, field 2 is empty and field 3 is no number. Fields 4 and 5 are within the limit
// of 5 and take the default without error; field 6 is past it and is an error.
TEST(ParseR2, DefaultsAndValues) {
    Split s("1.5E2,,x", 5);
    struct Case {
        int k;
        float value;
        bool err;
    } cases[] = {{1, 150.0f, false}, {2, 0.5f, false}, {3, 0.5f, true}, {4, 0.5f, false}, {5, 0.5f, false}, {6, 0.5f, true}};
    for (const auto& c : cases) {
        float v = 99.0f;
        bool err = !c.err;
        textinput::PARSR2(s.t, static_cast<int16_t>(c.k), v, 0.5f, err, s.buf);
        EXPECT_FLOAT_EQ(v, c.value) << c.k;
        EXPECT_EQ(err, c.err) << c.k;
    }
    // One variable for result and default again, here on the empty field 2.
    float x = 7.0f;
    bool err = true;
    textinput::PARSR2(s.t, 2, x, x, err, s.buf);
    EXPECT_FLOAT_EQ(x, 7.0f);
    EXPECT_FALSE(err);
}

TEST(Accessors, EmptyFieldNeverReadsTheTextAfterIt) {
    // Split at the text's own length: no blank follows for an empty field to
    // borrow, and the last character must not leak into it.
    FieldTable t;
    // The limit of 4 is one more than the three fields present, so field 4 is allowed but not
    // reached: the calls with a default return it without error.
    const std::string s = "1,,2";
    textinput::PARSE0(t, 4, s, 4);
    int16_t i = 9;
    bool err = true;
    textinput::PARSEI(t, 2, i, err, s);
    EXPECT_EQ(i, 0);
    EXPECT_FALSE(err);
    textinput::PARSI2(t, 2, i, 5, err, s);
    EXPECT_EQ(i, 5);
    EXPECT_FALSE(err);
    textinput::PARSI2(t, 4, i, 5, err, s);  // not reached by the text
    EXPECT_EQ(i, 5);
    EXPECT_FALSE(err);
    float x = 9.0f;
    textinput::PARSR2(t, 4, x, 2.5f, err, s);
    EXPECT_FLOAT_EQ(x, 2.5f);
    EXPECT_FALSE(err);
    EXPECT_EQ(textinput::field_text(t, 2, s), "");
    EXPECT_EQ(textinput::field_text(t, 3, s), "2");
}

// Quotes are not part of the field's text. The blank and the comma after the closing quote count
// as one separation, so X is field 3 and no empty field comes between.
TEST(Accessors, FieldTextViewsTheSplitText) {
    Split s("NO2 'a b' ,X");
    EXPECT_EQ(textinput::field_text(s.t, 1, s.buf), "NO2");
    EXPECT_EQ(textinput::field_text(s.t, 2, s.buf), "a b");
    EXPECT_EQ(textinput::field_text(s.t, 3, s.buf), "X");
    EXPECT_EQ(textinput::field_text(s.t, 4, s.buf), "");
    EXPECT_EQ(textinput::field_text(s.t, 0, s.buf), "");
}

}  // namespace
