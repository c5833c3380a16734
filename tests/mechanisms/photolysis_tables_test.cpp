// The absorption tables of the delivered builds are the evaluated tables of
// their types: each one checked at three wavelengths (its first and last
// non-zero points and its largest value, or its middle point) against the
// numbers of the evaluated data it was taken from, and by its point count.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>

#include "model_file.h"

namespace {

// One expected table in one build. The same type name can stand for different tables in different
// builds: JGLYM at 0.280 is 1.3146e-20 in QURN1 but 2.6417e-20 in QURN, so a row holds for its own
// build only.
struct TableCase {
    const char* build;
    const char* type;
    // Shown in failure messages only; the lookup goes by type. For a sum such as JGLYR+JGLYM the
    // expected numbers are already added: at 0.419, 4.1998e-22 + 1.8260e-23 = 4.3824e-22.
    const char* source;  // the evaluated table; "A+B" where the type is the sum of two channel tables
    // Counts wavelength and value pairs, including the closing zero point, so the stored vector is
    // twice this long.
    int points;
    // The wavelengths must be points that the table itself lists, because the test looks them up
    // and doesn't interpolate between neighbours.
    std::array<std::pair<double, double>, 3> at;  // wavelength (um), cross-section times quantum yield (cm2)
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TableCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const TableCase& c, std::ostream* os) { *os << c.build << " " << c.type; }

// The numbers of the evaluated tables (sums taken by hand where two channels are added).
const TableCase kCases[] = {
    {"QURN1", "JNO2", "JNO2", 144, {{{0.280, 5.2784e-20}, {0.390, 6.3000e-19}, {0.422, 5.8740e-21}}}},
    {"QURN1", "JNO3NO", "JNO3NO", 239, {{{0.586, 5.3960e-20}, {0.623, 1.8463e-18}, {0.640, 2.6796e-20}}}},
    {"QURN1", "JNO3NO2", "JNO3NO2", 239, {{{0.403, 2.0000e-20}, {0.589, 5.6022e-18}, {0.640, 9.4380e-21}}}},
    {"QURN1", "JO3O1D", "JO3O1D", 35, {{{0.280, 3.6540e-18}, {0.311, 3.6399e-20}, {0.340, 1.1680e-22}}}},
    {"QURN1", "JO3O3P", "JO3O3P", 127, {{{0.280, 4.0600e-19}, {0.490, 8.1600e-22}, {0.800, 1.5700e-22}}}},
    {"QURN1", "JHONO", "JHONO", 103, {{{0.274, 2.5000e-20}, {0.354, 4.8730e-19}, {0.396, 2.3700e-21}}}},
    {"QURN1", "JH2O2", "JH2O2", 16, {{{0.280, 2.0000e-20}, {0.315, 2.9000e-21}, {0.350, 4.0000e-22}}}},
    {"QURN1", "JHNO4", "JHNO4", 37, {{{0.280, 9.2900e-20}, {0.316, 3.1300e-21}, {0.350, 1.6800e-22}}}},
    {"QURN1", "JHCHOR", "JHCHOR", 60, {{{0.280, 1.3104e-20}, {0.304, 5.5093e-20}, {0.338, 8.2560e-22}}}},
    {"QURN1", "JHCHOM", "JHCHOM", 82, {{{0.280, 8.1198e-21}, {0.326, 3.6892e-20}, {0.360, 3.4800e-24}}}},
    {"QURN1", "JCCHO", "JCCHO", 51, {{{0.280, 2.5984e-20}, {0.281, 2.6737e-20}, {0.329, 5.9280e-23}}}},
    {"QURN1", "JRCHO", "JRCHO", 56, {{{0.280, 4.5924e-20}, {0.293, 5.2332e-20}, {0.334, 5.5950e-22}}}},
    {"QURN1", "JACET", "JACET_CH3CO", 49, {{{0.280, 2.0377e-20}, {0.304, 3.2723e-21}, {0.327, 4.2704e-24}}}},
    {"QURN1", "JMEK", "JMEK", 71, {{{0.280, 2.1683e-20}, {0.314, 3.8116e-21}, {0.348, 3.7776e-24}}}},
    {"QURN1", "JGLYR", "JGLYR", 141, {{{0.280, 4.8828e-21}, {0.313, 9.0174e-21}, {0.419, 4.1998e-22}}}},
    {"QURN1", "JGLYM", "JGLYM_HCHO", 141, {{{0.280, 1.3146e-20}, {0.299, 1.8779e-20}, {0.419, 1.8260e-23}}}},
    {"QURN1", "JMGLY", "JMGLY", 161, {{{0.280, 4.9200e-20}, {0.281, 4.9300e-20}, {0.439, 8.8635e-24}}}},
    {"QURN1", "JCOOH", "JCOOH", 27, {{{0.280, 1.0900e-20}, {0.345, 3.5000e-22}, {0.405, 3.0000e-24}}}},
    {"QURN1", "JRNO3", "JRNO3", 14, {{{0.280, 2.3000e-20}, {0.310, 1.9000e-21}, {0.340, 1.6000e-22}}}},
    {"QURN", "JNO2", "JNO2", 144, {{{0.280, 5.2784e-20}, {0.390, 6.3000e-19}, {0.422, 5.8740e-21}}}},
    {"QURN", "JNO3NO", "JNO3NO", 239, {{{0.586, 5.3960e-20}, {0.623, 1.8463e-18}, {0.640, 2.6796e-20}}}},
    {"QURN", "JNO3NO2", "JNO3NO2", 239, {{{0.403, 2.0000e-20}, {0.589, 5.6022e-18}, {0.640, 9.4380e-21}}}},
    {"QURN", "JO3O1D", "JO3O1D", 35, {{{0.280, 3.6540e-18}, {0.311, 3.6399e-20}, {0.340, 1.1680e-22}}}},
    {"QURN", "JO3O3P", "JO3O3P", 127, {{{0.280, 4.0600e-19}, {0.490, 8.1600e-22}, {0.800, 1.5700e-22}}}},
    {"QURN", "JHONO", "JHONO", 103, {{{0.274, 2.5000e-20}, {0.354, 4.8730e-19}, {0.396, 2.3700e-21}}}},
    {"QURN", "JH2O2", "JH2O2", 16, {{{0.280, 2.0000e-20}, {0.315, 2.9000e-21}, {0.350, 4.0000e-22}}}},
    {"QURN", "JHNO4", "JHNO4", 37, {{{0.280, 9.2900e-20}, {0.316, 3.1300e-21}, {0.350, 1.6800e-22}}}},
    {"QURN", "JHCHOR", "JHCHOR", 60, {{{0.280, 1.3104e-20}, {0.304, 5.5093e-20}, {0.338, 8.2560e-22}}}},
    {"QURN", "JHCHOM", "JHCHOM", 82, {{{0.280, 8.1198e-21}, {0.326, 3.6892e-20}, {0.360, 3.4800e-24}}}},
    {"QURN", "JCCHO", "JCCHO", 51, {{{0.280, 2.5984e-20}, {0.281, 2.6737e-20}, {0.329, 5.9280e-23}}}},
    {"QURN", "JRCHO", "JRCHO", 56, {{{0.280, 4.5924e-20}, {0.293, 5.2332e-20}, {0.334, 5.5950e-22}}}},
    {"QURN", "JACET", "JACET_CH3CO", 49, {{{0.280, 2.0377e-20}, {0.304, 3.2723e-21}, {0.327, 4.2704e-24}}}},
    {"QURN", "JMEK", "JMEK", 71, {{{0.280, 2.1683e-20}, {0.314, 3.8116e-21}, {0.348, 3.7776e-24}}}},
    {"QURN", "JGLYR", "JGLYR", 141, {{{0.280, 4.8828e-21}, {0.313, 9.0174e-21}, {0.419, 4.1998e-22}}}},
    {"QURN", "JGLYM", "JGLYM", 141, {{{0.280, 2.6417e-20}, {0.299, 3.3792e-20}, {0.419, 1.8260e-23}}}},
    {"QURN", "JMGLY", "JMGLY", 161, {{{0.280, 4.9200e-20}, {0.281, 4.9300e-20}, {0.439, 8.8635e-24}}}},
    {"QURN", "JCOOH", "JCOOH", 27, {{{0.280, 1.0900e-20}, {0.345, 3.5000e-22}, {0.405, 3.0000e-24}}}},
    {"QURN", "JRNO3", "JRNO3", 14, {{{0.280, 2.3000e-20}, {0.310, 1.9000e-21}, {0.340, 1.6000e-22}}}},
    {"QURN01", "JNO2", "JNO2", 144, {{{0.280, 5.2784e-20}, {0.390, 6.3000e-19}, {0.422, 5.8740e-21}}}},
    {"QURN01", "JNO3NO", "JNO3NO", 239, {{{0.586, 5.3960e-20}, {0.623, 1.8463e-18}, {0.640, 2.6796e-20}}}},
    {"QURN01", "JNO3NO2", "JNO3NO2", 239, {{{0.403, 2.0000e-20}, {0.589, 5.6022e-18}, {0.640, 9.4380e-21}}}},
    {"QURN01", "JO3O1D", "JO3O1D", 35, {{{0.280, 3.6540e-18}, {0.311, 3.6399e-20}, {0.340, 1.1680e-22}}}},
    {"QURN01", "JO3O3P", "JO3O3P", 127, {{{0.280, 4.0600e-19}, {0.490, 8.1600e-22}, {0.800, 1.5700e-22}}}},
    {"QURN01", "JHONO", "JHONO", 103, {{{0.274, 2.5000e-20}, {0.354, 4.8730e-19}, {0.396, 2.3700e-21}}}},
    {"QURN01", "JH2O2", "JH2O2", 16, {{{0.280, 2.0000e-20}, {0.315, 2.9000e-21}, {0.350, 4.0000e-22}}}},
    {"QURN01", "JHNO4", "JHNO4", 37, {{{0.280, 9.2900e-20}, {0.316, 3.1300e-21}, {0.350, 1.6800e-22}}}},
    {"QURN01", "JHCHOR", "JHCHOR", 60, {{{0.280, 1.3104e-20}, {0.304, 5.5093e-20}, {0.338, 8.2560e-22}}}},
    {"QURN01", "JHCHOM", "JHCHOM", 82, {{{0.280, 8.1198e-21}, {0.326, 3.6892e-20}, {0.360, 3.4800e-24}}}},
    {"QURN01", "JCCHO", "JCCHO", 51, {{{0.280, 2.5984e-20}, {0.281, 2.6737e-20}, {0.329, 5.9280e-23}}}},
    {"QURN01", "JMEK", "JMEK", 71, {{{0.280, 2.1683e-20}, {0.314, 3.8116e-21}, {0.348, 3.7776e-24}}}},
    {"QURN01", "JGLY", "JGLYR+JGLYM", 141, {{{0.280, 3.1300e-20}, {0.299, 4.1200e-20}, {0.419, 4.3824e-22}}}},
    {"QURN01", "JMGLY", "JMGLY", 161, {{{0.280, 4.9200e-20}, {0.281, 4.9300e-20}, {0.439, 8.8635e-24}}}},
    {"QURN01", "JRNO3", "JRNO3", 14, {{{0.280, 2.3000e-20}, {0.310, 1.9000e-21}, {0.340, 1.6000e-22}}}},
    {"VESTORA", "JNO2", "JNO2", 144, {{{0.280, 5.2784e-20}, {0.390, 6.3000e-19}, {0.422, 5.8740e-21}}}},
    {"VESTORA", "JO3O1D", "JO3O1D", 35, {{{0.280, 3.6540e-18}, {0.311, 3.6399e-20}, {0.340, 1.1680e-22}}}},
    {"VESTORA", "JNO3", "JNO3NO+JNO3NO2", 239, {{{0.403, 2.0000e-20}, {0.589, 6.4419e-18}, {0.640, 3.6234e-20}}}},
    {"VESTORA", "JH2O2", "JH2O2", 16, {{{0.280, 2.0000e-20}, {0.315, 2.9000e-21}, {0.350, 4.0000e-22}}}},
    {"VESTORA", "JHCHOR", "JHCHOR", 60, {{{0.280, 1.3104e-20}, {0.304, 5.5093e-20}, {0.338, 8.2560e-22}}}},
    {"VESTORA", "JHCHOM", "JHCHOM", 82, {{{0.280, 8.1198e-21}, {0.326, 3.6892e-20}, {0.360, 3.4800e-24}}}},
    {"VESTORA", "JCCHO", "JCCHO", 51, {{{0.280, 2.5984e-20}, {0.281, 2.6737e-20}, {0.329, 5.9280e-23}}}},
};

// Adds no state of its own; it exists to give the suite its parameter type.
class EvaluatedTable : public ::testing::TestWithParam<TableCase> {};

TEST_P(EvaluatedTable, HoldsTheEvaluatedValues) {
    const TableCase& c = GetParam();
    // The model file is parsed again for each case, so cases share nothing and can run alone or in
    // any order. BOX_BIN has to be defined by the build as the directory of the .MOD files. A file
    // that can't be opened throws, which GoogleTest reports as a failure of that case.
    const auto m = mechtest::read_model_file(std::string(BOX_BIN) + "/" + c.build + ".MOD");
    const auto t = std::find(m.phot_names.begin(), m.phot_names.end(), c.type);
    // Has to be an ASSERT: with the name absent, the index computed below would lie one past the
    // end of absorption.
    ASSERT_NE(t, m.phot_names.end()) << c.type;
    // The reader appends to phot_names and absorption once per photolysis type in the same loop,
    // so a position in one is valid in the other.
    const auto& pairs = m.absorption[static_cast<std::size_t>(t - m.phot_names.begin())];
    // A table of 14 points must hold 28 numbers. Stopping here on a mismatch also keeps an empty
    // table from reaching back(), since every expected count is above zero.
    ASSERT_EQ(pairs.size(), 2u * static_cast<std::size_t>(c.points)) << c.source;
    // Values sit in the odd slots, so the last element is the value of the last point and not a
    // wavelength. The comparison can be exact because a written zero parses to exactly 0.0.
    EXPECT_EQ(pairs.back(), 0.0) << "a table ends with a zero at its cut-off";
    for (const auto& [wl, value] : c.at) {
        // Tracks whether the wavelength occurs at all. Without it a table lacking the point would
        // pass, as the loop below would then compare nothing.
        bool found = false;
        // Steps over whole pairs: i is a wavelength and i + 1 its value.
        for (std::size_t i = 0; i + 1 < pairs.size(); i += 2) {
            // Allows for rounding in the decimal text while staying far below the 0.001 between
            // the closest expected wavelengths, such as 0.280 and 0.281.
            if (std::fabs(pairs[i] - wl) > 1.0e-6) continue;
            // The loop doesn't stop at a match, so if a wavelength were listed twice both of its
            // values would be checked.
            found = true;
            // The tolerance is relative because the expected values run from about 3e-24 to 6e-18,
            // and a fixed one wide enough for the largest would accept anything for the smallest.
            // For 6.3000e-19 it is 6.3e-23. Five significant digits round by at most 5e-5 of the
            // value, which still fits within it.
            EXPECT_NEAR(pairs[i + 1], value, value * 1.0e-4) << c.source << " at " << wl;
        }
        EXPECT_TRUE(found) << c.source << ": no point at " << wl;
    }
}

// Makes one separately named test of each row, so a failure names the build and type at fault and
// the other tables are still checked.
INSTANTIATE_TEST_SUITE_P(Builds, EvaluatedTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<TableCase>& i) {
                             // Gives names such as QURN1_JNO2. GoogleTest accepts only letters,
                             // digits and underscores here and requires unique names, so a build
                             // and type pair may appear once in kCases. The source column wouldn't
                             // do, since it can contain a plus sign.
                             return std::string(i.param.build) + "_" + i.param.type;
                         });

}  // namespace
