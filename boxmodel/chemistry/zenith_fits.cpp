/*
 * Evaluates the fits that SETPZ stored and puts the resulting rates in the model's coefficients.
 * PZCALC takes the zenith cosine from the run block, calls zenith_fit_rate for each type with a
 * known method, and writes the rate to COEF through IPHK. Types without a usable fit get zero. The
 * flag pz_warnings is shared by both kinds of warning, so whichever comes first silences the
 * other.
 */
#include "boxmodel/chemistry/zenith_fits.h"

#include <cmath>
#include <initializer_list>

#include "platform/free_format.h"

namespace boxmodel {

namespace {

// A exp(-B sqrt((1+E)/(c^2+E))), 0 where the square root has no meaning.
float abe_rate(float A, float B, float E, float c) {
    const float denom = c * c + E;
    if (denom <= 0.0f) return 0.0f;
    const float airmass = (1.0f + E) / denom;
    if (airmass < 0.0f) return 0.0f;
    return A * std::exp(-B * std::sqrt(airmass));
}

}  // namespace

float zenith_fit_rate(int method, float A, float B, float E, float F, float Z0, float c) {
    switch (method) {
        case PZ_AB:
            return A * std::exp(-B / c);
        case PZ_ABE:
            return abe_rate(A, B, E, c);
        case PZ_ABEF:
            if (c >= Z0) return abe_rate(A, B, E, c);
            // The power factor is 1 at c = Z0, so the low-sun branch meets the other without a
            // step. With F = 2, half of Z0 gives a quarter of the rate at Z0.
            return abe_rate(A, B, E, Z0) * std::pow(c / Z0, F);
        default:
            return 0.0f;
    }
}


void PZCALC(BoxState& s, PhotolysisOutput& out) {
    ModelBlock& m = s.model;
    RunControlBlock& run = s.run;
    if (m.NPHOTK == 0) return;
    const float c = run.COSZ;
    if (c <= 0.0f || c > 1.0f) {
        for (int j = 1; j <= m.NPHOTK; ++j) m.COEF(m.IPHK(j)) = 0.0f;
        // A cosine of exactly 0 sets the rates to zero quietly; only a negative one or one above 1
        // is reported.
        if (c != 0.0f && run.pz_warnings) {
            platform::FreeFormat line(out.listing, false);
            line << "**BAD COSZ ON CALL TO PZCALC: " << c;
            line.end();
            // The driver has already added this calculation's errors to the run's
            // total when the integration starts, so the run's count is kept here too.
            ++run.NERR;
            ++run.NERRT;
            run.pz_warnings = false;
        }
        return;
    }
    // The flag is cleared after the loop rather than inside it, so the first call that warns lists
    // each type lacking a usable fit.
    bool warned = false;
    for (int j = 1; j <= m.NPHOTK; ++j) {
        const int method = m.PZMETH(j);
        float rate = 0.0f;
        // The range test relies on the method constants being consecutive, 2 to 4.
        if (method >= PZ_AB && method <= PZ_ABEF) {
            const auto& p = s.rates.PHKPAR;
            rate = zenith_fit_rate(method, p(1, j), p(2, j), p(3, j), p(4, j), p(5, j), c);
        } else if (run.pz_warnings) {
            // The cast gives both entries the same pointer type, which the braced list needs.
            for (platform::RecordSink* sink : {&out.listing, static_cast<platform::RecordSink*>(&out.console)}) {
                platform::FreeFormat line(*sink, sink != &out.listing);
                line << "** PHOTK(" << s.names.PHKNAM(j).trimmed();
                if (method == 0)
                    line << ") UNDEFINED.  SET TO ZERO.";
                else
                    line << ") HAS UNRECOGNIZED OPT METHOD = " << static_cast<int16_t>(method);
                line.end();
            }
            warned = true;
        }
        m.COEF(m.IPHK(j)) = rate;
    }
    if (warned) run.pz_warnings = false;
}

}  // namespace boxmodel
