/*
 * Turns a model time into photolysis rate coefficients by way of a folded time of day and a zenith
 * cosine. set_solar_geometry has to run first, since zenith_cosine reads the SINSIN, COSCOS and
 * SUNRISE it leaves in the run-control block. NEWPHK stores COSZ before it calls either light
 * model, and keeps TODLAST, LNGT and the NIGHT rates between calls to avoid repeated work.
 */
#include "boxmodel/chemistry/newphk.h"

#include <cmath>

#include "boxmodel/chemistry/nwsdst.h"
#include "boxmodel/chemistry/zenith_fits.h"

namespace boxmodel {

float folded_time_of_day(float T, float TSTART) {
    float t = T + TSTART;
    if (t >= 1440.0f) t = t - 1440.0f * static_cast<float>(static_cast<int>(t / 1440.0f));
    // floor, unlike truncation, lifts a negative time into the day: -60 gives floor -1, hence
    // 1380, which the next line mirrors to 60.
    if (t < 0.0f) t = t - 1440.0f * std::floor(t / 1440.0f);
    if (t > 720.0f) t = 1440.0f - t;
    return t;
}

float zenith_cosine(const RunControlBlock& run, float t) {
    if (t <= run.SUNRISE) return run.COSZMIN;
    float c = run.SINSIN - run.COSCOS * std::cos(t * RADIANS_PER_MINUTE);
    if (c < run.COSZMIN) c = run.COSZMIN;
    // In single precision the noon value can pass 1 by one unit when latitude equals
    // declination; the fits treat anything above 1 as an impossible sun.
    if (c > 1.0f) c = 1.0f;
    return c;
}

void set_solar_geometry(RunControlBlock& run) {
    run.SINSIN = std::sin(run.DEC * RADIANS_PER_DEGREE) * std::sin(run.LAT * RADIANS_PER_DEGREE);
    run.COSCOS = std::cos(run.DEC * RADIANS_PER_DEGREE) * std::cos(run.LAT * RADIANS_PER_DEGREE);
    run.SUNRISE = 0.0f;
    if (run.COSCOS != 0.0f) {
        const float h = -run.SINSIN / run.COSCOS;
        // With |h| at 1 or more there is no sunrise to solve for and SUNRISE stays 0. For DEC = 0,
        // h is 0 and SUNRISE becomes 720 - 360 = 360 minutes.
        if (std::fabs(h) < 1.0f) run.SUNRISE = 720.0f - MINUTES_PER_RADIAN * std::acos(h);
    }
}

namespace {

void light_rates(BoxState& s, PhotolysisOutput& out) {
    if (s.run.LSUN)
        NWSDST(s);
    else
        PZCALC(s, out);
}

}  // namespace

void NEWPHK(BoxState& s, float T, PhotolysisOutput& out) {
    ModelBlock& m = s.model;
    RunControlBlock& run = s.run;
    if (run.NOCHEM) {
        for (int j = 1; j <= m.NPHOTK; ++j) m.COEF(m.IPHK(j)) = 0.0f;
        return;
    }
    const float t = folded_time_of_day(T, run.TSTART);
    if (t == run.TODLAST) return;
    run.TODLAST = t;
    run.COSZ = zenith_cosine(run, t);
    // Exact comparison works because zenith_cosine returns COSZMIN itself whenever the floor
    // applies.
    if (run.COSZ == run.COSZMIN) {
        if (run.LNGT) {
            light_rates(s, out);
            for (int j = 1; j <= m.NPHOTK; ++j) s.rates.NIGHT(j) = m.COEF(m.IPHK(j));
            run.LNGT = false;
        } else {
            // Daytime calls overwrite COEF, so the saved night rates have to be put back.
            for (int j = 1; j <= m.NPHOTK; ++j) m.COEF(m.IPHK(j)) = s.rates.NIGHT(j);
        }
        return;
    }
    light_rates(s, out);
}


void NEWPHK(BoxState& s, float T, PhotolysisOutput& out, textinput::InputLine& in) {
    if (T < 0.0f) {
        NEWSOL(s, out, in);
        return;
    }
    NEWPHK(s, T, out);
}

}  // namespace boxmodel
