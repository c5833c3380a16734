/*
 * Collects the points of an assignment's fit, leaving out closings, rejected calibrations and
 * those without a positive factor.
 */
#include "calibration/cal_tables.h"

#include "calibration/helpers.h"

namespace calibration {

int16_t fit_points_of(Assignment& a, const platform::Span1<const Calibration>& cals, platform::Span1<float> X,
                      platform::Span1<float> Y, platform::Console& con) {
    // The first calibration sets the origin even if it gives no point itself.
    a.origin = cals(a.first).day;
    int16_t n = 0;
    for (int c = a.first; c <= a.last; ++c) {
        const Calibration& cal = cals(c);
        if (cal.member < 0 || cal.factor <= 0.0F) continue;
        if (n >= X.size()) fail(con, "Increase MXCALA");
        ++n;
        X(n) = static_cast<float>(cal.day - a.origin);
        Y(n) = cal.factor;
    }
    return n;
}

}  // namespace calibration
