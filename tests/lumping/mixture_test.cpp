// The lumping of mixtures, run through FENDRIL: weights, group choice,
// substitutions, renaming, NOLUMP, prefixes, test groups, numbering, the
// range mode's Arrhenius fits, and the limits.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/lumping/lumping_support.h"

namespace {

using lumping_test::columns;
using lumping_test::crlf;

// A general-form data set: each species with the parameter PP; its OH rate
// constant is set by the control file's FIXKOH lines.
std::string data_set(const std::vector<std::pair<std::string, std::string>>& species) {
    // The heading is followed by three lines per species: the name in column 1 with 1.0E-12 in
    // column 31, the PP value, and a blank line that ends the entry. A test that needs its own OH
    // rate constants must give FIXKOH lines, since the 1.0E-12 is the same for each species here.
    std::string s = "x 1 300\n 1 PP\n";
    for (const auto& [name, pp] : species) s += columns({{1, name}, {31, "1.0E-12"}}) + "\nPP " + pp + "\n\n";
    return s;
}

// Fixture for runs of the program on small control files. A test writes its data sets first, by
// sets() or by hand, and then calls lump(), which writes the three remaining inputs and runs. The
// PARM lines of parms() name the files that sets() writes, so the two go together.
class Mixture : public lumping_test::FendrilRun {
protected:
    // Runs `input` with MODELING.PRM `prm` and the control file CTL.LPC; the output lines after "! Lumping T".
    std::vector<std::string> lump(const std::string& input, const std::string& control,
                                  const std::string& prm = "DFLMOD=QURN\nLPC=CTL\n", int expected_status = 0) {
        write("MODELING.PRM", prm);
        write("CTL.LPC", control);
        write("RUN.INP", input);
        // The status is checked without ending the test, and the console text is shown if it
        // differs. Tests that expect status 2 ignore the returned lines and look at the messages
        // and the files left behind.
        EXPECT_EQ(fendril({"RUN.INP", "RUN.INT"}), expected_status) << console();
        return test_support::text_lines(read("RUN.INT"));
    }
    // For P1, P2 and the Q and R species PP is the OH rate constant of koh() divided by 1000, so a
    // correct average shows the same digits in both output lines. P3 breaks the pattern on
    // purpose: PP 5 beside 999.9 tells the two apart.
    void sets() {
        write("T1.PRM", data_set({{"P1", "1"}, {"P2", "3"}, {"P3", "5"}}));
        write("T2.PRM", data_set({{"Q1", "1"}, {"Q2", "3"}}));
        write("T3.PRM", data_set({{"R1", "1"}, {"R2", "3"}}));
    }
    // P3 lies just under 1000 and P1 exactly on it, which is what the lower bound test needs.
    // Changing either value moves a species to another group there.
    static std::string koh() { return "FIXKOH P1 1000\nFIXKOH P2 3000\nFIXKOH P3 999.9\nFIXKOH Q1 1000\nFIXKOH Q2 3000\n"
                                      "FIXKOH R1 1000\nFIXKOH R2 3000\n"; }
    // The first number is the species type: it ties the species of a file to the GROUP lines that
    // begin with the same number.
    static std::string parms() { return "PARM 1 1 T1.PRM\nPARM 2 1 T2.PRM\nPARM 3 1 T3.PRM\n"; }
};

TEST_F(Mixture, TheThreeWeightsAverageTheGroupsAsWeighted) {
    sets();
    // Each type gets the same amounts and rate constants, so just the weight, the fourth value
    // after GROUP, differs. Weight 0 gives (0.1*1000 + 0.3*3000) / 0.4 = 2500. Weight 1 has w =
    // 0.1*0.63212 = 0.063212 and 0.3*0.95021 = 0.285064, so kOH = 918.40 / 0.348276 = 2637.0 and
    // the amount is 0.348276 / 0.92842 = 0.37513.
    const auto out = lump(".LUMP\nP1 0.1\nP2 0.3\nQ1 0.1\nQ2 0.3\nR1 0.1\nR2 0.3\n.\n",
                          "INTOH 1000\n" + parms() + "GROUP 1 AMT1 A1 0 0\nGROUP 2 REA1 R1 1 0\nGROUP 3 KOH1 K1 2 0\n" + koh());
    // Weight 1: w = a (1 - exp(-k INTOH)) with INTOH = 1.0E-3 ppm-min; amount = W / (1 - exp(-kOH INTOH)).
    // Weight 2: kOH = (a1 k1**2 + a2 k2**2) / (a1 k1 + a2 k2) = 2800; amount = (a1 k1 + a2 k2) / kOH.
    EXPECT_EQ(out, (std::vector<std::string>{
                       "! Lumping T =   300.00", "AMT1      4.0000E-01", "K(A1OH)   2.5000E+03", "A1PP      2.5000E+00 ",
                       "REA1      3.7513E-01", "K(R1OH)   2.6370E+03", "R1PP      2.6370E+00 ", "KOH1      3.5714E-01",
                       "K(K1OH)   2.8000E+03", "K1PP      2.8000E+00 "}));
}

TEST_F(Mixture, AVeryLargeIntegratedOhMakesEveryMemberReactFully) {
    sets();
    // exp(-k INTOH) underflows to 0: the weights are the amounts, no arithmetic stop.
    const auto out = lump(".LUMP\nP1 0.1\nP2 0.3\n.\n", "INTOH 1.0E15\n" + parms() + "GROUP 1 REA1 R1 1 0\n" + koh());
    // The divisor 1 - exp(-kOH INTOH) becomes 1 as well, so weight 1 ends at the plain sum 0.4 and
    // the mean 2500 that weight 0 gives for the same members.
    EXPECT_EQ(out, (std::vector<std::string>{"! Lumping T =   300.00", "REA1      4.0000E-01", "K(R1OH)   2.5000E+03",
                                             "R1PP      2.5000E+00 "}));
}

TEST_F(Mixture, GroupsTakeSpeciesFromTheirLowerBoundOn) {
    sets();
    // P3 at 999.9 misses the bound 1000 and falls to LOW1. P1 at exactly 1000 belongs to the
    // higher bound, and of two groups with that bound the first, MID1, takes it. Q1 has a group of
    // its type but lies below its bound 5000, so it is inert; R1 has no group of its type at all,
    // which is reported although the run still ends with status 0.
    const auto out = lump(".LUMP\nP1 0.1\nP3 0.2\nQ1 0.3\nR1 0.4\n.\n",
                          "PARM 1 1 T1.PRM\nPARM 2 1 T2.PRM\nPARM 3 1 T3.PRM\nGROUP 1 LOW1 L1 0 0\n"
                          "GROUP 1 MID1 M1 0 1000\nGROUP 1 MID2 M2 0 1000\nGROUP 2 FAST F1 0 5000\n" + koh());
    EXPECT_EQ(out, (std::vector<std::string>{"! Lumping T =   300.00", "! INERT = Q1      ",
                                             "! Error.  Undefined group for R1      .", ".NAME LOW1 P3      ",
                                             "P3        2.0000E-01", "K(L1OH)   9.9990E+02", "L1PP      5.0000E+00 ",
                                             ".NAME MID1 P1      ", "P1        1.0000E-01", "K(M1OH)   1.0000E+03",
                                             "M1PP      1.0000E+00 "}));
    EXPECT_NE(console().find("! Error.  Undefined group for R1      ."), std::string::npos);
}

TEST_F(Mixture, FactorsAndSubstitutionChainsScaleTheAmounts) {
    sets();
    // The factors multiply along the chain: 0.1 * 2 (#FAC) * 2 (X to Y) * 3 (Y to P1) = 1.2. The
    // zero amount of NOTHING leaves no output line. A line that starts with a blank, or whose
    // amount cannot be read, is copied as it stands and comes ahead of the lumped results.
    const auto out = lump(".LUMP\n#FAC 2\nX 0.1\nNOTHING 0\n  a copied line\nETHANE oops\n.\n",
                          parms() + "GROUP 1 ALK1 A1 0 0\nREPLACE\nX Y 2\nY P1 3\nEND\n" + koh());
    EXPECT_EQ(out, (std::vector<std::string>{"! Lumping T =   300.00", "  a copied line", "ETHANE oops",
                                             ".NAME ALK1 P1      ", "P1        1.2000E+00", "K(A1OH)   1.0000E+03",
                                             "A1PP      1.0000E+00 "}));
}

TEST_F(Mixture, ASubstitutionCycleIsAnErrorEndNamingTheSpecies) {
    sets();
    // The old status file is put there so that its absence afterwards shows that the failed run
    // removed it, and not merely that none was written.
    write("STATUS.TMP", "OLD\r\n");
    lump(".LUMP\nP1 1\nA 0.1\n.\n", parms() + "GROUP 1 ALK1 A1 0 0\nREPLACE\nA B\nB C\nC A\nEND\n",
         "DFLMOD=QURN\nLPC=CTL\n", 2);
    // The message names the species of the mixture where the chain began, not the member at which
    // the cycle closed. The valid P1 line before it does not save the output file.
    EXPECT_NE(console().find("SUBSTITUTIONS FORM A CYCLE FOR SPECIES = \"A\""), std::string::npos) << console();
    EXPECT_FALSE(exists("RUN.INT"));
    EXPECT_FALSE(exists("STATUS.TMP"));
}

TEST_F(Mixture, SingleMembersAreRenamedUnlessNorenameAndStayModelSpecies) {
    sets();
    // P1 and Q1 are the single members of two groups, so both would be renamed without NORENAME.
    // The second mixture repeats just the amounts, because the rate constants and PP of both
    // groups are already written.
    const auto out = lump(".LUMP\nP1 0.1\nQ1 0.2\nNORENAME\n.\n.LUMP\nP1 0.5\nQ1 0.6\n.\n",
                          parms() + "GROUP 1 ALK1 A1 0 0\nGROUP 2 ARO1 R1 0 0\n" + koh());
    // NORENAME takes effect at once and lasts: the first mixture is already written without .NAME.
    EXPECT_EQ(out, (std::vector<std::string>{"! Lumping T =   300.00", "ALK1      1.0000E-01", "K(A1OH)   1.0000E+03",
                                             "A1PP      1.0000E+00 ", "ARO1      2.0000E-01", "K(R1OH)   1.0000E+03",
                                             "R1PP      1.0000E+00 ", "ALK1      5.0000E-01", "ARO1      6.0000E-01"}));
    // P2 is alone in the group the second time, so 0.7 is its amount, yet its rate constant 3000
    // appears nowhere in the output.
    const auto renamed = lump(".LUMP\nP1 0.1\n.\n.LUMP\nP1 0.5\nP2 0.7\n.\n", parms() + "GROUP 1 ALK1 A1 0 0\n" + koh());
    // The renamed member is a model species from then on: the later mixture gives it explicitly;
    // the group keeps its first member and its written rate constants, so only its amount follows.
    EXPECT_EQ(renamed, (std::vector<std::string>{"! Lumping T =   300.00", ".NAME ALK1 P1      ", "P1        1.0000E-01",
                                                 "K(A1OH)   1.0000E+03", "A1PP      1.0000E+00 ", "P1        5.0000E-01",
                                                 "ALK1      7.0000E-01"}));
}

TEST_F(Mixture, AfterResetEveryMixtureStartsAfreshAndForgetsItsRenamedMembers) {
    sets();
    // The third mixture lists P2 before P1 but P1 is written first: model species come ahead of
    // the groups. The rate constants of ALK1 are written again in each mixture after RESET, unlike
    // in a run without it, where they appear once.
    const auto out = lump(".LUMP\nP1 0.1\nRESET\n.\n.LUMP\nP2 0.2\n.\n.LUMP\nP2 0.3\nP1 0.4\n.\n",
                          parms() + "GROUP 1 ALK1 A1 0 0\n" + koh());
    // RESET takes effect from the next mixture on: P1, renamed before it, stays a model
    // species; P2, renamed after it, is forgotten at the end of its mixture.
    EXPECT_EQ(out, (std::vector<std::string>{
                       "! Lumping T =   300.00", ".NAME ALK1 P1      ", "P1        1.0000E-01", "K(A1OH)   1.0000E+03",
                       "A1PP      1.0000E+00 ", ".NAME ALK1 P2      ", "P2        2.0000E-01", "K(A1OH)   3.0000E+03",
                       "A1PP      3.0000E+00 ", "P1        4.0000E-01", ".NAME ALK1 P2      ", "P2        3.0000E-01",
                       "K(A1OH)   3.0000E+03", "A1PP      3.0000E+00 "}));
}

TEST_F(Mixture, NolumpGivesEverySpeciesAGroupOfItsOwn) {
    sets();
    // Both groups have the bound 0, so the second can be reached here just because NOLUMP hands
    // out the groups of a type one by one. P1 and P2 use them up and P3 is left over: it is
    // dropped with two messages while the run goes on to a normal end.
    const auto out = lump(".LUMP\nNOLUMP\nP1 0.1\nP2 0.3\nP3 0.5\n.\n",
                          parms() + "GROUP 1 ALK1 A1 0 0\nGROUP 1 ALK2 A2 0 0\n" + koh());
    EXPECT_EQ(out, (std::vector<std::string>{"! Lumping T =   300.00", "! Too many type       1 species for NOLUMP",
                                             "! Error.  Undefined group for P3      .", ".NAME ALK1 P1      ",
                                             "P1        1.0000E-01", "K(A1OH)   1.0000E+03", "A1PP      1.0000E+00 ",
                                             ".NAME ALK2 P2      ", "P2        3.0000E-01", "K(A2OH)   3.0000E+03",
                                             "A2PP      3.0000E+00 "}));
    EXPECT_NE(console().find("Too many type       1 species for NOLUMP option"), std::string::npos);
}

TEST_F(Mixture, PrefixesTakeUpToFourCharacters) {
    sets();
    // ETHANE is in no data set and passes through as an explicit species. Names are cut to eight
    // characters after the prefix is added: ABCD and ETHANE give ABCDETHA, and ABCDEF counts as
    // ABCD. A group's amount line takes the prefix but its rate constants do not. The last one is
    // (0.1*1000 + 0.2*3000) / 0.3 = 2333.3.
    const auto out = lump(".LUMPPRE\n.LUMP\nETHANE 1\n.\n.LUMPPRE A\n.LUMP\nETHANE 1\n.\n.LUMPPRE ABCD\n.LUMP\nETHANE 1\n"
                          ".\n.LUMPPRE ABCDEF\n.LUMP\nETHANE 1\nRESET\n.\n.LUMPPRE XY\n.LUMP\nP1 0.1\nP2 0.2\n.\n",
                          parms() + "GROUP 1 ALK1 A1 0 0\n" + koh());
    EXPECT_EQ(out, (std::vector<std::string>{"! Lumping T =   300.00", "ETHANE    1.0000E+00", "AETHANE   1.0000E+00",
                                             "ABCDETHA  1.0000E+00", "ABCDETHA  1.0000E+00", "XYALK1    3.0000E-01",
                                             "K(A1OH)   2.3333E+03", "A1PP      2.3333E+00 "}));
}

TEST_F(Mixture, TestMixturesUseTheTestGroupsUnnumbered) {
    sets();
    // GROUP lines after GROUP=TEST belong to the test groups. With the MPR line ordinary groups
    // are renumbered, so the digit 7 left in TST7 and a status line without added digits show that
    // test mixtures stay out of the numbering.
    const auto out = lump(".LUMP TEST\nP1 0.1\nP2 0.3\n.\n",
                          parms() + "GROUP 1 ALK1 A1 0 0\nGROUP=TEST\nGROUP 1 TST7 T7 0 0\n" + koh(),
                          "DFLMOD=QURN\nMPR=QURN\nLPC=CTL\n");
    EXPECT_EQ(out, (std::vector<std::string>{"! Lumping T =   300.00", "TST7      4.0000E-01", "K(T7OH)   2.5000E+03",
                                             "T7PP      2.5000E+00 "}));
    EXPECT_EQ(status_line(), "QURN");
}

TEST_F(Mixture, LumpedGroupsAreNumberedFromTheLowestGroupNumberOfTheirType) {
    sets();
    const std::string control = parms() + "GROUP 1 ALK2 A2 0 0\nGROUP 1 ALK3 A3 0 2000\nGROUP 2 ARO5 R5 0 0\n" + koh();
    // P2 at 3000 reaches the bound 2000 and so belongs to ALK3. The numbering also changes the
    // short name, from A3 to A2, so that the amount and its rate constants still match. Each type
    // counts on its own: ARO5 keeps its 5 as the lowest of type 2.
    const auto out = lump(".LUMP\nP2 0.1\nQ1 0.2\n.\n", control, "DFLMOD=QURN\nMPR=QURN\nLPC=CTL\n");
    // Only ALK3 is used: as the first type-1 group of the run it is numbered 2, the type's lowest digit.
    EXPECT_EQ(out, (std::vector<std::string>{"! Lumping T =   300.00", ".NAME ALK2 P2      ", "P2        1.0000E-01",
                                             "K(A2OH)   3.0000E+03", "A2PP      3.0000E+00 ", ".NAME ARO5 Q1      ",
                                             "Q1        2.0000E-01", "K(R5OH)   1.0000E+03", "R5PP      1.0000E+00 "}));
    // The digits after the name agree with one group used of each of the two types; two groups of
    // a single type give QURN2 in the next test.
    EXPECT_EQ(status_line(), "QURN11");
}

TEST_F(Mixture, ANumberPastNineShowsAsAStar) {
    sets();
    // Both groups carry the same name, so the bound alone separates them: P1 at 1000 takes the
    // first and P2 at 3000 the second. The first keeps 9 as the lowest digit, and the second would
    // be 10, which does not fit in one character.
    const auto out = lump(".LUMP\nP1 0.1\nP2 0.3\n.\n", parms() + "GROUP 1 ALK9 A9 0 0\nGROUP 1 ALK9 A9 0 2000\n" + koh(),
                          "DFLMOD=QURN\nMPR=QURN\nLPC=CTL\n");
    EXPECT_EQ(out, (std::vector<std::string>{"! Lumping T =   300.00", ".NAME ALK9 P1      ", "P1        1.0000E-01",
                                             "K(A9OH)   1.0000E+03", "A9PP      1.0000E+00 ", ".NAME ALK* P2      ",
                                             "P2        3.0000E-01", "K(A*OH)   3.0000E+03", "A*PP      3.0000E+00 "}));
    EXPECT_EQ(status_line(), "QURN2");
}

TEST_F(Mixture, GroupNamesWithoutTheirDigitAreAClearError) {
    sets();
    // The short name A1 has its digit, so the group name alone causes the stop. The MPR line
    // matters, since it is what asks for numbering.
    lump(".LUMP\nP1 1\n.\n", parms() + "GROUP 1 ALKX A1 0 0\n" + koh(), "DFLMOD=QURN\nMPR=QURN\nLPC=CTL\n", 2);
    EXPECT_NE(console().find("GROUP NAME \"ALKX\" MUST HAVE A DIGIT AS ITS FOURTH CHARACTER."), std::string::npos);
    EXPECT_FALSE(exists("STATUS.TMP"));
}

TEST_F(Mixture, RangeModeFitsArrheniusParametersThroughThreeTemperatures) {
    // Column 31 holds A and column 41 E in kcal/mol. For S1 at 300 K, 1.0E-12 * exp(-1.0/RT) =
    // 1.8686E-13, times 4.40373E17/300 gives 274.3; S2 gives 3172.6.
    write("R.PRM", "x 1 300\n 1 PP\n" + columns({{1, "S1"}, {31, "1.0E-12"}, {41, "1.0"}}) + "\nPP 1\nO3 5\n\n" +
                       columns({{1, "S2"}, {31, "5.0E-12"}, {41, "0.5"}}) + "\nPP 3\nK(O3) 1.0E-17\n");
    // FIX1 has the bound 1.0E9, which no species reaches, so both fall to ALK1: (0.1*274.3 +
    // 0.3*3172.6) / 0.4 = 2448.1. The three numbers of a rate constant are its value at 300 K, A
    // and E. For O3 the amount of S1 still counts at 270 and 330 K but its 5 does not, so the
    // averages there are 0.75 of S2's value.
    const auto out = lump(".LUMP\nS1 0.1\nS2 0.3\n.\n",
                          "THIGH 330\nTLOW 270\nPARM 1 1 R.PRM\nGROUP 1 ALK1 A1 0 0\nGROUP 1 FIX1 F1 2 1.0E9 2.0E3 0.3 "
                          "0.5\n");
    // The averages at 270, 300 and 330 K fitted by k = A exp(-E/RT). O3 of S1 is a plain value
    // without range values; with S2's the group's O3 still has positive averages at all three.
    EXPECT_EQ(out, (std::vector<std::string>{"! Lumping T =   300.00", "ALK1      4.0000E-01",
                                             "K(A1OH)   2.4481E+03  2.1433E+03  -0.077",
                                             "K(A1O3)   1.2610E+00  9.4998E-02   0.338", "A1PP      2.5000E+00 "}));
}

TEST_F(Mixture, RangeModeFollowsTheControlFileInUse) {
    write("R.PRM", "x 1 300\n 1 PP\n" + columns({{1, "S1"}, {31, "1.0E-12"}}) + "\nPP 2\n\n" +
                       columns({{1, "S2"}, {31, "4.0E-12"}}) + "\nPP 3\nK(O3) 1.0E-17\nK(N3) 1.0E-15\n");
    // Without FIXKOH lines the rate constants come from the data set: 1.0E-12 is 1467.9 and
    // 4.0E-12 is 5871.6 at 300 K, on either side of the bound 5000. S2 therefore gets a group not
    // yet written when the second control file takes over.
    const std::string groups = "PARM 1 1 R.PRM\nGROUP 1 ALK1 A1 0 0\nGROUP 1 ALK2 A2 0 5000\n";
    const std::string input = ".LUMP\nS1 0.1\n.\n.LUMP LPC CTL2\n.LUMP\nS2 0.1\n.\n";
    const std::string range = "THIGH 330\nTLOW 270\n";
    // A second control file that turns range mode off: its tables hold no values at TLOW and THIGH to fit.
    write("CTL2.LPC", "THIGH 290\n" + groups);
    auto out = lump(input, range + groups);
    // The comparison below steps back six lines from the end, which is valid only if the output
    // has that many. A shorter output must end the test here.
    ASSERT_GE(out.size(), 6U);
    EXPECT_EQ(std::vector<std::string>(out.end() - 6, out.end()),
              (std::vector<std::string>{".NAME ALK2 S2      ", "S2        1.0000E-01", "K(A2OH)   5.8716E+03",
                                        "K(A2O3)   1.4679E-02", "K(A2N3)   1.4679E+00", "A2PP      3.0000E+00 "}));
    EXPECT_EQ(console(), "");
    // One that turns it on: k = (4.40373E17/T) A gives, fitted through 270, 300 and 330 K, the factor
    // 0.36972 k(300) and E = -0.591 kcal/mol (least squares of ln k on -1/RT, by hand).
    write("CTL2.LPC", range + groups);
    // The same input now starts without range mode and gains it at the switch. The values at 300 K
    // are unchanged, and only A and E are added.
    out = lump(input, groups);
    ASSERT_GE(out.size(), 6U);
    EXPECT_EQ(std::vector<std::string>(out.end() - 6, out.end()),
              (std::vector<std::string>{".NAME ALK2 S2      ", "S2        1.0000E-01",
                                        "K(A2OH)   5.8716E+03  2.1709E+03  -0.591",
                                        "K(A2O3)   1.4679E-02  5.4272E-03  -0.591",
                                        "K(A2N3)   1.4679E+00  5.4272E-01  -0.591", "A2PP      3.0000E+00 "}));
    EXPECT_EQ(console(), "");
}

TEST_F(Mixture, AGroupWithoutShortNameWritesOnlyItsAmount) {
    write("R.PRM", "x 1 300\n 1 PP\n" + columns({{1, "S1"}, {31, "1.0E-12"}}) + "\nPP 2\n");
    // Range mode is on, so a fit tried for the nameless group would show as extra lines or a
    // console message. NORENAME keeps the single member S1 from being written under its own name.
    const auto out = lump(".LUMP\nS1 0.1\nNORENAME\n.\n", "THIGH 330\nTLOW 270\nPARM 1 1 R.PRM\nGROUP 1 ALK1\n");
    EXPECT_EQ(out, (std::vector<std::string>{"! Lumping T =   300.00", "ALK1      1.0000E-01"}));
    EXPECT_EQ(console(), "");
}

TEST_F(Mixture, AFitWithoutLogarithmIsReportedAndTheValueWrittenAlone) {
    write("R.PRM", "x 1 300\n 1 PP\n" + columns({{1, "S1"}, {31, "1.0E-12"}}) + "\nO3 5\n");
    // S1 is the only member and its O3 is a plain value, so the averages at 270 and 330 K have
    // nothing positive to take a logarithm of. The run still ends normally.
    const auto out = lump(".LUMP\nS1 0.1\n.\n", "THIGH 330\nTLOW 270\nPARM 1 1 R.PRM\nGROUP 1 ALK1 A1 0 0\n");
    ASSERT_GE(out.size(), 4U);
    EXPECT_EQ(out.back(), "K(A1O3)   5.0000E+00");
    EXPECT_NE(console().find("No Arrhenius fit for K(A1O3)"), std::string::npos);
}

TEST_F(Mixture, ARateConstantOutOfRangeIsReportedNotAnArithmeticStop) {
    // (330/300)**1.0E9 and exp(+E/RT) overflow long before the rate constant is formed.
    for (const std::string& line : {columns({{1, "S1"}, {31, "1.0E-12"}, {41, "0.0"}, {51, "1.0E9"}}),
                                    columns({{1, "S1"}, {31, "1.0E-12"}, {41, "-1.0E4"}})}) {
        write("R.PRM", "x 1 300\n 0\n" + line + "\n");
        // Written again in each pass, because the failed run before it has removed the file.
        write("STATUS.TMP", "OLD\r\n");
        lump(".LUMP\nS1 1\n.\n", "THIGH 330\nTLOW 270\nPARM 1 1 R.PRM\nGROUP 1 ALK1 A1 0 0\n", "DFLMOD=QURN\nLPC=CTL\n", 2);
        EXPECT_NE(console().find("Rate constant out of range in a parameter data set."), std::string::npos) << console();
        EXPECT_FALSE(exists("STATUS.TMP"));
    }
}

TEST_F(Mixture, TooManyExplicitSpeciesEndWithStatusTwo) {
    std::string input = ".LUMP\n";
    // No PARM line is given, so none of the names can be lumped and each takes a place among the
    // explicit species. The count has to stay above the program's limit for the test to mean
    // anything.
    for (int i = 1; i <= 101; ++i) input += "X" + std::to_string(i) + " 1\n";
    write("STATUS.TMP", "OLD\r\n");
    lump(input + ".\n", "GROUP 1 ALK1 A1 0 0\n", "DFLMOD=QURN\nLPC=CTL\n", 2);
    // This message is looked for in errors.txt, unlike those of the other error ends here, which
    // are on the console.
    EXPECT_NE(read("errors.txt").find("TOO MANY NON-LUMPED-PARM SPECIES"), std::string::npos);
    EXPECT_FALSE(exists("STATUS.TMP"));
}

TEST_F(Mixture, TooManyModelSpeciesWhenRenamingEndWithStatusTwo) {
    std::string data = "x 1 300\n 0\n";
    std::string control = "SPECIES\n";
    // The list declares 60 model species before any mixture is read. P1 is then the single member
    // of its group, and renaming it would add one more.
    for (int i = 1; i <= 60; ++i) control += "M" + std::to_string(i) + "\n";
    control += "END\nPARM 1 1 ONE.PRM\nGROUP 1 ALK1 A1 0 0\n";
    write("ONE.PRM", data + columns({{1, "P1"}, {31, "1.0E-12"}}) + "\n");
    lump(".LUMP\nP1 1\n.\n", control, "DFLMOD=QURN\nLPC=CTL\n", 2);
    EXPECT_NE(console().find("INCREASE MMODSP IN LUMPSPEC"), std::string::npos);
    EXPECT_FALSE(exists("STATUS.TMP"));
}

}  // namespace
