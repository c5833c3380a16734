/*
 * Computes sunlight intensities for the output bands from the zenith cosine. The constructor
 * copies the built-in table into the model, where it can be replaced, and solar_band_intensities
 * evaluates each of the 48 bands and adds it to its output band. High sun uses the air-mass
 * formula directly; low sun scales intensities taken at COSZ_KNEE. Those are kept in the model
 * between calls, so code that changes A, B or E must clear knee_valid.
 */
#include "boxmodel/chemistry/solar_model.h"

#include <cmath>

namespace boxmodel {

namespace {

struct BandRow {
    float wl;  // lower limit
    float a, b, e, f;
};

// Each row gives only its lower limit; the next row's limit closes the band, and kTopLimit closes
// the last. Band widths differ, so neighbouring flux factors are not directly comparable.
constexpr BandRow kBands[NSOLBD] = {
    {0.295f, 4.71E16f, 5.253f, 0.046f, 2.0f}, {0.300f, 4.98E16f, 3.037f, 0.044f, 2.0f},
    {0.305f, 6.13E16f, 1.981f, 0.043f, 2.0f}, {0.310f, 7.33E16f, 1.354f, 0.035f, 2.0f},
    {0.315f, 7.54E16f, 1.057f, 0.034f, 2.0f}, {0.320f, 8.06E16f, 0.896f, 0.034f, 1.8f},
    {0.325f, 1.04E17f, 0.791f, 0.032f, 1.6f}, {0.330f, 1.03E17f, 0.722f, 0.030f, 1.5f},
    {0.335f, 9.68E16f, 0.671f, 0.027f, 1.5f}, {0.340f, 1.00E17f, 0.634f, 0.025f, 1.5f},
    {0.345f, 9.75E16f, 0.605f, 0.023f, 1.5f}, {0.350f, 1.08E17f, 0.578f, 0.020f, 1.5f},
    {0.355f, 9.69E16f, 0.556f, 0.018f, 1.5f}, {0.360f, 1.05E17f, 0.533f, 0.016f, 1.5f},
    {0.365f, 1.26E17f, 0.513f, 0.015f, 1.5f}, {0.370f, 1.12E17f, 0.495f, 0.013f, 1.5f},
    {0.375f, 1.22E17f, 0.476f, 0.011f, 1.5f}, {0.380f, 9.96E16f, 0.458f, 0.010f, 1.5f},
    {0.385f, 1.08E17f, 0.443f, 0.009f, 1.5f}, {0.390f, 1.10E17f, 0.429f, 0.008f, 1.5f},
    {0.395f, 1.31E17f, 0.414f, 0.007f, 1.5f}, {0.400f, 1.56E17f, 0.409f, 0.007f, 1.5f},
    {0.405f, 1.73E17f, 0.394f, 0.005f, 1.5f}, {0.410f, 1.81E17f, 0.384f, 0.005f, 1.5f},
    {0.415f, 1.81E17f, 0.372f, 0.004f, 1.5f}, {0.420f, 3.50E17f, 0.357f, 0.003f, 1.5f},
    {0.430f, 3.54E17f, 0.339f, 0.002f, 1.5f}, {0.440f, 4.06E17f, 0.326f, 0.002f, 1.5f},
    {0.450f, 4.60E17f, 0.324f, 0.002f, 1.5f}, {0.460f, 4.66E17f, 0.312f, 0.001f, 1.5f},
    {0.470f, 4.72E17f, 0.301f, 0.001f, 1.5f}, {0.480f, 4.64E17f, 0.292f, 0.0f, 1.5f},
    {0.490f, 4.62E17f, 0.285f, 0.0f, 1.5f},   {0.500f, 4.80E17f, 0.290f, 0.0f, 1.5f},
    {0.510f, 4.69E17f, 0.285f, 0.0f, 1.5f},   {0.520f, 4.75E17f, 0.282f, 0.0f, 1.5f},
    {0.530f, 4.75E17f, 0.281f, 0.0f, 1.5f},   {0.540f, 4.66E17f, 0.278f, 0.0f, 1.5f},
    {0.550f, 4.71E17f, 0.280f, 0.0f, 1.5f},   {0.560f, 4.75E17f, 0.279f, 0.0f, 1.5f},
    {0.570f, 4.85E17f, 0.280f, 0.0f, 1.5f},   {0.580f, 9.80E17f, 0.273f, 0.0f, 1.5f},
    {0.600f, 9.94E17f, 0.273f, 0.0f, 1.5f},   {0.620f, 9.83E17f, 0.258f, 0.0f, 1.5f},
    {0.640f, 1.00E18f, 0.251f, 0.0f, 1.5f},   {0.660f, 1.02E18f, 0.245f, 0.0f, 1.5f},
    {0.680f, 1.00E18f, 0.236f, 0.0f, 1.5f},   {0.700f, 1.51E19f, 0.236f, 0.0f, 1.5f},
};
constexpr float kTopLimit = 1.000f;

// Output band of each of the 48 bands: 1-11 alone, 12-25 in pairs, 26-33 alone,
// 34-48 summed into the last.
int output_band(int k) {
    if (k <= 11) return k;
    // Integer division forms the pairs: 12 and 13 both give 11 + 1 = 12, and 24 and 25 both give
    // 11 + 7 = 18. Band 26 then continues at 19.
    if (k <= 25) return 11 + (k - 10) / 2;
    if (k <= 33) return k - 7;
    return NPHBND;
}

}  // namespace

SolarModel::SolarModel() {
    for (int k = 1; k <= NSOLBD; ++k) {
        const BandRow& r = kBands[k - 1];
        WL(k) = r.wl;
        A(k) = r.a;
        B(k) = r.b;
        E(k) = r.e;
        F(k) = r.f;
    }
    WL(NSOLBD + 1) = kTopLimit;
}

float builtin_band_limit(int k) { return k <= NSOLBD ? kBands[k - 1].wl : kTopLimit; }

float band_intensity(const SolarModel& sun, int k, float c) {
    const float denom = c * c + sun.E(k);
    // With a positive E this cannot happen; the test covers replaced tables with zero or negative
    // E, where the division or the square root would fail.
    if (denom <= 0.0f) return 0.0f;
    const float airmass = (1.0f + sun.E(k)) / denom;
    if (airmass < 0.0f) return 0.0f;
    return sun.A(k) * std::exp(-sun.B(k) * std::sqrt(airmass));
}

void solar_band_intensities(SolarModel& sun, float cosz) {
    // The bands are added up below, so the totals of the previous call must be cleared first.
    sun.I.fill(0.0f);
    if (cosz <= 0.0f) return;
    if (cosz >= COSZ_KNEE) {
        for (int k = 1; k <= NSOLBD; ++k) sun.I(output_band(k)) += band_intensity(sun, k, cosz);
        return;
    }
    // Filled only at the first low sun after the tables change, which saves an exponential and a
    // square root per band on later calls.
    if (!sun.knee_valid) {
        for (int k = 1; k <= NSOLBD; ++k) sun.knee(k) = band_intensity(sun, k, COSZ_KNEE);
        sun.knee_valid = true;
    }
    const float r = cosz / COSZ_KNEE;
    // At the knee r is 1 and the result equals the direct formula, so the two ranges join without
    // a step. At half the knee cosine, a band with F = 2 has a quarter of its knee intensity.
    for (int k = 1; k <= NSOLBD; ++k) sun.I(output_band(k)) += std::pow(r, sun.F(k)) * sun.knee(k);
}

}  // namespace boxmodel
