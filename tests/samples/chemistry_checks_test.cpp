// Chemistry that must hold in every delivered build whatever its mechanism:
// the NO2-NO-O3 photostationary state, total nitrogen kept with dilution off,
// the dark O3 + NO titration against the second-order solution, and dilution
// alone when the chemistry is off.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "sample_run.h"

namespace {

using samples::SampleDir;
using samples::Series;

struct Build {
    const char* name;
    int nss;                                  // steady-state species, all saved with the results
    const char* o3_no;                        // listed text of the O3 + NO reaction
    std::map<std::string, int> nitrogen;      // N atoms of the integrated species that carry nitrogen
    std::vector<std::string> organics;        // value lines of a reactive organic mixture
    std::vector<std::string> nitrogen_sinks;  // value lines switching the designed N sinks off
};

// Steady-state species are formed and lost at the same rate, their amount is
// not drawn from the integrated ones: the kept total is that of the
// integrated (active and build-up) species.
const std::map<std::string, int> kQurnNitrogen = {
    {"NO2", 1}, {"NO", 1}, {"NO3", 1}, {"N2O5", 2}, {"HONO", 1}, {"HNO4", 1}, {"HNO3", 1}, {"NPHE", 1},
    {"PAN", 1}, {"PPN", 1}, {"PBZN", 1}, {"RNO3", 1}, {"XN", 1}};

// N2O5 and HO2NO2 are steady-state species in these two builds.
const std::map<std::string, int> kQurnIntegratedNitrogen = {
    {"NO2", 1}, {"NO", 1}, {"NO3", 1}, {"HONO", 1}, {"HNO3", 1}, {"NPHE", 1},
    {"PAN", 1}, {"PPN", 1}, {"PBZN", 1}, {"RNO3", 1}, {"XN", 1}};

const std::map<std::string, int> kCarbonBondNitrogen = {{"NO2", 1}, {"NO", 1},   {"NO3", 1}, {"N2O5", 2}, {"HONO", 1},
                                                        {"PNA", 1}, {"HNO3", 1}, {"PAN", 1}, {"NTR", 1}};

const Build kBuilds[] = {
    {"QURN1", 15, "O3 + NO = NO2", kQurnIntegratedNitrogen, {"PRPE 0.30", "ARO1 0.05", "HCHO 0.02"}, {}},
    {"QURN", 13, "O3 + NO = NO2", kQurnIntegratedNitrogen, {"PRPE 0.30", "ARO1 0.05", "HCHO 0.02"},
     {"#KNO3W 0.0", "#KHONOW 0.0", "#KNPHEW 0.0"}},
    {"QURN01", 9, "O3 + NO = NO2 + NO_O3", kQurnNitrogen, {"PRPE 0.30", "ALK4 0.10", "HCHO 0.02"},
     {"#KNO3W 0.0", "#KHONOW 0.0"}},
    {"VESTORA", 4, "O3 + NO = NO2", kCarbonBondNitrogen, {"OLE 0.30", "PAR 1.00", "TOL 0.05", "FORM 0.02"}, {}},
};

void PrintTo(const Build& b, std::ostream* os) { *os << b.name; }

std::string lines(const std::vector<std::string>& v) {
    std::string out;
    for (const auto& l : v) out += l + "\n";
    return out;
}

// One calculation with the results saved as the comma-separated file.
std::string input(const Build& b, const std::string& title, const std::string& options, const std::string& block) {
    return title + " (" + b.name + ")\nMODEL " + b.name + "\nSAVE CSV\nNOSHOWT\nNSAVSS " + std::to_string(b.nss) +
           "\n" + options + ".\n" + block + ".INT\n";
}

class Chemistry : public ::testing::TestWithParam<Build> {
protected:
    void SetUp() override {
        if (!samples::build_exists(GetParam().name)) GTEST_SKIP() << GetParam().name << " is not built";
    }
    // Runs the calculation and returns its results.
    Series run(const std::string& name, const std::string& text) {
        dir.write(name + ".INT", text);
        EXPECT_EQ(dir.run(GetParam().name, {name}), 0);
        const auto status = dir.status();
        EXPECT_FALSE(status.empty());
        if (!status.empty()) {
            EXPECT_EQ(status[0].substr(0, 6), "INT OK") << samples::slurp(dir.path(name + ".OUT"));
        }
        return samples::read_series(dir.path(name + ".CSV"));
    }
    SampleDir dir;
};

// NO2 photolysis at 0.40 per minute under the blacklight spectrum: after the
// first minutes J(NO2)[NO2] = k(O3 + NO)[O3][NO], k as the listing prints it.
TEST_P(Chemistry, NoxInAirReachesThePhotostationaryState) {
    const Build& b = GetParam();
    const Series s = run("PSS", input(b, "NOx in air", "",
                                      ".SD-BLKLT\nP(1) 0.40\n.T0 0.0\n.TEND 60.0\n.DPR 5.0\nNO2 0.20\nNO 0.05\n"));
    const double k = dir.listed_rate_constant("PSS.OUT", b.o3_no);
    EXPECT_GT(k, 20.0);  // about 1.9E-14 cm3 s-1 at 298 K
    EXPECT_LT(k, 35.0);
    ASSERT_EQ(s.time.size(), 13u);
    for (std::size_t i = 0; i < s.time.size(); ++i) {
        if (s.time[i] < 10.0) continue;
        const double lhs = 0.40 * s["NO2"][i];
        const double rhs = k * s["O3"][i] * s["NO"][i];
        EXPECT_NEAR(lhs / rhs, 1.0, 0.03) << "t = " << s.time[i] << " NO2 " << s["NO2"][i] << " NO " << s["NO"][i]
                                          << " O3 " << s["O3"][i];
    }
    // without organics only the slow wall and OH + NO2 terms take NOx away
    const std::size_t last = s.time.size() - 1;
    EXPECT_NEAR(s["NO2"][last] + s["NO"][last], 0.25, 0.02);
}

// An organic-NOx mixture in the light for six hours: nitrogen moves from NOx
// into nitric acid, PANs and nitrates, but its total stays.
TEST_P(Chemistry, TotalNitrogenIsKeptWithDilutionOff) {
    const Build& b = GetParam();
    const std::string block = ".SD-BLKLT\nP(1) 0.40\n.T0 0.0\n.TEND 360.0\n.DPR 30.0\n.DIL 0.0\nNO 0.25\nNO2 0.10\n" +
                              lines(b.organics) + lines(b.nitrogen_sinks);
    const Series s = run("NBAL", input(b, "Nitrogen balance", "EPS 1.0E-5\n", block));
    ASSERT_EQ(s.time.size(), 13u);
    for (const char* name : {"NO", "NO2", "HNO3", "PAN"}) ASSERT_TRUE(s.has(name)) << name;
    double converted = 0.0;
    for (std::size_t i = 0; i < s.time.size(); ++i) {
        double total = 0.0;
        for (const auto& [name, n] : b.nitrogen)
            if (s.has(name)) total += n * s[name][i];
        EXPECT_NEAR(total, 0.35, 0.35 * 0.005) << "t = " << s.time[i];
        converted = std::max(converted, 1.0 - (s["NO"][i] + s["NO2"][i]) / 0.35);
    }
    // the check means something only when NOx was really converted
    EXPECT_GT(converted, 0.2);
}

// Dark titration: [O3](t) = B0 (A0 - B0) / (A0 exp((A0 - B0) k t) - B0) with
// A0 = [NO](0), B0 = [O3](0). Little O3 against much NO keeps the NO2 formed,
// and with it O3 + NO2, small.
TEST_P(Chemistry, DarkTitrationFollowsTheSecondOrderSolution) {
    const Build& b = GetParam();
    const Series s =
        run("DARK", input(b, "Dark titration", "EPS 1.0E-6\nCMIN 1.0E-5\n",
                          ".T0 0.0\n.TEND 3.0\n.DPR 0.1\nNO 0.050\nO3 0.010\n"));
    const double k = dir.listed_rate_constant("DARK.OUT", b.o3_no);
    const double a0 = 0.050, b0 = 0.010;
    ASSERT_EQ(s.time.size(), 31u);
    int compared = 0;
    for (std::size_t i = 0; i < s.time.size(); ++i) {
        const double t = s.time[i];
        const double o3 = b0 * (a0 - b0) / (a0 * std::exp((a0 - b0) * k * t) - b0);
        if (o3 < 1.0e-4) continue;
        EXPECT_NEAR(s["O3"][i] / o3, 1.0, 0.01) << "t = " << t;
        EXPECT_NEAR(s["NO"][i], a0 - (b0 - o3), 0.005 * a0) << "t = " << t;
        EXPECT_NEAR(s["NO2"][i], b0 - o3, 0.01 * b0) << "t = " << t;
        ++compared;
    }
    EXPECT_GE(compared, 20);
}

// Chemistry off: every species given a value only dilutes, exp(-D t); every
// species starting at zero stays there.
TEST_P(Chemistry, WithoutChemistryEverySpeciesDilutesExponentially) {
    const Build& b = GetParam();
    const double dil = 0.004;
    const std::string block = ".T0 0.0\n.TEND 300.0\n.DPR 30.0\n.DIL 0.004\nNO 0.10\nNO2 0.20\nO3 0.05\nCO 1.0\n" +
                              lines(b.organics);
    const Series s = run("NOCH", input(b, "Chemistry off", "NOCHEM\nEPS 1.0E-5\n", block));
    ASSERT_EQ(s.time.size(), 11u);
    int decaying = 0;
    for (const auto& [name, v] : s.value) {
        if (v[0] == 0.0) {
            for (std::size_t i = 0; i < v.size(); ++i) EXPECT_EQ(v[i], 0.0) << name << " t = " << s.time[i];
            continue;
        }
        ++decaying;
        for (std::size_t i = 0; i < v.size(); ++i)
            EXPECT_NEAR(v[i] / (v[0] * std::exp(-dil * s.time[i])), 1.0, 2.0e-3) << name << " t = " << s.time[i];
    }
    EXPECT_EQ(decaying, 4 + static_cast<int>(b.organics.size()));
}

INSTANTIATE_TEST_SUITE_P(Builds, Chemistry, ::testing::ValuesIn(kBuilds),
                         [](const ::testing::TestParamInfo<Build>& i) { return std::string(i.param.name); });

}  // namespace
