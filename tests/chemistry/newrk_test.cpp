// Rate constants of the temperature-dependent reaction types and the
// coefficient temperature table.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <memory>
#include <string>

#include "boxmodel/chemistry/newrk.h"
#include "platform/stop.h"

namespace boxmodel {
namespace {

std::unique_ptr<BoxState> fresh_state() {
    auto s = std::make_unique<BoxState>();
    s->run.T300 = 300.0f;
    s->run.TEMP = 300.0f;
    return s;
}

void expect_close(float actual, double expected, const std::string& what) {
    EXPECT_NEAR(actual, expected, std::fabs(expected) * 2e-6 + 1e-30) << what;
}

// ---- Arrhenius (type 4) ----

struct ArrheniusCase {
    const char* name;
    float A, E, B, TEMP;
    double expected;
};

TEST(NewrkArrhenius, RateConstantTable) {
    const ArrheniusCase cases[] = {
        {"power term doubles the temperature", 3.0f, 0.0f, 2.0f, 600.0f, 12.0},
        {"negative exponent", 3.0f, 0.0f, -1.0f, 150.0f, 6.0},
        {"activation energy alone", 2.0e-12f, 1.0f, 0.0f, 298.0f, 3.6953397620859374e-13},
        // At the reference temperature the exponent B has no effect.
        {"TEMP = T300, B = 7", 1.0f, 1.3727091f, 7.0f, 300.0f, 0.1},
        {"TEMP = T300, B = -4", 1.0f, 1.3727091f, -4.0f, 300.0f, 0.1},
        {"TEMP = T300, B = 0", 1.0f, 1.3727091f, 0.0f, 300.0f, 0.1},
    };
    for (const auto& c : cases) {
        auto s = fresh_state();
        s->model.NRXN = 1;
        s->rates.KTYPE(1) = KT_ARRHENIUS;
        s->rates.IPAR(1) = 4;
        s->rates.PAR(4) = c.A;
        s->rates.PAR(5) = c.E;
        s->rates.PAR(6) = c.B;
        s->run.TEMP = c.TEMP;
        NEWRK(*s, 0);
        expect_close(s->model.RK(1), c.expected, c.name);
    }
}

// ---- Fall-off (type 5) ----

struct FalloffCase {
    const char* name;
    float A0, E0, B0, Ainf, Einf, Binf, F, N;
    int ISPM;   // third body species (0 = none)
    float M;    // its value
    float TEMP;
    double expected;
};

TEST(NewrkFalloff, RateConstantTable) {
    const FalloffCase cases[] = {
        // k0 = kinf: log10(r) = 0, x = 1, k = k0/2 * F.
        {"equal limits", 2.0f, 0.0f, 0.0f, 2.0f, 0.0f, 0.0f, 0.6f, 1.0f, 0, 0.0f, 300.0f, 0.6},
        {"low-pressure side", 0.01f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.6f, 1.0f, 0, 0.0f, 300.0f,
         0.008939395329922113},
        {"broadening width N = 2", 100.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.45f, 2.0f, 0, 0.0f, 300.0f,
         0.6641758705643964},
        {"third body multiplies k0", 1.0f, 0.0f, 0.0f, 2.0f, 0.0f, 0.0f, 0.6f, 1.0f, 3, 2.0f, 300.0f, 0.6},
        {"power terms of both limits", 1.0f, 0.0f, -2.0f, 0.25f, 0.0f, 0.0f, 0.5f, 1.0f, 0, 0.0f, 600.0f,
         0.0625},
        {"third body at zero", 1.0f, 0.0f, 0.0f, 2.0f, 0.0f, 0.0f, 0.6f, 1.0f, 3, 0.0f, 300.0f, 0.0},
        {"no low-pressure rate", 0.0f, 0.0f, 0.0f, 2.0f, 0.0f, 0.0f, 0.6f, 1.0f, 0, 0.0f, 300.0f, 0.0},
        {"no high-pressure rate", 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.6f, 1.0f, 0, 0.0f, 300.0f, 0.0},
    };
    for (const auto& c : cases) {
        auto s = fresh_state();
        s->model.NRXN = 1;
        s->rates.KTYPE(1) = KT_FALLOFF;
        s->rates.IPAR(1) = 10;
        const float p[8] = {c.A0, c.E0, c.B0, c.Ainf, c.Einf, c.Binf, c.F, c.N};
        for (int k = 0; k < 8; ++k) s->rates.PAR(10 + k) = p[k];
        s->model.ISPM = c.ISPM;
        if (c.ISPM != 0) s->model.C(c.ISPM) = c.M;
        s->model.RK(1) = 99.0f;
        s->run.TEMP = c.TEMP;
        std::feclearexcept(FE_ALL_EXCEPT);
        NEWRK(*s, 0);
        // A vanishing limit must not pass through a logarithm of zero or a division by zero.
        EXPECT_FALSE(std::fetestexcept(FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW)) << c.name;
        expect_close(s->model.RK(1), c.expected, c.name);
    }
}

// ---- Temperature table of other reactions (type 6) ----

// Reactions 1-3 hold the table values 10, 20, 40 at 250, 300, 350 K;
// reaction 4 interpolates in them.
std::unique_ptr<BoxState> table_state(float TEMP) {
    auto s = fresh_state();
    s->model.NRXN = 4;
    const float K[3] = {10.0f, 20.0f, 40.0f};
    for (int i = 1; i <= 3; ++i) {
        s->rates.KTYPE(i) = KT_CONSTANT;
        s->model.RK(i) = K[i - 1];
    }
    s->rates.PAR(7) = 250.0f;
    s->rates.PAR(8) = 300.0f;
    s->rates.PAR(9) = 350.0f;
    s->rates.KTYPE(4) = KT_TABLE;
    s->rates.IPAR(4) = 2;
    s->rates.LTEMP(2) = 7;  // first table temperature in PAR
    s->rates.LTEMP(3) = 3;  // points
    s->rates.LTEMP(4) = 1;
    s->rates.LTEMP(5) = 2;
    s->rates.LTEMP(6) = 3;
    s->model.NLTEMP = 6;
    s->run.TEMP = TEMP;
    return s;
}

TEST(NewrkTemperatureTable, InterpolationTable) {
    const struct {
        float TEMP;
        double expected;
    } cases[] = {
        {200.0f, 10.0},  // below the first temperature: the first value, no extrapolation
        {250.0f, 10.0}, {275.0f, 15.0}, {300.0f, 20.0}, {325.0f, 30.0}, {350.0f, 40.0},
        {400.0f, 40.0},  // above the last: the last value
    };
    for (const auto& c : cases) {
        auto s = table_state(c.TEMP);
        NEWRK(*s, 0);
        expect_close(s->model.RK(4), c.expected, "TEMP " + std::to_string(c.TEMP));
        // The listed reactions keep their constant rate constants.
        EXPECT_EQ(s->model.RK(1), 10.0f);
        EXPECT_EQ(s->model.RK(3), 40.0f);
    }
}

TEST(NewrkTemperatureTable, UsesRateConstantsAlreadyComputedInThePass) {
    auto s = table_state(300.0f);
    // Reaction 2 becomes Arrhenius with k = 5 (TEMP/T300)^2: 20 at 600 K.
    s->rates.KTYPE(2) = KT_ARRHENIUS;
    s->rates.IPAR(2) = 20;
    s->rates.PAR(20) = 5.0f;
    s->rates.PAR(21) = 0.0f;
    s->rates.PAR(22) = 2.0f;
    s->rates.PAR(8) = 600.0f;
    s->rates.PAR(9) = 700.0f;
    s->run.TEMP = 600.0f;
    s->model.RK(2) = -1.0f;  // stale value from an earlier temperature
    NEWRK(*s, 0);
    expect_close(s->model.RK(2), 20.0, "Arrhenius member");
    expect_close(s->model.RK(4), 20.0, "table reads the fresh value");
}

// ---- Coefficient temperature table ----

// Coefficients 3 and 5 tabulated at 280, 300, 320 K.
std::unique_ptr<BoxState> coefficient_state(float TEMP) {
    auto s = fresh_state();
    auto& m = s->model;
    m.NVTPTS = 3;
    m.VTT(1) = 280.0f;
    m.VTT(2) = 300.0f;
    m.VTT(3) = 320.0f;
    m.NVTCO = 2;
    m.IVTCO(1) = 3;
    m.IVTCO(2) = 5;
    const float v1[3] = {1.0f, 2.0f, 4.0f};
    const float v2[3] = {10.0f, 30.0f, 50.0f};
    for (int j = 1; j <= 3; ++j) {
        m.VTCO(1, j) = v1[j - 1];
        m.VTCO(2, j) = v2[j - 1];
    }
    s->run.TEMP = TEMP;
    return s;
}

TEST(NewrkCoefficientTable, InterpolationTable) {
    const struct {
        float TEMP;
        double c3, c5;
    } cases[] = {
        {250.0f, 1.0, 10.0},  // below the first table temperature
        {280.0f, 1.0, 10.0}, {290.0f, 1.5, 20.0}, {300.0f, 2.0, 30.0},
        {310.0f, 3.0, 40.0}, {320.0f, 4.0, 50.0},
        {400.0f, 4.0, 50.0},  // above the last
    };
    for (const auto& c : cases) {
        for (int16_t irx : {int16_t{0}, int16_t{-1}}) {
            auto s = coefficient_state(c.TEMP);
            NEWRK(*s, irx);
            const std::string what = "TEMP " + std::to_string(c.TEMP) + " IRX " + std::to_string(irx);
            expect_close(s->model.COEF(3), c.c3, what);
            expect_close(s->model.COEF(5), c.c5, what);
            EXPECT_EQ(s->model.COEF(4), 0.0f) << what;  // untabulated coefficients untouched
        }
    }
}

TEST(NewrkCoefficientTable, SingleTemperatureAlwaysGivesItsValue) {
    for (float TEMP : {200.0f, 300.0f, 301.0f, 450.0f}) {
        auto s = fresh_state();
        s->model.NVTPTS = 1;
        s->model.VTT(1) = 300.0f;
        s->model.NVTCO = 1;
        s->model.IVTCO(1) = 2;
        s->model.VTCO(1, 1) = 7.0f;
        s->run.TEMP = TEMP;
        NEWRK(*s, 0);
        EXPECT_EQ(s->model.COEF(2), 7.0f) << TEMP;
    }
}

// ---- Which reactions and tables one call touches ----

// Reactions 1-6: Arrhenius (k = A = i at any temperature) except 3 (constant),
// 4 (photolysis) and 6 (coefficient); all start at a stale -1, coefficient 2
// is tabulated at the single value 7.
std::unique_ptr<BoxState> selection_state() {
    auto s = fresh_state();
    s->model.NRXN = 6;
    for (int i = 1; i <= 6; ++i) {
        s->rates.KTYPE(i) = KT_ARRHENIUS;
        s->rates.IPAR(i) = 3 * i - 2;
        s->rates.PAR(3 * i - 2) = static_cast<float>(i);
        s->model.RK(i) = -1.0f;
    }
    s->rates.KTYPE(3) = KT_CONSTANT;
    s->rates.KTYPE(4) = KT_PHOTO;
    s->rates.KTYPE(6) = KT_COEF;
    s->model.NVTPTS = 1;
    s->model.VTT(1) = 300.0f;
    s->model.NVTCO = 1;
    s->model.IVTCO(1) = 2;
    s->model.VTCO(1, 1) = 7.0f;
    s->model.COEF(2) = -1.0f;
    return s;
}

TEST(NewrkSelection, WhatEachArgumentRecomputes) {
    const struct {
        int16_t IRX;
        float rk[6];
        float coef2;
    } cases[] = {
        {0, {1.0f, 2.0f, -1.0f, -1.0f, 5.0f, -1.0f}, 7.0f},     // all reactions of types 4-6, then the table
        {5, {-1.0f, -1.0f, -1.0f, -1.0f, 5.0f, -1.0f}, -1.0f},  // reaction 5 only, table left alone
        {3, {-1.0f, -1.0f, -1.0f, -1.0f, -1.0f, -1.0f}, -1.0f}, // a constant keeps its rate constant
        {-1, {-1.0f, -1.0f, -1.0f, -1.0f, -1.0f, -1.0f}, 7.0f}, // the table only, no rate constant
        {7, {-1.0f, -1.0f, -1.0f, -1.0f, -1.0f, -1.0f}, -1.0f}, // beyond the reactions: nothing
    };
    for (const auto& c : cases) {
        auto s = selection_state();
        NEWRK(*s, c.IRX);
        for (int i = 1; i <= 6; ++i) EXPECT_EQ(s->model.RK(i), c.rk[i - 1]) << "IRX " << c.IRX << " reaction " << i;
        EXPECT_EQ(s->model.COEF(2), c.coef2) << "IRX " << c.IRX;
    }
}

// ---- Temperatures that cannot be used ----

TEST(NewrkStops, TemperatureNotAboveZero) {
    for (float TEMP : {0.0f, -10.0f, std::nanf("")}) {
        auto s = selection_state();
        s->run.TEMP = TEMP;
        try {
            NEWRK(*s, 0);
            ADD_FAILURE() << "no stop at TEMP " << TEMP;
        } catch (const platform::ProgramStop& e) {
            EXPECT_EQ(e.status, 0);
            EXPECT_NE(e.message.find("TEMPERATURE"), std::string::npos) << e.message;
        }
        EXPECT_EQ(s->model.RK(1), -1.0f);  // nothing computed
    }
}

TEST(NewrkStops, ReferenceTemperatureNeededOnlyByAPowerTerm) {
    auto s = selection_state();  // every Arrhenius reaction has B = 0
    s->run.T300 = 0.0f;
    NEWRK(*s, 0);
    EXPECT_EQ(s->model.RK(5), 5.0f);

    s->rates.PAR(3 * 5) = 1.5f;  // B of reaction 5
    EXPECT_THROW(NEWRK(*s, 5), platform::ProgramStop);
}

}  // namespace
}  // namespace boxmodel
