// The delivered mechanism builds: class sizes and photolysis counts as the
// toolkit documents them, the light factor each build uses, and the
// stoichiometry of the generated DIFUN/BLDUP (nitrogen is neither made nor
// lost except by the designed sinks).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "QURN.h"
#include "QURN01.h"
#include "QURN1.h"
#include "VESTORA.h"
#include "model_file.h"
#include "platform/array1.h"

namespace {

using platform::Array1;

// The class counts of a generated header.
struct HeaderCounts {
    int nspec, nconst, nbuild, n2c, nact, nss, nrxn, nco;
};

// A generated header's namespace is not a type, so its counts are gathered by name.
#define BUILD_HEADER(ns) \
    HeaderCounts { ns::NSPEC, ns::NCONST, ns::NBUILD, ns::N2C, ns::NACT, ns::NSS, ns::NRXN, ns::NCO }

struct Build {
    const char* name;
    const boxmodel::MechanismRoutines* routines;
    int nrxn, nphot_rxn, nphotk, nact, nss, nbuild;
    int light;  // COEF index of the light factor (0: the first constant species)
    std::map<std::string, int> nitrogen;  // N atoms of the species that carry nitrogen
    HeaderCounts header;
};

const std::map<std::string, int> kQurnNitrogen = {
    {"NO2", 1}, {"NO", 1}, {"NO3", 1}, {"N2O5", 2}, {"HONO", 1}, {"HNO4", 1}, {"HNO3", 1}, {"NPHE", 1},
    {"PAN", 1}, {"PPN", 1}, {"PBZN", 1}, {"RNO3", 1}, {"XN", 1}, {"BZNO2O", 1}};

const std::map<std::string, int> kCarbonBondNitrogen = {{"NO2", 1},  {"NO", 1},  {"NO3", 1}, {"N2O5", 2}, {"HONO", 1},
                                                        {"PNA", 1},  {"HNO3", 1}, {"PAN", 1}, {"NTR", 1}};

const Build kBuilds[] = {
    {"QURN1", &mech_QURN1::ROUTINES, 161, 34, 19, 33, 15, 9, 4, kQurnNitrogen, BUILD_HEADER(mech_QURN1)},
    {"QURN", &mech_QURN::ROUTINES, 160, 34, 19, 32, 13, 7, 4, kQurnNitrogen, BUILD_HEADER(mech_QURN)},
    {"QURN01", &mech_QURN01::ROUTINES, 126, 29, 15, 24, 9, 12, 4, kQurnNitrogen, BUILD_HEADER(mech_QURN01)},
    {"VESTORA", &mech_VESTORA::ROUTINES, 107, 24, 7, 32, 4, 3, 0, kCarbonBondNitrogen, BUILD_HEADER(mech_VESTORA)},
};

void PrintTo(const Build& b, std::ostream* os) { *os << b.name; }

std::string mod_path(const Build& b) { return std::string(BOX_BIN) + "/" + b.name + ".MOD"; }

// The arrays of one build, filled from its model file: defaults of the
// constants and coefficients, generated constants, rate constants at the
// default temperature, CONSTR applied.
struct Box {
    const Build& b;
    mechtest::ModelFile m;
    Array1<float, 140> C;
    Array1<float, 400> RK;
    Array1<float, 400> RATE;
    Array1<float, 1070> COEF;
    Array1<float, 64> OUT;
    Array1<float, 30> BU;
    float T = 0.0f, TEMP = 298.0f;

    explicit Box(const Build& build) : b(build), m(mechtest::read_model_file(mod_path(build))) {
        for (int i = 1; i <= m.NCONST; ++i) C(i) = m.c0[static_cast<std::size_t>(i - 1)];
        for (int i = m.NCONST + 1; i <= m.NSPEC; ++i) C(i) = 0.0f;
        for (int i = 1; i <= m.NCO; ++i) COEF(i) = m.coef_defaults[static_cast<std::size_t>(i - 1)];
        for (std::size_t i = 0; i < m.constants.size(); ++i) COEF(m.ICOEF1 + static_cast<int>(i)) = m.constants[i];
        for (int i = 1; i <= m.NRXN; ++i) RK(i) = m.rk[static_cast<std::size_t>(i - 1)];
        call(b.routines->CONSTR, OUT.all());
    }
    void call(boxmodel::MechanismRoutine r, platform::Span1<float> out) {
        r(C.all(), RK.all(), RATE.all(), COEF.all(), out, C.from(m.IFACT()), C.from(m.IFSS()), T, TEMP);
    }
    void set_photolysis(float j) {
        for (int p : m.iphk) COEF(p) = j;
    }
    void set_active(float v) {
        for (int i = m.IFACT(); i < m.IFSS(); ++i) C(i) = v;
    }
};

class DeliveredBuild : public ::testing::TestWithParam<Build> {};

TEST_P(DeliveredBuild, ClassSizesAndReactionsAreTheDocumentedOnes) {
    const Build& b = GetParam();
    const auto m = mechtest::read_model_file(mod_path(b));
    EXPECT_EQ(m.NRXN, b.nrxn);
    EXPECT_EQ(m.NACT, b.nact);
    EXPECT_EQ(m.NSS(), b.nss);
    EXPECT_EQ(m.NBUILD, b.nbuild);
    EXPECT_EQ(m.NPHOTK, b.nphotk);
    int phot = 0;
    std::set<std::string> used;
    for (std::size_t i = 0; i < m.ktype.size(); ++i) phot += m.ktype[i] == 7;
    EXPECT_EQ(phot, b.nphot_rxn);
    EXPECT_EQ(m.ICOEF1, 921);
    EXPECT_LE(m.NSPEC, 140);
    EXPECT_LE(m.HIGH, 1070);
    EXPECT_EQ(static_cast<int>(m.species.size()), m.NSPEC);
}

TEST_P(DeliveredBuild, GeneratedHeaderAgreesWithTheModelFile) {
    const Build& b = GetParam();
    const auto m = mechtest::read_model_file(mod_path(b));
    const HeaderCounts& h = b.header;
    EXPECT_EQ(h.nspec, m.NSPEC);
    EXPECT_EQ(h.nconst, m.NCONST);
    EXPECT_EQ(h.nbuild, m.NBUILD);
    EXPECT_EQ(h.n2c, m.N2C);
    EXPECT_EQ(h.nact, m.NACT);
    EXPECT_EQ(h.nss, m.NSS());
    EXPECT_EQ(h.nrxn, m.NRXN);
    EXPECT_EQ(h.nco, m.NCO);
}

// With every thermal rate constant zero only the photolysis reactions run, and
// each of them scales with the build's light factor.
TEST_P(DeliveredBuild, EveryPhotolysisScalesWithTheLightFactorAndNothingElseRuns) {
    Box x(GetParam());
    x.RK.fill(0.0f);
    x.set_active(0.01f);
    x.set_photolysis(0.1f);
    const int light = GetParam().light;
    float& factor = light > 0 ? x.COEF(light) : x.C(1);
    factor = 1.0f;
    x.call(x.b.routines->DIFUN, x.OUT.all());
    Array1<float, 400> one = x.RATE;
    factor = 2.5f;
    x.call(x.b.routines->DIFUN, x.OUT.all());
    int running = 0;
    for (int i = 1; i <= x.m.NRXN; ++i) {
        if (x.m.ktype[static_cast<std::size_t>(i - 1)] == 7) {
            ++running;
            // A steady-state species that only thermal reactions form is absent
            // without rate constants; its photolysis then runs at zero.
            const std::string& text = x.m.text[static_cast<std::size_t>(i - 1)];
            const int reactant = x.m.index_of(text.substr(0, text.find(' ')));
            if (reactant < x.m.IFSS()) {
                EXPECT_GT(one(i), 0.0f) << "photolysis reaction " << i << ": " << text;
            }
            EXPECT_NEAR(x.RATE(i), 2.5f * one(i), 1e-6f * one(i)) << i;
        } else {
            EXPECT_EQ(one(i), 0.0f) << "thermal reaction " << i << " runs without a rate constant";
        }
    }
    EXPECT_EQ(running, GetParam().nphot_rxn);
    factor = 0.0f;
    x.call(x.b.routines->DIFUN, x.OUT.all());
    for (int i = 1; i <= x.m.NRXN; ++i) EXPECT_EQ(x.RATE(i), 0.0f) << "dark: reaction " << i;
}

// Sum over active and build-up species of N atoms times their rate of change:
// zero with dilution off, steady-state denominators negligible and the
// designed sinks (reactions without products, such as wall losses) off.
double nitrogen_balance(Box& x, double& scale) {
    x.call(x.b.routines->DIFUN, x.OUT.all());
    x.call(x.b.routines->BLDUP, x.BU.all());
    double sum = 0.0;
    scale = 0.0;
    for (const auto& [name, n] : x.b.nitrogen) {
        const int i = x.m.index_of(name);
        if (i == 0) continue;
        double d = 0.0;
        if (i >= x.m.IFACT() && i < x.m.IFSS()) d = x.OUT(i - x.m.IFACT() + 1);
        else if (i > x.m.NCONST && i <= x.m.NCONST + x.m.NBUILD) d = x.BU(i - x.m.NCONST);
        else continue;
        sum += n * d;
        scale += std::abs(n * d);
    }
    return sum;
}

void sinks_off(Box& x) {
    for (int i = 1; i <= x.m.NRXN; ++i) {
        const std::string& t = x.m.text[static_cast<std::size_t>(i - 1)];
        if (t.back() == '=') x.RK(i) = 0.0f;
    }
}

TEST_P(DeliveredBuild, NitrogenIsConservedInTheLight) {
    Box x(GetParam());
    x.COEF(1) = 0.0f;
    x.COEF(2) = 1.0e-20f;
    sinks_off(x);
    x.set_photolysis(1.0e-3f);
    if (GetParam().light == 0) x.C(1) = 1.0f;
    // a polluted chamber mixture: every active species present
    x.set_active(0.02f);
    x.C(x.m.index_of("NO2")) = 0.3f;
    x.C(x.m.index_of("NO")) = 0.2f;
    x.C(x.m.index_of("O3")) = 0.05f;
    x.C(x.m.index_of("NO3")) = 1.0e-5f;
    x.C(x.m.index_of("HO2")) = 1.0e-4f;
    double scale = 0.0;
    const double sum = nitrogen_balance(x, scale);
    EXPECT_GT(scale, 1.0e-4);
    EXPECT_LE(std::abs(sum), 2.0e-5 * scale) << "net nitrogen change " << sum << " of " << scale;
}

TEST_P(DeliveredBuild, NitrogenIsConservedInTheDarkWithEveryRateConstantOne) {
    // Stoichiometry only: any positive rate constants give a zero balance.
    Box x(GetParam());
    x.COEF(1) = 0.0f;
    x.COEF(2) = 1.0e-20f;
    for (int i = 1; i <= x.m.NRXN; ++i) x.RK(i) = 1.0f;
    sinks_off(x);
    x.set_photolysis(0.0f);
    x.set_active(0.05f);
    double scale = 0.0;
    const double sum = nitrogen_balance(x, scale);
    EXPECT_GT(scale, 1.0e-3);
    EXPECT_LE(std::abs(sum), 2.0e-5 * scale) << "net nitrogen change " << sum << " of " << scale;
}

TEST_P(DeliveredBuild, DilutionRemovesEveryActiveSpeciesAtItsRate) {
    Box x(GetParam());
    x.RK.fill(0.0f);
    x.set_photolysis(0.0f);
    x.set_active(0.04f);
    x.COEF(1) = 0.01f;
    x.call(x.b.routines->DIFUN, x.OUT.all());
    for (int j = 1; j <= x.m.NACT; ++j) EXPECT_FLOAT_EQ(x.OUT(j), -0.01f * 0.04f) << x.m.species[static_cast<std::size_t>(x.m.IFACT() + j - 2)];
}

INSTANTIATE_TEST_SUITE_P(Builds, DeliveredBuild, ::testing::ValuesIn(kBuilds),
                         [](const ::testing::TestParamInfo<Build>& i) { return std::string(i.param.name); });

// The starting-value statements of QURN1: HONO from NO2, the mixture split.
TEST(Qurn1Constr, InitialHonoAndMixtureSplit) {
    Box x(kBuilds[0]);
    const auto& m = x.m;
    auto c = [&](const char* n) -> float& { return x.C(m.index_of(n)); };
    auto coef = [&](const char* n) -> float& {
        for (std::size_t i = 0; i < m.coef_names.size(); ++i)
            if (m.coef_names[i] == n) return x.COEF(static_cast<int>(i) + 1);
        throw std::runtime_error(n);
    };
    EXPECT_EQ(m.index_of("NO2"), 15);
    EXPECT_EQ(m.index_of("HONO"), 20);
    c("NO2") = 0.4f;
    coef("FHONO") = 0.05f;
    c("ROG") = 2.0f;
    x.call(x.b.routines->CONSTR, x.OUT.all());
    EXPECT_FLOAT_EQ(c("HONO"), 0.02f);
    EXPECT_FLOAT_EQ(c("ETHE"), 2.0f * coef("FETHE"));
    EXPECT_FLOAT_EQ(coef("A4RO2R"), 1.0f - coef("A4RO2N"));
    // carbon of the split adds up to the ROG given
    const std::map<std::string, int> carbon = {{"ETHE", 2}, {"PRPE", 3}, {"ALK4", 5}, {"ARO1", 7}, {"ARO2", 8},
                                               {"HCHO", 1}, {"CCHO", 2}, {"RCHO", 3}, {"ACET", 3}, {"MEK", 4},
                                               {"GLY", 2},  {"MGLY", 3}, {"CRES", 7}, {"BALD", 7}};
    double total = 0.0;
    for (const auto& [n, k] : carbon) total += k * c(n.c_str());
    EXPECT_NEAR(total, 2.0 * coef("ROGC1"), 1e-5);
}

// ---- QURN01 and VESTORA: counters, channels sharing one absorption table,
// ---- Negative yields of the lumped-structure build.

const Build& build_named(const std::string& name) {
    for (const Build& b : kBuilds)
        if (name == b.name) return b;
    throw std::runtime_error(name);
}

float& coef_named(Box& x, const std::string& name) {
    for (std::size_t i = 0; i < x.m.coef_names.size(); ++i)
        if (x.m.coef_names[i] == name) return x.COEF(static_cast<int>(i) + 1);
    throw std::runtime_error(name);
}

// A reaction text "A + B = y1 P1 + P2": reactant names, product (yield, name);
// a yield given as a coefficient is NaN. Only the first stored line is read.
struct ReactionText {
    std::vector<std::string> reactants;
    std::vector<std::pair<double, std::string>> products;
};

ReactionText split_reaction(const std::string& text) {
    ReactionText r;
    std::istringstream in(text);
    std::string w;
    bool right = false;
    double yield = 1.0;
    while (in >> w) {
        if (w == "=") {
            right = true;
        } else if (w == "+") {
            yield = 1.0;
        } else if (right && w[0] == '#') {
            yield = std::nan("");  // a coefficient
        } else if (right && (std::isdigit(static_cast<unsigned char>(w[0])) || w[0] == '-' || w[0] == '.')) {
            char* end = nullptr;
            yield = std::strtod(w.c_str(), &end);
            if (*end != '\0') break;  // a number cut at the end of the stored text line
        } else if (right) {
            r.products.emplace_back(yield, w);
        } else if (std::isdigit(static_cast<unsigned char>(w[0]))) {
            const int n = std::stoi(w);
            in >> w;
            for (int k = 0; k < n; ++k) r.reactants.push_back(w);
        } else {
            r.reactants.push_back(w);
        }
    }
    return r;
}

// A polluted mixture in the light: every active species present, rate
// constants from the model file, every photolysis type running.
void lit_mixture(Box& x) {
    x.set_active(0.02f);
    x.set_photolysis(1.0e-3f);
    if (x.b.light == 0) x.C(1) = 1.0f;
    x.call(x.b.routines->DIFUN, x.OUT.all());
    x.call(x.b.routines->BLDUP, x.BU.all());
}

float buildup_rate(Box& x, const std::string& name) {
    const int i = x.m.index_of(name);
    EXPECT_TRUE(i > x.m.NCONST && i <= x.m.NCONST + x.m.NBUILD) << name << " is not a build-up species";
    return x.BU(i - x.m.NCONST);
}

const std::set<std::string> kInorganic = {"NO2", "NO",  "O3",  "NO3", "N2O5", "HONO", "HNO4", "PNA", "HO2", "H2O2",
                                          "CO",  "OH",  "O",   "O1D", "M",    "O2",   "H2O",  "HV"};

// OH_ORG, NO3_ORG and O3_ORG count the oxidant reacted with the integrated
// organic species: every such reaction once, nothing else.
TEST(Qurn01Counters, OxidantsReactedWithOrganicsAreCountedOnce) {
    Box x(build_named("QURN01"));
    lit_mixture(x);
    for (const std::string oxidant : {"OH", "NO3", "O3"}) {
        double expected = 0.0;
        int counted = 0;
        for (int i = 1; i <= x.m.NRXN; ++i) {
            const auto r = split_reaction(x.m.text[static_cast<std::size_t>(i - 1)]);
            if (r.reactants.size() != 2) continue;
            const auto it = std::find(r.reactants.begin(), r.reactants.end(), oxidant);
            if (it == r.reactants.end()) continue;
            const std::string& partner = r.reactants[it == r.reactants.begin() ? 1 : 0];
            const int j = x.m.index_of(partner);
            if (kInorganic.count(partner) || j < x.m.IFACT() || j >= x.m.IFSS()) continue;
            expected += x.RATE(i);
            ++counted;
        }
        const std::string counter = oxidant + "_ORG";
        EXPECT_GT(counted, 1) << counter;
        EXPECT_NEAR(buildup_rate(x, counter), expected, 1e-5 * expected) << counter;
    }
}

// The NO-oxidation counters: each NO to NO2 conversion by the named
// oxidants, weighted by the NO2 formed.
struct NoCounter {
    const char* build;
    const char* counter;
    std::set<std::string> oxidants;
};

TEST(NoOxidationCounters, EveryConversionOfNoToNo2IsCounted) {
    const NoCounter rows[] = {
        {"QURN01", "NO_HO2", {"HO2"}},
        {"QURN01", "NO_O3", {"O3"}},
        {"QURN01", "NO_RO2", {"MEO2", "RO2R", "R2O2", "CCO3", "RCO3"}},
        {"VESTORA", "NO_OX", {"HO2", "MEO2", "C2O3", "XO2", "TO2"}},
    };
    for (const NoCounter& row : rows) {
        Box x(build_named(row.build));
        lit_mixture(x);
        double expected = 0.0;
        for (int i = 1; i <= x.m.NRXN; ++i) {
            const auto r = split_reaction(x.m.text[static_cast<std::size_t>(i - 1)]);
            if (r.reactants.size() != 2) continue;
            const bool with_no = std::count(r.reactants.begin(), r.reactants.end(), "NO") == 1;
            const bool with_oxidant = row.oxidants.count(r.reactants[0]) || row.oxidants.count(r.reactants[1]);
            if (!with_no || !with_oxidant) continue;
            for (const auto& [y, p] : r.products)
                if (p == "NO2") expected += y * x.RATE(i);
        }
        EXPECT_GT(expected, 0.0) << row.counter;
        EXPECT_NEAR(buildup_rate(x, row.counter), expected, 1e-5 * expected) << row.build << " " << row.counter;
    }
}

// Channels photolysed through one absorption table: their rates add up to
// the table's rate times the species' total factor (1 when the channel
// yields split the table's own species).
struct SharedTable {
    const char* build;
    const char* species;
    const char* table;
    std::vector<std::string> factors;  // coefficients whose sum is the total factor; none: 1
};

TEST(SharedAbsorptionTables, ChannelsAddUpToTheScaledRate) {
    const SharedTable rows[] = {
        {"QURN01", "GLY", "JGLY", {}},
        {"QURN01", "HNO4", "JHNO4", {}},
        {"QURN01", "MEK", "JMEK", {}},
        {"QURN01", "PAN", "JRNO3", {}},
        {"QURN01", "PPN", "JRNO3", {}},
        {"QURN01", "RCHO", "JCCHO", {"FJRCHO", "FJRCHM"}},
        {"QURN01", "COOH", "JH2O2", {"FJCOOH"}},
        {"VESTORA", "NO3", "JNO3", {}},
        {"VESTORA", "PNA", "JH2O2", {"FJPNA"}},
        {"VESTORA", "PAN", "JH2O2", {"FJPAN"}},
        {"VESTORA", "ISPD", "JCCHO", {"FJISPD", "FJISPM"}},
        {"VESTORA", "O3", "JNO2", {"FJO3P"}},
        {"VESTORA", "HONO", "JNO2", {"FJHONO"}},
    };
    for (const SharedTable& row : rows) {
        Box x(build_named(row.build));
        x.RK.fill(0.0f);
        x.set_active(0.01f);
        x.set_photolysis(0.0f);
        const auto t = std::find(x.m.phot_names.begin(), x.m.phot_names.end(), row.table);
        ASSERT_NE(t, x.m.phot_names.end()) << row.table;
        x.COEF(x.m.iphk[static_cast<std::size_t>(t - x.m.phot_names.begin())]) = 0.2f;
        const float light = 0.5f;
        (x.b.light > 0 ? x.COEF(x.b.light) : x.C(1)) = light;
        x.C(x.m.index_of(row.species)) = 0.03f;
        x.call(x.b.routines->DIFUN, x.OUT.all());
        double factor = row.factors.empty() ? 1.0 : 0.0;
        for (const auto& f : row.factors) factor += coef_named(x, f);
        double sum = 0.0;
        int channels = 0;
        for (int i = 1; i <= x.m.NRXN; ++i) {
            const auto r = split_reaction(x.m.text[static_cast<std::size_t>(i - 1)]);
            if (x.m.ktype[static_cast<std::size_t>(i - 1)] != 7 || r.reactants.front() != row.species) continue;
            sum += x.RATE(i);
            ++channels;
        }
        EXPECT_GE(channels, 1) << row.species;
        EXPECT_NEAR(sum, 0.2 * light * 0.03 * factor, 1e-6 * sum) << row.build << " " << row.species;
    }
}

// Lumped-structure products take paraffinic carbon over from PAR: OH + PAR uses
// 1.11 PAR, the alkoxy radical's decomposition 2.1 more; steady-state ROR
// follows from its three losses.
TEST(VestoraCarbonBond, NegativeYieldsConsumeParaffinicCarbon) {
    Box x(build_named("VESTORA"));
    for (int i = 1; i <= x.m.NRXN; ++i) {
        const auto r = split_reaction(x.m.text[static_cast<std::size_t>(i - 1)]);
        const bool par_oh = r.reactants == std::vector<std::string>{"PAR", "OH"};
        const bool ror = r.reactants == std::vector<std::string>{"ROR"};
        if (!par_oh && !ror) x.RK(i) = 0.0f;
    }
    x.set_photolysis(0.0f);
    x.set_active(0.0f);
    x.COEF(2) = 1.0e-20f;
    x.C(x.m.index_of("PAR")) = 1.0f;
    x.C(x.m.index_of("OH")) = 1.0e-7f;
    x.call(x.b.routines->DIFUN, x.OUT.all());
    double r_par_oh = 0.0, r_ror_decomp = 0.0, r_ror_o2 = 0.0;
    for (int i = 1; i <= x.m.NRXN; ++i) {
        const auto r = split_reaction(x.m.text[static_cast<std::size_t>(i - 1)]);
        if (r.reactants == std::vector<std::string>{"PAR", "OH"}) r_par_oh = x.RATE(i);
        if (r.reactants == std::vector<std::string>{"ROR"} && r.products.size() > 1) r_ror_decomp = x.RATE(i);
        if (r.reactants == std::vector<std::string>{"ROR"} && r.products.size() == 1) r_ror_o2 = x.RATE(i);
    }
    ASSERT_GT(r_par_oh, 0.0);
    // every ROR formed is lost again, by decomposition or to O2 (no NO2 here)
    EXPECT_NEAR(r_ror_decomp + r_ror_o2, 0.76 * r_par_oh, 1e-5 * r_par_oh);
    const double dpar = x.OUT(x.m.index_of("PAR") - x.m.IFACT() + 1);
    EXPECT_NEAR(dpar, -1.11 * r_par_oh - 2.1 * r_ror_decomp, 1e-5 * r_par_oh);
    EXPECT_EQ(x.m.species.front(), "LIGHT");
    EXPECT_EQ(x.m.c0.front(), 1.0f);
}

}  // namespace
