// Mechanism parameter data sets of the four forms: temperatures, names,
// species blocks, units, range values and the errors of each form.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>

#include "tests/lumping/lumping_support.h"

namespace {

using lumping_test::columns;

// Turns cm3 molecule-1 s-1 into ppm-1 min-1 at 300 K, about 1.468E15. The factor goes with 1/T, so
// tests at another temperature write 4.40373E17 / T themselves.
constexpr double kConv300 = 4.40373E17 / 300;

// The general form reads A, E and B from columns 31, 41 and 51; fields left empty stay blank. An
// alkane set of one temperature can use the same line, since its first rate constant also stands
// in column 31.
std::string species_line(const std::string& name, const std::string& A, const std::string& E = "",
                    const std::string& B = "") {
    return columns({{1, name}, {31, A}, {41, E}, {51, B}});
}

class DataSet : public lumping_test::InProcess {
protected:
    // The data set loaded by a control file's PARM line of that format code.
    int load(int code, const std::string& text, const std::string& name = "DS.PRM") {
        // The file is overwritten and read through a one-line control file, so each call tests the
        // whole path from the PARM line down. The result is -1 for a normal end and 2 for a stop.
        write(name, text);
        return read_control("PARM 1 " + std::to_string(code) + " " + name + "\n");
    }
    // Sets range mode directly, without TLOW and THIGH lines. The limits stay in force for later
    // loads of the same test until they are set again.
    void range(float tlow, float thigh) {
        prog->shared.TLOW = tlow;
        prog->shared.THIGH = thigh;
    }
};

TEST_F(DataSet, GeneralFormInterpolatesBetweenItsTemperaturesAndRecordsThePressure) {
    prog->shared.TEMP = 305;
    // Three temperatures, and after them the pressure. The comment line between the two species is
    // skipped, and a blank line ends the block of SP1.
    const std::string text = "x 3 298 300 310 1.0\n 2 PP QQ\n" + species_line("SP1", "1.0E-12") +
                             "\nPP 1 2 4\nQQ 7\n! a comment\n\n" + species_line("SP2", "2.0E-12") + "\nPP 6\n";
    ASSERT_EQ(load(1, text), -1) << console();
    EXPECT_FLOAT_EQ(value("SP1", "PP"), 3);   // halfway between 2 (300 K) and 4 (310 K)
    EXPECT_FLOAT_EQ(value("SP1", "QQ"), 7);   // one value stands for every temperature
    EXPECT_FLOAT_EQ(value("SP2", "PP"), 6);
    EXPECT_FLOAT_EQ(t.PRESS, 1.0F);
    // The conversion takes the run's 305 K and not one of the set's column temperatures.
    EXPECT_NEAR(t.KOH(1), 4.40373E17 / 305 * 1.0E-12, 1e-2);
    // Pressure: the same or none is accepted within one control file, another is not.
    write("SAME.PRM", "x 3 298 300 310 1.0\n 0\n");
    // A name count of 0 makes a set of nothing but its header, enough to test the pressure on its
    // own.
    write("NONE.PRM", "x 3 298 300 310\n 0\n");
    write("DIFF.PRM", "x 3 298 300 310 0.9\n 0\n");
    EXPECT_EQ(read_control("PARM 1 1 DS.PRM\nPARM 1 1 SAME.PRM\nPARM 1 1 NONE.PRM\n"), -1);
    EXPECT_EQ(read_control("PARM 1 1 DS.PRM\nPARM 1 1 DIFF.PRM\n"), 2);
    EXPECT_NE(console().find("Pressure in general parm data set disagrees with previous value."), std::string::npos);
}

TEST_F(DataSet, GeneralFormTemperatureColumns) {
    const std::string body = " 1 PP\n" + species_line("SP1", "1.0E-12") + "\nPP 1 2 4\n";
    prog->shared.TEMP = 310;
    // TEMP equals the last column, so the upper end of the range belongs to it and the value there
    // is taken unmixed.
    ASSERT_EQ(load(1, "x 3 298 300 310\n" + body), -1);
    EXPECT_FLOAT_EQ(value("SP1", "PP"), 4);  // exactly the third temperature
    prog->shared.TEMP = 350;
    ASSERT_EQ(load(1, "x 1 300\n" + body), -1);  // one column: any temperature
    EXPECT_FLOAT_EQ(value("SP1", "PP"), 1);
    // The same body and the same 350 K that passed with one column: with several columns a
    // temperature outside them stops the reading.
    ASSERT_EQ(load(1, "x 3 298 300 310\n" + body), 2);
    EXPECT_NE(console().find("Aborted because temperature out of range in general parm data set.  TEMPR="
                             "350.00"),
              std::string::npos);
    prog->shared.TEMP = 299;  // in the first interval a missing second value keeps the first
    // Cutting four characters leaves "PP 1 ". At 299 K the interval is 298 to 300, and the missing
    // second value is taken as the first, which gives 1.
    ASSERT_EQ(load(1, "x 3 298 300 310\n" + body.substr(0, body.size() - 4) + "\n"), -1) << console();
    EXPECT_FLOAT_EQ(value("SP1", "PP"), 1);
    prog->shared.TEMP = 305;  // past it the value of the interval's end is needed
    // Cutting two characters leaves "PP 1 2 ". At 305 K the third value is needed for the
    // interpolation, and its absence stops with code 4355.
    ASSERT_EQ(load(1, "x 3 298 300 310\n" + body.substr(0, body.size() - 2) + "\n"), 2);
    EXPECT_NE(console().find("RDGENP Code =    4355"), std::string::npos);
    // Equal temperatures count as bad order. TEMP is 305 and so also past the last column, yet the
    // order is what gets reported.
    ASSERT_EQ(load(1, "x 3 298 300 300\n" + body), 2);
    EXPECT_NE(console().find("Bad T order in general parm data set."), std::string::npos);
}

TEST_F(DataSet, StarLinesCopyOrAddTheParametersOfAnEarlierSpecies) {
    // COPY takes BASE with the default factor 1. HALF shows that a star line adds to what is
    // there: PP is 1 + 0.5 * 2 = 2 and QQ is 0 + 0.5 * 4 = 2.
    const std::string text = "x 1 300\n 2 PP QQ\n" + species_line("BASE", "1.0E-12") + "\nPP 2\nQQ 4\nK(O3) 1.0E-17\n\n" +
                             species_line("COPY", "3.0E-12") + "\n*BASE\n\n" + species_line("HALF", "3.0E-12") +
                             "\nPP 1\n*BASE 0.5\nK(O3) 2.0E-17\n";
    ASSERT_EQ(load(1, text), -1) << console();
    EXPECT_FLOAT_EQ(value("COPY", "PP"), 2);
    EXPECT_FLOAT_EQ(value("COPY", "O3"), value("BASE", "O3"));  // kinetic ones too
    EXPECT_NEAR(t.KOH(2), kConv300 * 3.0E-12, 1e-2);            // but not the OH rate constant
    EXPECT_FLOAT_EQ(value("HALF", "PP"), 2);
    EXPECT_FLOAT_EQ(value("HALF", "QQ"), 2);
    // A K(O3) line after the star line replaces the copied share; otherwise 0.5 * 1.0E-17 would be
    // added to the 2.0E-17.
    EXPECT_NEAR(value("HALF", "O3"), kConv300 * 2.0E-17, 1e-6);
}

TEST_F(DataSet, PpmUnitsAndKineticLines) {
    // *PPM holds for the lines after it until *NOPPM, and covers the species line as well as the
    // K() lines. SP1 is therefore given in ppm units and SP2 in molecular ones.
    const std::string text = "x 1 300\n 1 PP\n*PPM\n" + species_line("SP1", "1000.") + "\nK(O3) 2.0E-2 0 0\n\n*NOPPM\n" +
                             species_line("SP2", "1.0E-12") + "\nK(OH) 2.0E-12 0.5\nK(PP) 1.0E-12\n";
    ASSERT_EQ(load(1, text), -1) << console();
    // 4.40373E17/300 * 6.8125E-16 = 1.00001: ppm-1 min-1 at 300 K come back unchanged.
    EXPECT_NEAR(t.KOH(1), 1000 * kConv300 * 6.8125E-16, 1e-3);
    // The K() line is scaled by the same two factors as the species line, so 0.02 stays about
    // 0.02.
    EXPECT_NEAR(value("SP1", "O3"), 0.02 * kConv300 * 6.8125E-16, 1e-7);
    // K(OH) replaces the constant of the species line: 2.0E-12 with E = 0.5 gives about 1269,
    // where 1.0E-12 alone would give 1468.
    EXPECT_NEAR(t.KOH(2), kConv300 * 2.0E-12 * std::exp(-0.5 / (0.0019872 * 300)), 1e-2);
    // K() also works on an ordinary parameter of the set: PP then holds a converted rate constant.
    EXPECT_NEAR(value("SP2", "PP"), kConv300 * 1.0E-12, 1e-3);
}

TEST_F(DataSet, RangeModeFillsTheTwoValuesAfterKineticParametersOnly) {
    range(270, 330);
    const std::string text = "x 1 300\n 1 PP\n" + species_line("SP1", "1.0E-12", "1.0") + "\nK(O3) 1.0E-17\nK(PP) 1.0E-12\n";
    ASSERT_EQ(load(1, text), -1) << console();
    // The starred names come in pairs, the odd one for TLOW and the even one for THIGH. "*1" and
    // "*2" belong to the OH constant and take the first two places of the table.
    ASSERT_EQ(parameter("*1"), 1);
    ASSERT_EQ(parameter("*2"), 2);
    // The expected constant at any temperature: conversion factor times A times exp(-E/RT), with R
    // = 0.0019872. For the OH constant it gives about 253 at 270 K and 290 at 330 K. Ratios are
    // compared below, because the O3 values are smaller by orders of magnitude and would pass an
    // absolute tolerance too easily.
    const auto k = [](double T, double A, double E) { return 4.40373E17 / T * A * std::exp(-E / (0.0019872 * T)); };
    EXPECT_NEAR(t.PARM(1, 1) / k(270, 1.0E-12, 1.0), 1, 1e-5);
    EXPECT_NEAR(t.PARM(2, 1) / k(330, 1.0E-12, 1.0), 1, 1e-5);
    // K(O3) was given without E, so its two values differ just by the 1/T of the conversion.
    EXPECT_NEAR(value("SP1", "*3") / k(270, 1.0E-17, 0), 1, 1e-5);
    EXPECT_NEAR(value("SP1", "*4") / k(330, 1.0E-17, 0), 1, 1e-5);
    // PP is no kinetic parameter: "*1" and "*2" of the next ones stay as they were.
    EXPECT_EQ(parameter("PP"), t.NPM);
}

TEST_F(DataSet, NamesOnePerLineWithProductsInProductMode) {
    // Format code 0 lists one name per line, with an optional product species after it, until a
    // blank line. No count is given.
    const std::string text = "x 1 300\nAB PRODA\nCD\n\n" + species_line("SP1", "1.0E-12") + "\nAB 1\nCD 2\n";
    ASSERT_EQ(load(0, text), -1) << console();
    EXPECT_TRUE(t.PRODMD);
    EXPECT_EQ(t.PMPROD(parameter("AB")), "PRODA");
    EXPECT_TRUE(t.PMPROD(parameter("CD")).blank());
    EXPECT_FLOAT_EQ(value("SP1", "CD"), 2);
    // Read for emissions there is no product mode: columns 1-6 are the name.
    ASSERT_EQ(load(0, "x 1 300\nAB\n\n" + species_line("SP1", "1.0E-12") + "\nAB 1\n"), -1);
    // Reads the DS.PRM of the last load again, now as an emissions control file. That set has no
    // product names because their text would run into the six name columns.
    ASSERT_EQ(read_control("PARM 1 0 DS.PRM\n", 2), -1);
    EXPECT_FALSE(t.PRODMD);
    EXPECT_TRUE(t.PMPROD(parameter("AB")).blank());
}

TEST_F(DataSet, NameListsPastTwentyFiveGoOnOnTheNextLine) {
    // Twenty-five names, AA to YA, fill the first line, and ZZ behind them is ignored. The list
    // goes on with BB and CC, which makes 27.
    std::string list = "27";
    for (int i = 0; i < 25; ++i) list += " " + std::string(1, static_cast<char>('A' + i)) + "A";
    list += " ZZ\nBB CC\n";  // the 26th and 27th names from column 1; nothing read past them
    ASSERT_EQ(load(1, "x 1 300\n" + list + species_line("SP1", "1.0E-12") + "\nCC 4\n"), -1) << console();
    EXPECT_EQ(parameter("ZZ"), 0);
    // The three kinetic names registered before those of the set are part of the count, so CC ends
    // up as number 30.
    EXPECT_EQ(t.NPM, 3 + 27);
    EXPECT_EQ(t.PMNAME(t.NPM), "CC");
    EXPECT_FLOAT_EQ(value("SP1", "CC"), 4);
}

TEST_F(DataSet, ANameListedTwiceIsRegisteredTwice) {
    // Names are not checked for duplicates. A value line finds the first match, number 4 after the
    // three kinetic names, and the second PP keeps 0.
    ASSERT_EQ(load(1, "x 1 300\n 2 PP PP\n" + species_line("SP1", "1.0E-12") + "\nPP 5\n"), -1);
    EXPECT_EQ(t.NPM, 5);
    EXPECT_FLOAT_EQ(t.PARM(4, 1), 5);
    EXPECT_FLOAT_EQ(t.PARM(5, 1), 0);
}

// A data set text that must stop the reading, with a piece of the message it must give.
struct GeneralError {
    const char* name;
    std::string text;
    std::string message;
};

class GeneralFormErrors : public DataSet, public ::testing::WithParamInterface<GeneralError> {};

TEST_P(GeneralFormErrors, StopWithTheirStageCode) {
    EXPECT_EQ(load(1, GetParam().text), 2);
    EXPECT_NE(console().find(GetParam().message), std::string::npos) << console();
}

const std::string kHead = "x 1 300\n 1 PP\n";
// The block of SP1 is left open: a line appended directly belongs to SP1, while one more newline
// first ends it and lets another species begin.
const std::string kSp1 = species_line("SP1", "1.0E-12") + "\n";

// What a star line means depends on its place. Inside a species block it refers to an earlier
// species, so "*SP7" is an unknown name; outside one it is an option, so "*METRIC" is an unknown
// option. The empty file reports <EOF> as the last line read.
INSTANTIATE_TEST_SUITE_P(
    Cases, GeneralFormErrors,
    ::testing::Values(
        GeneralError{"EmptyFile", "",
                     "Error reading data from general format lumping file.\nNo species successfully processed\n"
                     "RDGENP Code =    3001\nINLIN = '<EOF>'"},
        GeneralError{"BadFirstTemperature", "x 2 warm\n", "RDGENP Code =    3001"},
        GeneralError{"NameCount", "x 1 300\nxx\n", "RDGENP Code =    3002"},
        GeneralError{"NegativeNameCount", "x 1 300\n-1\n", "RDGENP Code =    3002"},
        GeneralError{"SpeciesLine", kHead + columns({{1, "SP1"}, {31, "fast"}}) + "\n", "RDGENP Code =    4303"},
        GeneralError{"StarWithoutName", kHead + kSp1 + "* 0.5\n", "RDGENP Code =    4350"},
        GeneralError{"StarFactor", kHead + kSp1 + "\n" + species_line("SP2", "1.E-12") + "\n*SP1 half\n",
                     "Last species processed = SP2     \nRDGENP Code =    4352"},
        GeneralError{"StarFactorZero", kHead + kSp1 + "\n" + species_line("SP2", "1.E-12") + "\n*SP1 0\n",
                     "RDGENP Code =    4353"},
        GeneralError{"StarUnknown", kHead + kSp1 + "*SP7\n", "UNKNOWN DMS = SP7      REFERENCED."},
        GeneralError{"ValueMissing", kHead + kSp1 + "PP\n", "RDGENP Code =    4355\nINLIN = 'PP'"},
        GeneralError{"UnknownValueName", kHead + kSp1 + "ZZ 1\n",
                     "Unrecognized parm = 'ZZ' for SP1      in general parameter data set."},
        GeneralError{"KineticWithoutValue", kHead + kSp1 + "K(O3)\n",
                     "Error reading kinetic parameter input.  Input line is:\nK(O3)"},
        GeneralError{"UnknownKinetic", kHead + kSp1 + "K(ZZ) 1.0\n", "Unrecognized kinetic parm: K(ZZ)"},
        GeneralError{"UnknownOption", kHead + "*METRIC\n", "Unrecognized option = *METRIC"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DataSet, MoreThanTwoHundredNamesStop) {
    // The names N100 to N296 are 197, which makes 200 with the three kinetic ones.
    std::string text = "x 1 300\n";
    for (int i = 100; i < 297; ++i) text += "N" + std::to_string(i) + "\n";
    // 3 kinetic names and 197 of the set's fit the name list but not the parameters.
    EXPECT_EQ(load(0, text), 2);
    EXPECT_NE(console().find("INCREASE MXAAPM IN LUMPSPEC"), std::string::npos);
    // Checks that the parameter table stopped the reading and not the list of names; both limits
    // end with status 2, so the message has to tell them apart.
    EXPECT_EQ(console().find("MAXARO"), std::string::npos);
    // One more name makes 201, and now the name list overflows before any name is registered.
    EXPECT_EQ(load(0, text + "N999\n"), 2);
    EXPECT_NE(console().find("INCREASE MAXARO IN RDGENP"), std::string::npos);
}

TEST_F(DataSet, KineticNameOfANonKineticParameterStops) {
    // The alkane set comes first and registers O3 as an ordinary parameter. The general set lists
    // no names of its own, but still registers the kinetic ones and meets the O3 already there.
    write("ALK.PRM", "     1   300.00\n 1 O3\n" + species_line("A1", "1.0E-12") + "\n" + "0.5\n");
    write("GEN.PRM", "x 1 300\n 0\n");
    EXPECT_EQ(read_control("PARM 1 2 ALK.PRM\nPARM 1 1 GEN.PRM\n"), 2);
    EXPECT_NE(console().find("Error.  \"O3    \" used for non-kinetic parameter name"), std::string::npos);
}

// Alkane form: "     3   270.00    300.00    330.00" then names, then species with three lines of values.
std::string alkane(const std::string& temps, int nt) {
    // The species line carries rate constants for three temperatures whatever nt is. Value line i
    // stands for temperature i and gives PP = i and QQ = 10 i, so an interpolated result shows at
    // once which lines it came from.
    std::string s = temps + "\n 2 PP QQ\n! comment\n";
    s += columns({{1, "BUTANE"}, {17, "  4  0"}, {31, "1.0E-12"}, {41, "2.0E-12"}, {51, "3.0E-12"}}) + "\n";
    for (int i = 1; i <= nt; ++i) s += columns({{1, std::to_string(i) + ".0"}, {11, std::to_string(10 * i) + ".0"}}) + "\n";
    return s;
}

TEST_F(DataSet, AlkaneFormInterpolatesAndGivesRangeValues) {
    // The number of temperatures ends in column 6. The temperatures follow in fixed fields,
    // right-aligned, so the leading blanks are part of the layout.
    const std::string three = columns({{6, "3"}, {7, "   270.00"}, {16, "    300.00"}, {26, "    330.00"}});
    // 285 is halfway between 270 and 300: PP becomes 1.5, QQ 15 and the OH constant 1.5E-12,
    // before the conversion at 285 K.
    prog->shared.TEMP = 285;
    ASSERT_EQ(load(2, alkane(three, 3)), -1) << console();
    EXPECT_FLOAT_EQ(value("BUTANE", "PP"), 1.5F);
    EXPECT_FLOAT_EQ(value("BUTANE", "QQ"), 15);
    EXPECT_NEAR(t.KOH(1), 4.40373E17 / 285 * 1.5E-12, 1e-2);
    range(270, 330);
    ASSERT_EQ(load(2, alkane(three, 3)), -1) << console();
    // The range values are the constants of the outer temperatures, 1.0E-12 and 3.0E-12, each
    // converted at its own temperature.
    EXPECT_NEAR(t.PARM(1, 1), 4.40373E17 / 270 * 1.0E-12, 1e-2);
    EXPECT_NEAR(t.PARM(2, 1), 4.40373E17 / 330 * 3.0E-12, 1e-2);
    // The set starts at 270, so a TLOW of 280 has no column of its own. It is refused and not
    // interpolated.
    range(280, 330);
    EXPECT_EQ(load(2, alkane(three, 3)), 2);
    EXPECT_NE(console().find("T's in alkane parm file disagree with THIGH and/or TLOW."), std::string::npos);
    EXPECT_NE(err.str().find("ABORT IN RDALKP"), std::string::npos);
}

TEST_F(DataSet, AlkaneTemperatureOrderIsCheckedBeforeAnyWeight) {
    prog->shared.TEMP = 270;
    // Two equal temperatures: checked first, so no weight divides by zero.
    EXPECT_EQ(load(2, alkane(columns({{6, "2"}, {7, "   270.00"}, {16, "    270.00"}}), 2)), 2);
    EXPECT_NE(console().find("BAD TEMPERATURE ORDER IN THE ALKANE DATA SET."), std::string::npos);
    // Just the last pair falls, from 300 to 290, while TEMP equals the first temperature. The
    // whole list is checked and not merely the interval in use.
    EXPECT_EQ(load(2, alkane(columns({{6, "3"}, {7, "   270.00"}, {16, "    300.00"}, {26, "    290.00"}}), 3)), 2);
    EXPECT_NE(console().find("BAD TEMPERATURE ORDER"), std::string::npos);
    prog->shared.TEMP = 340;
    EXPECT_EQ(load(2, alkane(columns({{6, "3"}, {7, "   270.00"}, {16, "    300.00"}, {26, "    330.00"}}), 3)), 2);
    EXPECT_NE(console().find("TEMPERATURE GIVEN OUT OF RANGE OF THOSE IN THE ALKANE PARM DATA SET.  TEMPR=340.00"),
              std::string::npos);
    prog->shared.TEMP = 300;
    EXPECT_EQ(load(2, alkane(columns({{6, "0"}}), 1)), 2);  // no temperature at all
    EXPECT_NE(console().find("ERROR IN READING ALKANE PARMS"), std::string::npos);
    // The species line is the last of the file; its missing value line is an error and not a
    // species of zeros.
    EXPECT_EQ(load(2, columns({{6, "1"}, {7, "   300.00"}}) + "\n 1 PP\n" + species_line("A1", "1.0E-12") + "\n"), 2);
}

TEST_F(DataSet, AlkaneRateConstantOutOfRangeIsReportedNotAnArithmeticStop) {
    const std::string one = columns({{6, "1"}, {7, "   300.00"}});
    const std::string three = columns({{6, "3"}, {7, "   270.00"}, {16, "    300.00"}, {26, "    330.00"}});
    // At 300 K the conversion factor is 1.5E15: 1.0E30 cm3 molecule-1 s-1 is past the real range.
    for (const auto& [temps, nt, tlow, thigh] : {std::tuple{one, 1, 0.0F, 0.0F}, std::tuple{three, 3, 270.0F, 330.0F}}) {
        range(tlow, thigh);
        std::string set = alkane(temps, nt);
        // The replacement is seven characters wide like the text it replaces, so the later columns
        // stay in place. The product is about 1.5E45, and a float ends near 3.4E38.
        set.replace(set.find("1.0E-12"), 7, "1.0E30 ");
        EXPECT_EQ(load(2, set), 2) << console();
        EXPECT_NE(console().find("Rate constant out of range in a parameter data set."), std::string::npos) << console();
    }
}

// An alkane set of one temperature with 99 two-letter names beginning with `first`, no species.
std::string alkane_names(char first) {
    std::string s = columns({{6, "1"}, {7, "   300.00"}}) + "\n99";
    for (int i = 0; i < 99; ++i) {
        // A line takes 25 names, so the list breaks before the 26th, 51st and 76th.
        if (i == 25 || i == 50 || i == 75) s += "\n";
        else s += " ";
        // The first letter moves on after 26 names, so 99 names use four letters: A to D from 'A'
        // and M to P from 'M'. The two sets share no name.
        s += std::string(1, static_cast<char>(first + i / 26)) + static_cast<char>('A' + i % 26);
    }
    return s + "\n";
}

TEST_F(DataSet, AlkaneParametersPastTheLimitStopWithTheirMessage) {
    write("A.PRM", alkane_names('A'));
    write("B.PRM", alkane_names('M'));
    // Each set fits alone, with 99 parameters and no kinetic names added. Together they would need
    // 198 places, and the second set stops the program.
    EXPECT_EQ(read_control("PARM 1 2 A.PRM\n"), -1) << console();
    EXPECT_EQ(t.NPM, 99);
    EXPECT_EQ(read_control("PARM 1 2 A.PRM\nPARM 1 2 B.PRM\n"), 2);
    EXPECT_NE(err.str().find("INREASE MXAAPM IN LUMPSPEC"), std::string::npos);
}

// Olefin form: species line (A8,11X,3I3,G12.0), then four rate lines or none, then products.
std::string olefin(const std::string& name, int ia, int ib, int nk, const std::string& x) {
    char buf[64];
    // Fixed columns of 40 characters in all. The widths are minimums, so a longer name or a number
    // of four digits would push the later fields out of place.
    std::snprintf(buf, sizeof buf, "%-8s%11s%3d%3d%3d%12s", name.c_str(), "", ia, ib, nk, x.c_str());
    return buf;
}

TEST_F(DataSet, OlefinKindsTakeKineticsAndProducts) {
    // ia and ib name products: 1 and 2 put 1 in P1 and in P2, and 3 twice puts 2 in P3. With both
    // 0, product lines follow until a blank line. An nk of 0 or -1 is followed by four rate lines;
    // with 1 and 3 there are none, and the constants of an earlier species are used.
    const std::string text = olefin("PROPENE", 1, 2, 0, "0.5") + "\n2.6E-11\n1.0E-17\n9.0E-15\n4.0E-12\n" +
                             olefin("BUTENE", 3, 3, 1, "0.25") + "\n" + olefin("CYCLO", 0, 0, 3, "-0.4") +
                             "\nP4 0.5\nP5 0.25\n\n" + olefin("DIENE", 6, 0, -1, "0.7") + "\n1.0E-10\n0 0\n0\n0\n";
    ASSERT_EQ(load(3, text), -1) << console();
    ASSERT_EQ(t.NPSP, 4);
    EXPECT_EQ(t.NPM, 14);  // no starred names outside range mode
    EXPECT_NEAR(t.KOH(1), kConv300 * 2.6E-11, 0.1);
    EXPECT_FLOAT_EQ(value("PROPENE", "P1"), 1);
    EXPECT_FLOAT_EQ(value("PROPENE", "P2"), 1);
    EXPECT_FLOAT_EQ(value("PROPENE", "PN"), 0.5F);
    EXPECT_FLOAT_EQ(t.KOH(2), t.KOH(1));
    EXPECT_FLOAT_EQ(value("BUTENE", "O3"), value("PROPENE", "O3"));
    EXPECT_FLOAT_EQ(value("BUTENE", "P3"), 2);
    EXPECT_FLOAT_EQ(value("CYCLO", "N3"), value("BUTENE", "N3"));
    EXPECT_FLOAT_EQ(value("CYCLO", "P4"), 0.5F);
    EXPECT_FLOAT_EQ(value("CYCLO", "PN"), -0.4F);
    EXPECT_FLOAT_EQ(value("CYCLO", "ET"), 0);
    // In the species with nk = -1 the last number goes to GA and ET is set to 1. In those checked
    // above it goes to PN.
    EXPECT_FLOAT_EQ(value("DIENE", "ET"), 1);
    EXPECT_FLOAT_EQ(value("DIENE", "P6"), 1);
    EXPECT_FLOAT_EQ(value("DIENE", "GA"), 0.7F);
    EXPECT_FLOAT_EQ(value("DIENE", "O3"), 0);
}

TEST_F(DataSet, OlefinFormErrors) {
    // An nk of 1 needs an earlier species to take its constants from. FIRST has none, so the name
    // of the last species processed is blank in the message.
    EXPECT_EQ(load(3, olefin("FIRST", 1, 0, 1, "1") + "\n"), 2);
    EXPECT_NE(console().find("Bad input in olefin lumping parm file.\nCurrent, last model compound processed = FIRST"
                             "   ,         "),
              std::string::npos)
        << console();
    const std::string first = olefin("PROPENE", 1, 2, 0, "0.5") + "\n2.6E-11\n1.0E-17\n9.0E-15\n4.0E-12\n";
    // 9 as a product number is refused. The valid first species shows that the error belongs to
    // WIDE.
    EXPECT_EQ(load(3, first + olefin("WIDE", 9, 0, 1, "1") + "\n"), 2);
    EXPECT_NE(console().find("Bad input in olefin lumping parm file."), std::string::npos);
    // With ia and ib both 0 the next line is a product line, so its name is looked up.
    EXPECT_EQ(load(3, first + olefin("LISTED", 0, 0, 3, "1") + "\nZZ 1\n"), 2);
    EXPECT_NE(console().find("Unrecognized parm = 'ZZ' for LISTED   in olefin parameter data set."), std::string::npos);
    // nk = 0 asks for rate lines, and "fast" is read as the first of them.
    EXPECT_EQ(load(3, olefin("SLOW", 0, 0, 0, "1") + "\nfast\n"), 2);
    EXPECT_NE(console().find("Error reading input in olefin lumping parm file.  Input line is:\nfast"),
              std::string::npos);
    EXPECT_EQ(load(3, "*OPTION\n"), 2);
    EXPECT_NE(console().find("Unrecognized option = *OPTION"), std::string::npos);
}

TEST_F(DataSet, OlefinRangeModeRegistersTheStarredNames) {
    range(270, 330);
    ASSERT_EQ(load(3, olefin("PROPENE", 1, 0, 0, "0") + "\n2.6E-11\n1.0E-17\n9.0E-15\n4.0E-12\n"), -1) << console();
    // The 14 parameters of the other olefin test plus eight starred ones, a pair for each of the
    // four rate constants.
    EXPECT_EQ(t.NPM, 22);
    EXPECT_NEAR(value("PROPENE", "*3") / (4.40373E17 / 270 * 1.0E-17), 1, 1e-5);
    // The fourth rate line has the pair "*7" and "*8"; the even name holds the value at THIGH.
    EXPECT_NEAR(value("PROPENE", "*8") / (4.40373E17 / 330 * 4.0E-12), 1, 1e-5);
    EXPECT_NEAR(t.PARM(2, 1) / (4.40373E17 / 330 * 2.6E-11), 1, 1e-5);
}

}  // namespace
