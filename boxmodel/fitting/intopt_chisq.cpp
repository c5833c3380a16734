/*
 * Reduces the output of a base or trial pass to one number, the weighted sum of squared
 * differences divided by the count of weighted points. It reads opt_out from its current position,
 * so the caller rewinds it first.
 */
#include <algorithm>
#include <cfloat>

#include "boxmodel/fitting/intopt_parts.h"
#include "platform/format_writer.h"
#include "platform/stop.h"

namespace boxmodel::fit_detail {

float chi_square(BoxState& s) {
    static const platform::Layout head("(/,' ITERATION',I4,':',/,/,10X,'TIME',8X,'OBS',9X,'CALC',8X,'DIFF')");
    static const platform::Layout point("(' ',I5,1P,10G12.3)");
    const bool table = s.fit.LOPTPR;
    if (table) platform::write(listing(s), head, s.fit.ITER);
    const int records = total_records(s);
    double sum = 0.0;
    int weighted = 0;
    FitDataRecord r;
    for (int i = 1; i <= records; ++i) {
        read_record(s.io.opt_out, r, 1);
        const float diff = r.value - r.model(1);
        if (table) platform::write(listing(s), point, r.channel, r.time, r.value, r.model(1), diff);
        // A point of weight 0 is listed but not counted. Weights 1, 2 and 0 with differences 3, 1
        // and 5 give (9 + 2) / 2 = 5.5.
        if (r.weight == 0.0f) continue;
        sum += static_cast<double>(r.weight) * diff * diff;
        ++weighted;
    }
    if (weighted == 0) platform::stop("OPT FAILED.  NO DATA TO CALCULATE CHISQR.");
    // A wild estimate may give a sum beyond the real range: it counts as the largest.
    return static_cast<float>(std::min(sum / weighted, static_cast<double>(FLT_MAX)));
}

}  // namespace boxmodel::fit_detail
