/*
 * Trims, shifts and joins blank-padded texts and lines up the tokens of an input line in 16-column
 * slots. FixedString keeps a constant size, so the tests look at what lies behind the result as
 * well as at the result.
 */
#include <gtest/gtest.h>

#include <string>

#include "textinput/helpers_text.h"

namespace {

using platform::FixedString;

TEST(Lenstr, TrimmedLength) {
    struct Case {
        const char* s;
        int n;
        int len;
    } cases[] = {
        {"AB  ", 4, 2}, {"    ", 4, 0}, {"AB", 0, 0}, {"AB", -3, 0}, {"A B ", 4, 3},
        {"ABCD", 2, 2},  // only S(1:N) counts
        {"AB", 10, 2},   // past the text: blanks
        {"\tX\t", 3, 3}, // a TAB is not a blank
    };
    for (const auto& c : cases) EXPECT_EQ(textinput::LENSTR(c.s, static_cast<int16_t>(c.n)), c.len) << '"' << c.s << '"';
}

// Only leading blanks go; " A B" keeps its inner one. The X in the last of the 16 columns needs
// the longest shift.
TEST(Movlft, LeftJustifies) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"   NO2", "NO2"}, {"NO2", "NO2"}, {"", ""}, {"               X", "X"}, {" A B", "A B"},
    };
    for (const auto& c : cases) {
        FixedString<16> s(c.in);
        textinput::MOVLFT(s);
        EXPECT_EQ(s.view(), FixedString<16>(c.out).view()) << '"' << c.in << '"';
    }
}

TEST(Filnam, JoinsUpToTheFirstBlank) {
    // The marks show which columns are written. The blank first part adds nothing, and "RUN5" and
    // ".LOG" give 4 + 4 = 8.
    FixedString<20> name("####################");
    int16_t n = -1;
    textinput::FILNAM(n, name, "    ", "RUN5 ", ".LOG ");
    EXPECT_EQ(n, 8);
    EXPECT_EQ(name.view(), "RUN5.LOG############");  // the rest is left as it was

    name.clear();
    // "CALC 12" adds only "CALC", so the length is 4 + 4 + 4 = 12.
    textinput::FILNAM(n, name, "OUT/", "CALC 12", ".DAT");
    EXPECT_EQ(n, 12);
    EXPECT_EQ(name.trimmed(), "OUT/CALC.DAT");

    textinput::FILNAM(n, name, "", "", "");
    EXPECT_EQ(n, 0);
}

// The parts make ten characters for a six-character output; the length reports the six that were
// stored.
TEST(Filnam, LongNameIsCutToTheOutput) {
    FixedString<6> name;
    int16_t n = -1;
    textinput::FILNAM(n, name, "ABCD", "EFGH", "IJ");
    EXPECT_EQ(n, 6);
    EXPECT_EQ(name.view(), "ABCDEF");
}

// The 16-column slots of a line as texts without their leading blanks.
std::string slot(const FixedString<80>& line, int k) {
    // Slot k begins at offset 16 * (k - 1), so slot 2 covers columns 17 to 32.
    std::string s(line.view().substr(static_cast<std::size_t>(16 * (k - 1)), 16));
    // In a blank slot the search finds nothing and returns npos; taking the smaller of that and
    // the size gives "" instead of an out_of_range exception.
    return s.substr(std::min(s.find_first_not_of(' '), s.size()));
}

// A blank after a token already ends it, so the "=" in "A =3" closes an empty slot, while "A=3"
// has none; blanks after a delimiter are skipped. A token of 20 letters runs on into the next slot
// after 16. Counts of 0 and 7 both become 5, the number of slots in 80 columns.
TEST(Alin16, RealignsTokensIntoSlots) {
    struct Case {
        const char* line;
        int n;
        int n_after;
        std::vector<std::string> slots;
    } cases[] = {
        {"1.5, 2 3", 3, 3, {"1.5", "2", "3"}},
        {"A =3", 3, 3, {"A", "", "3"}},
        {"A=3", 3, 3, {"A", "3", ""}},
        {"A,,B", 3, 3, {"A", "", "B"}},
        {"A , B", 3, 3, {"A", "", "B"}},
        {"A, B", 3, 3, {"A", "B", ""}},
        {"  A\t\tB", 2, 2, {"A", "B"}},
        {"A ! B C", 3, 3, {"A", "", ""}},
        {"! A", 2, 2, {"", ""}},
        {"ABCDEFGHIJKLMNOPQRST X", 3, 3, {"ABCDEFGHIJKLMNOP", "QRST", "X"}},
        {"ABCDEFGHIJKLMNOP X", 2, 2, {"ABCDEFGHIJKLMNOP", "X"}},
        {"1 2 3 4 5 6", 7, 5, {"1", "2", "3", "4", "5"}},
        {"1 2", 0, 5, {"1", "2", "", "", ""}},
        {"", 2, 2, {"", ""}},
    };
    for (const auto& c : cases) {
        FixedString<80> line(c.line);
        int16_t n = static_cast<int16_t>(c.n);
        textinput::ALIN16(n, line);
        EXPECT_EQ(n, c.n_after) << c.line;
        for (int k = 1; k <= n; ++k) EXPECT_EQ(slot(line, k), c.slots[static_cast<std::size_t>(k - 1)]) << c.line << " slot " << k;
    }
}

// With N = 2 only columns 1 to 32 are rewritten, so TAIL stays at column 41.
TEST(Alin16, SlotsAreRightJustifiedAndLaterColumnsKept) {
    std::string text = "1.5, 2";
    text.resize(40, ' ');
    text += "TAIL";
    FixedString<80> line(text);
    int16_t n = 2;
    textinput::ALIN16(n, line);
    EXPECT_EQ(line.view().substr(0, 32), "             1.5               2");
    EXPECT_EQ(line.view().substr(32, 12), "        TAIL");
}

// The X in column 17 lies just past the one slot: it is neither moved into it nor erased.
TEST(Alin16, OnlyTheFirst16NColumnsAreScanned) {
    std::string text(16, ' ');
    text += "X";
    FixedString<80> line(text);
    int16_t n = 1;
    textinput::ALIN16(n, line);
    EXPECT_EQ(slot(line, 1), "");
    EXPECT_EQ(line(17), 'X');
}

TEST(Alin16, LongerLineBufferUsesItsFirst80Columns) {
    FixedString<160> line("7 8");
    int16_t n = 2;
    textinput::ALIN16(n, line);
    EXPECT_EQ(line.view().substr(0, 32), "               7               8");
}

}  // namespace
