/*
 * Reports the fit result as text records; the parameter count on the first line tells a reader how
 * many parameter lines follow.
 */
#include "boxmodel/fitting/opt.h"
#include "platform/format_writer.h"

namespace boxmodel {

void OPTEND(BoxState& s, platform::RecordSink& status) {
    static const platform::Layout head("('OPT OK',I4,1P,E12.3)");
    static const platform::Layout parameter("(A8,1P,E12.4)");
    platform::write(status, head, s.fit.NPAR, s.fit.CHISQR);
    for (int j = 1; j <= s.fit.NPAR; ++j) platform::write(status, parameter, s.fitwork.NAME(j), s.fitwork.P(j));
}

}  // namespace boxmodel
