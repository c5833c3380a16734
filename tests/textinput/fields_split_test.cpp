/*
 * Splits lines into fields with PARSE0 and checks the count, the positions and the texts. The
 * second argument selects the work: a limit of 0 or more splits the text, while -1, -2 and -3
 * replace, extend or reset the delimiter characters. That set lives in the FieldTable and carries
 * over from one split to the next, so the order of calls on one table matters. The texts are read
 * back through PARSE1 and PARSE2, which must get the text that was split last.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "textinput/fields.h"

namespace {

using textinput::FieldTable;
using textinput::PARSE0;
using textinput::PARSE1;
using textinput::PARSE2;

// Text of field k as PARSE1 gives it (trailing padding removed).
std::string field(const FieldTable& t, int k, std::string_view str) {
    // An 80-character output, so a longer field would come back cut.
    platform::FixedString<80> out;
    int16_t lout = -1;
    PARSE1(t, static_cast<int16_t>(k), out, lout, 80, str);
    return std::string(out.view().substr(0, static_cast<std::size_t>(lout)));
}

// The line from the start of field k, cut to `maxl` and without its trailing blanks; unlike
// `field`, it does not end where the field ends.
std::string rest(const FieldTable& t, int k, std::string_view str, int maxl = 80) {
    platform::FixedString<80> out;
    int16_t lout = -1;
    PARSE2(t, static_cast<int16_t>(k), out, lout, static_cast<int16_t>(maxl), str);
    return std::string(out.view().substr(0, static_cast<std::size_t>(lout)));
}

std::string padded(std::string s, int width) {
    s.resize(static_cast<std::size_t>(width), ' ');
    return s;
}

// One line with its split limit and the texts expected of all its fields; the size of `fields` is
// also the expected count.
struct SplitCase {
    const char* what;
    std::string text;
    int width;  // split length; the text is blank-padded to it (0: the text's own length)
    int limit;
    std::vector<std::string> fields;
};

class SplitTable : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitTable, GivesTheFields) {
    const SplitCase& c = GetParam();
    // A width of 0 splits the bare text, so "A,,B" is split at length 4 and no blank follows its
    // last character. This catches reads past the end that padding would hide.
    const int width = c.width > 0 ? c.width : static_cast<int>(c.text.size());
    const std::string buf = c.width > 0 ? padded(c.text, width) : c.text;
    FieldTable t;
    int16_t l = static_cast<int16_t>(width);
    PARSE0(t, static_cast<int16_t>(c.limit), buf, l);
    // A wrong count has to end the test here, because the loop below indexes the expected texts by
    // field number up to the count.
    ASSERT_EQ(t.count, static_cast<int16_t>(c.fields.size())) << c.what;
    for (int k = 1; k <= t.count; ++k) EXPECT_EQ(field(t, k, buf), c.fields[static_cast<std::size_t>(k - 1)]) << c.what << " field " << k;
    EXPECT_EQ(field(t, t.count + 1, buf), "") << c.what;
}

// One comma more than there can be fields: each comma ends an empty field, and the split stops
// after 26 of them.
const std::string many_commas(27, ',');

// Blanks and tabs separate but never make an empty field by themselves, whereas two commas do,
// even with a blank between them: "A, ,B" has three fields and "A\t\tC" would have two. A quote
// opens a new field even directly after text, as in "a'b c'". The "=" of the model line is a field
// of its own only because blanks surround it.
INSTANTIATE_TEST_SUITE_P(
    Lines, SplitTable,
    testing::Values(
        SplitCase{"blank and comma", "A B,C", 80, 4, {"A", "B", "C"}},
        SplitCase{"blank between commas", "A, ,B", 80, 26, {"A", "", "B"}},
        SplitCase{"leading blanks", "  A", 80, 26, {"A"}},
        SplitCase{"quoted with blank", "'x y',z", 80, 26, {"x y", "z"}},
        SplitCase{"quote after text", "a'b c'", 80, 26, {"a", "b c"}},
        SplitCase{"empty quotes", "'' z", 80, 26, {"", "z"}},
        SplitCase{"comment", "A ! comment", 80, 26, {"A"}},
        SplitCase{"bang inside quotes", "'a!b'", 80, 26, {"a!b"}},
        SplitCase{"limit stops at blank", "A B C", 80, 2, {"A", "B"}},
        SplitCase{"limit stops at comma", "A,B,C", 80, 2, {"A", "B"}},
        SplitCase{"27 delimiters, limit 26", many_commas, 80, 26, std::vector<std::string>(26, "")},
        SplitCase{"delimiters, limit 1", ",,,", 80, 1, {""}},
        SplitCase{"leading delimiter", ",A", 80, 26, {"", "A"}},
        SplitCase{"double delimiter, padded", "A,,B", 80, 26, {"A", "", "B"}},
        SplitCase{"double delimiter, exact length", "A,,B", 0, 26, {"A", "", "B"}},
        SplitCase{"trailing delimiter, exact length", "A,", 0, 26, {"A", ""}},
        SplitCase{"unclosed quote, padded", "X 'abc", 80, 26, {"X", ""}},
        SplitCase{"unclosed quote, exact length", "X 'abc", 0, 26, {"X", ""}},
        SplitCase{"quote ends the text", "X '", 0, 26, {"X", ""}},
        SplitCase{"quote after delimiter fills the field", "A,'b c'", 80, 26, {"A", "b c"}},
        SplitCase{"text after closing quote", "'ab'cd", 80, 26, {"ab", "cd"}},
        SplitCase{"other quote inside", "\"it's\" b", 80, 26, {"it's", "b"}},
        SplitCase{"comma inside quotes", "'a,b' c", 80, 26, {"a,b", "c"}},
        SplitCase{"tabs separate", "A\tB\t\tC", 80, 26, {"A", "B", "C"}},
        SplitCase{"quoted single blank", "' ' B", 80, 26, {"", "B"}},
        SplitCase{"limit 0", "A B", 80, 0, {}},
        SplitCase{"negative limit", "A B", 80, -5, {}},
        SplitCase{"blank line", "", 80, 26, {}},
        SplitCase{"quote at limit ends the split", "A 'b'", 80, 1, {"A"}},
        SplitCase{"text at limit ends the split", "'a' b", 80, 1, {"a"}},
        SplitCase{"typical model line", "NO2 = 0.5, O3 = 1.0E-3", 80, 26, {"NO2", "=", "0.5", "O3", "=", "1.0E-3"}}));

// `start` is the column after whatever opened the field and `first` is its first character. The
// comma is column 4, so field 2 starts at 5, but its B is at 6. The quote is column 8, so start
// and first of field 3 are both 9, and its last character is 11, before the closing quote.
TEST(Split, PositionsAreOneBasedAndStartFollowsTheOpener) {
    const std::string s = padded("  A, B 'c d'", 80);
    FieldTable t;
    int16_t l = 80;
    PARSE0(t, 26, s, l);
    ASSERT_EQ(t.count, 3);
    EXPECT_EQ(t.start(1), 3);
    EXPECT_EQ(t.first(1), 3);
    EXPECT_EQ(t.last(1), 3);
    EXPECT_EQ(t.start(2), 5);  // just after the comma
    EXPECT_EQ(t.first(2), 6);
    EXPECT_EQ(t.start(3), 9);  // just after the opening quote
    EXPECT_EQ(t.first(3), 9);
    EXPECT_EQ(t.last(3), 11);
    EXPECT_EQ(t.limit, 26);
    EXPECT_EQ(t.text_length, 80);
}

// A limit above 26 is lowered, not refused, and the table records the lowered value.
TEST(Split, LimitIsCutTo26AndFieldsTheTextDidNotReachAreEmpty) {
    const std::string s = padded("A", 80);
    FieldTable t;
    int16_t l = 80;
    PARSE0(t, 40, s, l);
    EXPECT_EQ(t.limit, 26);
    EXPECT_EQ(t.count, 1);
    for (int k = 2; k <= 26; ++k) EXPECT_FALSE(t.has_text(k)) << k;
}

// The 249 blanks put A in column 250 and B in 251, so the split sees only "A". The call lowers the
// caller's length variable to 250, while the table keeps the full 253, which PARSE2 needs to
// return the whole rest.
TEST(Split, OnlyTheFirst250CharactersAreLookedAt) {
    std::string s(249, ' ');
    s += "AB C";
    FieldTable t;
    int16_t l = static_cast<int16_t>(s.size());
    PARSE0(t, 26, s, l);
    EXPECT_EQ(l, 250);
    EXPECT_EQ(t.text_length, 253);
    ASSERT_EQ(t.count, 1);
    EXPECT_EQ(field(t, 1, s), "A");
    // The rest of the line reaches to the length given, past the cut.
    EXPECT_EQ(rest(t, 1, s), "AB C");
}

// Columns 3 to 80 do not exist in the two-character text and count as blanks. The comma still
// opens a second, empty field.
TEST(Split, LengthBeyondTheTextReadsBlanks) {
    const std::string s = "A,";
    FieldTable t;
    PARSE0(t, 26, s, 80);
    ASSERT_EQ(t.count, 2);
    EXPECT_EQ(field(t, 1, s), "A");
    EXPECT_EQ(field(t, 2, s), "");
}

// A negative length makes the call do nothing, whatever its second argument. The count of 2 from
// the first split stays, and the ";" is not taken as a delimiter, so "A;B" remains one field.
TEST(Split, NegativeLengthChangesNothing) {
    FieldTable t;
    const std::string s = "A B";
    PARSE0(t, 26, s, 3);
    PARSE0(t, 26, "X", -1);
    EXPECT_EQ(t.count, 2);
    PARSE0(t, -1, ";", -1);
    PARSE0(t, 26, "A;B", 3);
    EXPECT_EQ(t.count, 1);  // ";" was not installed
}

// A new table has no delimiter yet, only a note that the default is due. The first split installs
// the comma and clears the note.
TEST(DelimiterSet, CommaIsInstalledByTheFirstSplit) {
    FieldTable t;
    EXPECT_TRUE(t.default_pending);
    PARSE0(t, 26, "A,B", 3);
    EXPECT_FALSE(t.default_pending);
    EXPECT_EQ(t.count, 2);
}

// With ";" and "=" in force the text gives A, B and C. After -3 neither separates any more and the
// same text is one field.
TEST(DelimiterSet, MinusOneReplacesMinusThreeRestores) {
    FieldTable t;
    const std::string s = "A;B=C";
    PARSE0(t, -1, ";=", 2);
    PARSE0(t, 26, s, 5);
    ASSERT_EQ(t.count, 3);
    EXPECT_EQ(field(t, 3, s), "C");
    PARSE0(t, 26, "A,B", 3);
    EXPECT_EQ(t.count, 1);  // the set stays in force: "," is ordinary now
    PARSE0(t, -3, "", 0);
    PARSE0(t, 26, s, 5);
    ASSERT_EQ(t.count, 1);
    EXPECT_EQ(field(t, 1, s), "A;B=C");
}

// The ninth character, "i", is dropped without an error, so "1i2h3" splits only at the "h", into
// "1i2" and "3".
TEST(DelimiterSet, MinusOneTakesAtMostEightCharacters) {
    FieldTable t;
    PARSE0(t, -1, "abcdefghi", 9);
    EXPECT_EQ(t.delimiter_count, 8);
    PARSE0(t, 26, "1i2h3", 5);
    EXPECT_EQ(t.count, 2);  // "h" separates, "i" does not
}

// Setting an empty set before the first split still counts as choosing one, so that split does not
// add the comma and "A,B" stays whole.
TEST(DelimiterSet, MinusOneWithZeroLengthKeepsTheSetButClearsThePending) {
    FieldTable t;
    PARSE0(t, -1, "", 0);
    PARSE0(t, 26, "A,B", 3);
    EXPECT_EQ(t.count, 1);  // no delimiter at all was ever installed
}

// Each -2 call starts again from the comma instead of adding to the previous set: after the empty
// one, ";" no longer separates and "A,B;C" is two fields. The comma takes one of the eight places,
// so eight added characters still give a count of 8.
TEST(DelimiterSet, MinusTwoAddsToTheComma) {
    FieldTable t;
    PARSE0(t, -2, ";:", 2);
    PARSE0(t, 26, "A,B;C:D", 7);
    EXPECT_EQ(t.count, 4);
    PARSE0(t, -2, "", 0);
    PARSE0(t, 26, "A,B;C", 5);
    EXPECT_EQ(t.count, 2);
    PARSE0(t, -2, "12345678", 8);
    EXPECT_EQ(t.delimiter_count, 8);
}

// With blank, tab and "=" as the set, runs of them make no empty fields: " = " and the two blanks
// before O3 each separate once. The comma stays inside "1,5".
TEST(DelimiterSet, ModelSectionSetMakesCommaOrdinary) {
    FieldTable t;
    PARSE0(t, -1, " \t=", 3);
    const std::string s = padded("NO2 = 1,5  O3=2", 80);
    PARSE0(t, 26, s, 80);
    ASSERT_EQ(t.count, 4);
    EXPECT_EQ(field(t, 1, s), "NO2");
    EXPECT_EQ(field(t, 2, s), "1,5");
    EXPECT_EQ(field(t, 3, s), "O3");
    EXPECT_EQ(field(t, 4, s), "2");
}

}  // namespace
