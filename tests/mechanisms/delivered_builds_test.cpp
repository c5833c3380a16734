// The delivered mechanism builds: class sizes and photolysis counts as the
// toolkit documents them, the light factor each build uses, and the
// stoichiometry of the generated DIFUN/BLDUP (nitrogen is neither made nor
// lost except by the designed sinks).
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>

#include "QURN.h"
#include "QURN1.h"
#include "model_file.h"
#include "platform/array1.h"

namespace {

using platform::Array1;

struct Build {
    const char* name;
    const boxmodel::MechanismRoutines* routines;
    int nrxn, nphot_rxn, nphotk, nact, nss, nbuild;
    int light;  // COEF index of the light factor (0: the first constant species)
    std::map<std::string, int> nitrogen;  // N atoms of the species that carry nitrogen
};

const std::map<std::string, int> kQurnNitrogen = {
    {"NO2", 1}, {"NO", 1}, {"NO3", 1}, {"N2O5", 2}, {"HONO", 1}, {"HNO4", 1}, {"HNO3", 1}, {"NPHE", 1},
    {"PAN", 1}, {"PPN", 1}, {"PBZN", 1}, {"RNO3", 1}, {"XN", 1}, {"BZNO2O", 1}};

const Build kBuilds[] = {
    {"QURN1", &mech_QURN1::ROUTINES, 161, 34, 19, 33, 15, 9, 4, kQurnNitrogen},
    {"QURN", &mech_QURN::ROUTINES, 160, 34, 19, 32, 13, 7, 4, kQurnNitrogen},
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
    struct Counts {
        int nspec, nconst, nbuild, n2c, nact, nss, nrxn, nco;
    };
    const Counts h = std::string(b.name) == "QURN1"
                         ? Counts{mech_QURN1::NSPEC, mech_QURN1::NCONST, mech_QURN1::NBUILD, mech_QURN1::N2C,
                                  mech_QURN1::NACT,  mech_QURN1::NSS,    mech_QURN1::NRXN,   mech_QURN1::NCO}
                         : Counts{mech_QURN::NSPEC, mech_QURN::NCONST, mech_QURN::NBUILD, mech_QURN::N2C,
                                  mech_QURN::NACT,  mech_QURN::NSS,    mech_QURN::NRXN,   mech_QURN::NCO};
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
            EXPECT_GT(one(i), 0.0f) << "photolysis reaction " << i << ": " << x.m.text[static_cast<std::size_t>(i - 1)];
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

}  // namespace
