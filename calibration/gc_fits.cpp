// Widened factor ranges of the species/type records and the fits of the
// calibration assignments.
#include <algorithm>

#include "calibration/gdorvan.h"
#include "calibration/helpers.h"

namespace calibration {

void fit_assignments(GcState& s, platform::Console& con) {
    for (int r = 1; r <= s.nspe; ++r) {
        if (s.records(r).type < kBlankType) continue;
        s.records(r).low /= s.range_factor;
        s.records(r).high *= s.range_factor;
    }
    platform::Array1<float, MXCALA> X{}, Y{};
    for (int a = 1; a <= s.nast; ++a) {
        Assignment& x = s.asts(a);
        const int16_t n =
            fit_points_of(x, platform::Span1<const Calibration>(s.cals.data(), MAXCAL), X.all(), Y.all(), con);
        x.wlow = 9.9E16F;  // no point: a window that holds no factor
        x.whigh = 0.0F;
        if (n > 0) {
            x.wlow = *std::min_element(Y.data(), Y.data() + n) / s.range_factor;
            x.whigh = *std::max_element(Y.data(), Y.data() + n) * s.range_factor;
        }
        fit_points(s.fit, x, n, platform::Span1<const float>(X.data(), MXCALA),
                   platform::Span1<const float>(Y.data(), MXCALA), -1.0F);
    }
}

}  // namespace calibration
