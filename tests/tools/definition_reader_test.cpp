// Checks of the definition reader: each bad definition is refused with a
// message that names the file, the line and the problem.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tools/definition_reader.h"

namespace {

// A small valid mechanism; cases append lines to it (line numbers from 9 on).
const std::string kBase =
    "TITLE small\n"                  // 1
    "CONSTANT M 1.0E+06 THIRDBODY\n" // 2
    "BUILDUP  B\n"                   // 3
    "ACTIVE   X Y\n"                 // 4
    "STEADY   S\n"                   // 5
    "COEF D 0.0 DILUTION\n"          // 6
    "COEF E 1.0E-9\n"                // 7
    "RXN R1 X + Y = S ; K 1.0\n";    // 8

// Runs the reader on text in memory. The second argument is the file name that messages must begin
// with; problems are collected in e, so a caller has to look there before it relies on the
// returned mechanism.
zelp::Mechanism read(const std::string& text, zelp::DefinitionErrors& e) {
    return zelp::read_definition("T", "T.QEB", text, e);
}

// One row of the table below. message is a fragment to be found within a reported message, not the
// whole text, and what only labels test failures. text is a std::string so that it can be joined
// to kBase and can hold a NUL character.
struct BadCase {
    const char* what;
    std::string text;
    const char* message;
};

// "T.QEB line <n>: ..." with n from 1 on.
bool names_file_and_line(const std::string& m) {
    const std::string head = "T.QEB line ";
    // Searching backwards from position 0 can match only at the very start, so this is a "begins
    // with" test.
    if (m.rfind(head, 0) != 0) return false;
    std::size_t i = head.size();
    if (i >= m.size() || m[i] < '1' || m[i] > '9') return false;
    while (i < m.size() && m[i] >= '0' && m[i] <= '9') ++i;
    return m.compare(i, 2, ": ") == 0;
}

// Carries one BadCase per test instance; the rows come from the table at the end of this group.
class BadDefinition : public ::testing::TestWithParam<BadCase> {};

// Reads one bad definition and looks for the expected fragment in any of the messages, since a
// single mistake may lead to several. The place, however, is checked on every message, so a
// follow-up message without file and line fails too.
TEST_P(BadDefinition, IsRefusedWithFileLineAndReason) {
    zelp::DefinitionErrors e;
    read(GetParam().text, e);
    // Must stop the test here when nothing was reported, because the failure text below takes the
    // first message.
    ASSERT_FALSE(e.empty()) << GetParam().what;
    bool found = false;
    for (const auto& m : e.messages) found = found || m.find(GetParam().message) != std::string::npos;
    EXPECT_TRUE(found) << GetParam().what << ": first message was " << e.messages.front();
    // Every message says where: the file and a line.
    for (const auto& m : e.messages) EXPECT_TRUE(names_file_and_line(m)) << GetParam().what << ": " << m;
}

// Builds n declarations, one to a line, named by the first letter of the statement and a number:
// many("COEF", 2) gives "COEF C1 1" and "COEF C2 1". Only statements starting with C get a value.
// The added number keeps the names apart from the single-letter ones in kBase.
std::string many(const char* kind, int n) {
    std::string s;
    for (int i = 1; i <= n; ++i)
        s += std::string(kind) + " " + kind[0] + std::to_string(i) + (kind[0] == 'C' ? " 1\n" : "\n");
    return s;
}

// Labels start with Q so that they do not meet R1 of kBase. With up to three digits they stay
// within the four characters a label may have, so Q400 is still valid.
std::string many_reactions(int n) {
    std::string s;
    for (int i = 1; i <= n; ++i) s += "RXN Q" + std::to_string(i) + " X = Y ; K 1\n";
    return s;
}

// Each type takes three lines, with one pair of absorption data, so that the block is valid and
// the number of types is what the reader objects to.
std::string many_photolysis(int n) {
    std::string s;
    for (int i = 1; i <= n; ++i) s += "PHOTOLYSIS P" + std::to_string(i) + "\n 0.3 1.0\nEND\n";
    return s;
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadDefinition,
    ::testing::Values(
        BadCase{"unknown reactant", kBase + "RXN R2 X + Z = Y ; K 1\n", "T.QEB line 9: reaction R2: unknown species Z"},
        BadCase{"unknown product", kBase + "RXN R2 X = 0.5 Z ; K 1\n", "line 9: reaction R2: unknown species Z"},
        BadCase{"unknown coefficient yield", kBase + "RXN R2 X = #NONE Y ; K 1\n", "line 9: unknown coefficient NONE"},
        BadCase{"build-up reactant", kBase + "RXN R2 B + X = Y ; K 1\n", "build-up species B cannot react"},
        BadCase{"two steady-state reactants", kBase + "RXN R2 S + S = Y ; K 1\n", "more than one steady-state reactant"},
        BadCase{"label used twice", kBase + "RXN R1 X = Y ; K 1\n", "line 9: reaction label R1 is used twice"},
        BadCase{"label too long", kBase + "RXN R12345 X = Y ; K 1\n", "must be 1-4 characters"},
        BadCase{"unknown shared reaction", kBase + "RXN R2 X = Y ; SAME R9\n", "no reaction is labelled R9"},
        BadCase{"shares a shared constant", kBase + "RXN R2 X = Y ; SAME R1\nRXN R3 Y = X ; SAME R2\n",
                "line 10: reaction R3: reaction R2 has no rate constant of its own"},
        BadCase{"table from a later reaction", kBase + "RXN R2 X = Y ; TTAB 280 R1 300 R3\nRXN R3 Y = X ; K 1\n",
                "table reaction R3 must come before it"},
        BadCase{"table temperatures not increasing", kBase + "RXN R2 X = Y ; TTAB 300 R1 280 R1\n",
                "table temperatures must increase"},
        BadCase{"unknown photolysis type", kBase + "COEF L 1\nCOEF LF 1\nRXN R2 X = Y ; PHOT NOPE\n",
                "unknown photolysis type NOPE"},
        BadCase{"bad rate words", kBase + "RXN R2 X = Y ; ARR\n", "rate is one of"},
        BadCase{"missing semicolon", kBase + "RXN R2 X = Y K 1\n", "RXN label reactants = products ; rate"},
        BadCase{"fall-off with zero high-pressure limit", kBase + "RXN R2 X = Y ; FALL 1 0 0 0 0 0 0.6 1\n",
                "fall-off needs"},
        BadCase{"species declared twice", kBase + "ACTIVE X\n", "line 9: species X is already declared (line 4)"},
        BadCase{"unknown statement", kBase + "REACTION R2 X = Y ; K 1\n", "line 9: unknown statement \"REACTION\""},
        BadCase{"unknown role", kBase + "COEF F 1 SPEED\n", "unknown coefficient role SPEED"},
        BadCase{"role twice", kBase + "COEF F 1 DILUTION\n", "role DILUTION given twice"},
        BadCase{"coefficient named like a photolysis type", kBase + "COEF P1 1\nPHOTOLYSIS P1\n 0.3 1\nEND\n",
                "has the name of a photolysis type"},
        BadCase{"photolysis without END", kBase + "PHOTOLYSIS P1\n 0.3 1\n", "has no END line"},
        BadCase{"odd absorption data", kBase + "PHOTOLYSIS P1\n 0.3 1 0.4\nEND\n", "must come in pairs"},
        BadCase{"TCOEF without TTABLE", kBase + "TCOEF E 1.0\n", "TCOEF needs a TTABLE line"},
        BadCase{"TCOEF with too few values", kBase + "TTABLE 280 300\nTCOEF E 1.0\n", "one value per table temperature"},
        BadCase{"five table temperatures", kBase + "TTABLE 270 280 290 300 310\n", "1 to 4 temperatures"},
        BadCase{"CONSTR with an unknown coefficient", kBase + "CONSTR #E = 1 - #NONE\n", "unknown coefficient NONE"},
        BadCase{"CONSTR incomplete", kBase + "CONSTR #E = 1 -\n", "expression is incomplete"},
        BadCase{"CONSTR species form without coefficient", kBase + "CONSTR X += Y\n", "species += species * #coefficient"},
        BadCase{"steady-state formed from a later one",
                "TITLE t\nACTIVE X\nSTEADY S1 S2\nCOEF D 0\nCOEF E 1\nRXN R1 X = S2 ; K 1\nRXN R2 S2 = S1 ; K 1\n"
                "RXN R3 S1 = S2 ; K 1\n",
                "line 7: reaction R2: steady-state species S1 is formed from S2, which is not declared before it"},
        BadCase{"fewer than two coefficients", "TITLE t\nACTIVE X\nCOEF D 0\nRXN R1 X = ; K 1\n",
                "COEF(1) (first-order loss"},
        BadCase{"photolysis without COEF(4)", kBase + "PHOTOLYSIS P1\n 0.3 1\nEND\nRXN R2 X = Y ; PHOT P1\n",
                "the light factor COEF(4)"},
        BadCase{"light C(1) without constant species",
                "TITLE t\nLIGHT C(1)\nACTIVE X\nCOEF D 0\nCOEF E 1\nPHOTOLYSIS P1\n 0.3 1\nEND\nRXN R1 X = ; PHOT P1\n",
                "the light factor C(1) needs a constant species"},
        BadCase{"no title", "ACTIVE X\nCOEF D 0\nCOEF E 1\n", "T.QEB line 3: the mechanism has no TITLE"},
        BadCase{"no title in an empty file", "", "T.QEB line 1: the mechanism has no TITLE"},
        // Control characters, wherever they stand; a TAB is a blank.
        BadCase{"carriage return inside a title", "TITLE x\r#include <cstdlib>\n" + kBase.substr(12),
                "T.QEB line 1: the line holds the control character 0x0D"},
        BadCase{"NUL in a title", std::string("TITLE a\0b\n", 10) + kBase.substr(12),
                "T.QEB line 1: the line holds the control character 0x00"},
        BadCase{"escape in a comment", kBase + "! note \x1b[2J\n", "T.QEB line 9: the line holds the control character 0x1B"},
        BadCase{"DEL in a species list", kBase + "ACTIVE Z\x7f\n", "line 9: the line holds the control character 0x7F"},
        // Numbers the model file and the generated code cannot hold.
        BadCase{"rate constant beyond single precision", kBase + "RXN R2 X = Y ; K 1E39\n",
                "T.QEB line 9: the number 1E39 is outside the single-precision range"},
        BadCase{"coefficient default beyond single precision", kBase + "COEF SSDEN 1E39\n",
                "line 9: the number 1E39 is outside the single-precision range"},
        BadCase{"negative yield beyond single precision", kBase + "RXN R2 X = -4E38 Y ; K 1\n",
                "line 9: the number -4E38 is outside the single-precision range"},
        BadCase{"absorption value beyond single precision", kBase + "PHOTOLYSIS P1\n 0.3 1.0E+300\nEND\n",
                "line 10: the number 1.0E+300 is outside the single-precision range"},
        BadCase{"number beyond double precision", kBase + "CONSTANT Q 1E999\n",
                "line 9: the number 1E999 is outside the single-precision range"},
        BadCase{"Arrhenius constant that overflows", kBase + "RXN R2 X = Y ; ARR 1E38 -100\n",
                "line 9: reaction R2: the rate constant at the default temperature is outside the single-precision range"},
        BadCase{"CONSTR product that overflows", kBase + "CONSTR #E = 1E30*1E30*#D\n",
                "line 9: CONSTR: a product of numbers is outside the single-precision range"},
        BadCase{"141 species", kBase + many("UNCLASSED", 136), "T.QEB line 144: too many species: 141, at most 140"},
        BadCase{"65 active species", kBase + many("ACTIVE", 63), "T.QEB line 71: too many active species: 65, at most 64"},
        BadCase{"31 build-up species", kBase + many("BUILDUP", 30), "too many build-up species: 31, at most 30"},
        BadCase{"401 reactions", kBase + many_reactions(400), "T.QEB line 408: too many reactions: 401, at most 400"},
        BadCase{"25 photolysis types", kBase + many_photolysis(25), "too many photolysis types: 25, at most 24"},
        BadCase{"918 named coefficients", kBase + many("COEF", 916),
                "too many named coefficients (photolysis rates and the three light coefficients included): 921"}));

// The counterpart of the limit cases above: each count reaches its maximum and no message may
// appear. With those of kBase there are 62 + 2 active and 29 + 1 build-up species and 399 + 1
// reactions. The 917 - 24 - 2 = 891 coefficients, D and E, and 24 photolysis rates make 917, and
// the three light coefficients bring them to 920.
TEST(Definition, LimitsThemselvesAreAccepted) {
    zelp::DefinitionErrors e;
    const auto m = read(kBase + many("ACTIVE", 62) + many("BUILDUP", 29) + many_reactions(399) + many_photolysis(24) +
                            many("COEF", 917 - 24 - 2),
                        e);
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(e.empty()) << e.messages.front();
    EXPECT_EQ(m.nact, 64);
    EXPECT_EQ(m.nbuild, 30);
    EXPECT_EQ(m.reactions.size(), 400u);
    EXPECT_EQ(m.phot.size(), 24u);
    // coefs holds the declared coefficients and the photolysis rates, but not the three light
    // coefficients, which are added here.
    EXPECT_EQ(m.coefs.size() + 3, 920u);
}

// Follows one valid definition into the numbers of the mechanism. The vectors are indexed from 0,
// while the numbers stored in them count from 1: reactions[1] is R2, but a stored reaction number
// 2 also means R2. The rate constant at the end comes to about 186.9, from 1000 * exp(-1.677).
TEST(Definition, PlacesSpeciesCoefficientsAndParametersAsTheModelFileNeedsThem) {
    zelp::DefinitionErrors e;
    const auto m = read(kBase + "COEF L 1\nCOEF LF 0.5\nPHOTOLYSIS P1\n 0.3 1\nEND\n"
                                "RXN R2 S = 2 X + 0.5 Y ; ARR 1.0E+3 1.0 2.0\n"
                                "RXN R3 X + HV = 2 Y ; PHOT P1 #LF\n"
                                "RXN R4 X + X = ; RATIO 3.0 R2\n"
                                "RXN R5 X = ; TTAB 250 R1 350 R2\n",
                        e);
    ASSERT_TRUE(e.empty()) << e.messages.front();
    // Class order: constant, build-up, active, steady-state.
    EXPECT_EQ(m.species[0].name, "M");
    EXPECT_EQ(m.species[1].name, "B");
    EXPECT_EQ(m.species[4].name, "S");
    // S is the fifth species overall but the first of its class.
    EXPECT_EQ(m.species[4].class_index, 1);
    // M is the species marked THIRDBODY, and D the coefficient marked DILUTION; each is number 1
    // of its own list.
    EXPECT_EQ(m.ispm, 1);
    EXPECT_EQ(m.idil, 1);
    // The photolysis rate is a named coefficient after the declared ones.
    EXPECT_EQ(m.phot[0].coef, 5);
    // D, E, L and LF take 1 to 4, so P1 becomes coefficient 5, at index 4.
    EXPECT_EQ(m.coefs[4].name, "P1");
    // Literal yields become shared constants from 921 on; 1 needs none.
    ASSERT_EQ(m.constants.size(), 2u);
    // Three yields need a constant, 2 and 0.5 in R2 and 2 in R3, but the equal values share one
    // entry.
    EXPECT_EQ(m.constants[0], 2.0);
    EXPECT_EQ(m.constants[1], 0.5);
    // R3 points to the first constant, the same 2 that R2 brought in.
    EXPECT_EQ(m.reactions[2].products[0].yield.coef, 921);
    // The yield #LF refers to the declared coefficient 4 directly and makes no constant.
    EXPECT_EQ(m.reactions[2].phot_yield.coef, 4);
    // Parameters: Arrhenius at 1, the table's temperatures after it; IPAR by type.
    EXPECT_EQ(m.reactions[1].ipar, 1);
    EXPECT_EQ(m.reactions[2].ipar, 1);  // photolysis type
    // ipar has a different meaning for each rate type, so it can be read only together with the
    // type of the reaction.
    EXPECT_EQ(m.reactions[3].ipar, 2);  // the reaction whose constant is scaled
    EXPECT_EQ(m.reactions[4].ipar, 1);  // position in LTEMP
    // The entry for R5 reads: temperatures from parameter 4 on, 2 of them, then the reactions R1
    // and R2. Parameters 1 to 3 belong to the Arrhenius constant of R2.
    EXPECT_EQ((std::vector<int>{4, 2, 1, 2}), m.ltemp);
    // Three Arrhenius values and two table temperatures; the factor of RATIO and the constant of
    // R1 take no place here.
    EXPECT_EQ(m.par.size(), 5u);
    EXPECT_EQ(m.reactions[3].rk, 3.0);  // the factor
    // X + X stays as two entries and is not merged into one.
    EXPECT_EQ(m.reactions[3].reactants.size(), 2u);
    EXPECT_EQ(m.reactions[2].reactants.size(), 1u);  // HV is not a reactant
    // At T300 the power term is 1: k = A exp(-EA/RT).
    EXPECT_NEAR(m.reactions[1].rk, 1.0e3 * std::exp(-1.0 / (0.0019872 * 300.0)), 1e-9);
}

}  // namespace
