#pragma once
// The built-in solar spectrum model: 48 wavelength bands whose intensity at the
// ground follows the cosine of the solar zenith angle, regrouped into the 27
// bands over which the photolysis parameter rows hold their averages.
//
//   SolarModel sun;                            // built-in tables
//   solar_band_intensities(sun, cosz);         // sun.I(1..27) for that sun
//
// ".SOLPARM" may replace the tables (NEWSOL) for the rest of the run; the knee
// intensities are then computed afresh at the next low sun.
#include "boxmodel/chemistry/block_limits.h"
#include "platform/array1.h"

namespace boxmodel {

inline constexpr float COSZ_KNEE = 0.207812f;  // below this zenith cosine the bands follow (c/knee)^F

struct SolarModel {
    platform::Array1<float, NSOLBD + 1> WL{};  // band limits, micrometres
    platform::Array1<float, NSOLBD> A{};       // flux factor
    platform::Array1<float, NSOLBD> B{};       // optical-depth factor
    platform::Array1<float, NSOLBD> E{};       // air-mass parameter
    platform::Array1<float, NSOLBD> F{};       // low-sun exponent
    platform::Array1<float, NSOLBD> knee{};    // band intensities at the knee
    bool knee_valid = false;                   // knee holds the intensities of the current tables
    platform::Array1<float, NPHBND> I{};       // current intensities of the 27 output bands

    SolarModel();  // the built-in tables
};

// Intensity of one band for zenith cosine c: A exp(-B sqrt((1+E)/(c^2+E))),
// 0 where the air-mass term is not defined (no sun: c^2 + E <= 0).
float band_intensity(const SolarModel& sun, int k, float c);

// sun.I(1..27) for zenith cosine cosz; a sun at or below the horizon (cosz <= 0,
// possible with a floor CZMIN <= 0) gives 0 in every band.
void solar_band_intensities(SolarModel& sun, float cosz);

// The built-in band limit k (1..49), the values a ".SOLPARM" table must repeat.
float builtin_band_limit(int k);

}  // namespace boxmodel
