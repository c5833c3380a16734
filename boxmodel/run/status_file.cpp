#include "boxmodel/run/status_file.h"

#include <cstdlib>

#include "boxmodel/run/run_steps.h"
#include "platform/format_writer.h"

namespace boxmodel {

void write_status_lines(BoxState& s, platform::RecordSink& status) {
    static const platform::Layout kOk("('INT OK',I3)");
    static const platform::Layout kMax("('MAX ',A16,1P,E16.7,0P,F10.2)");
    ModelBlock& m = s.model;
    const bool fit_unfinished = s.run.LOPT && s.fit.INDOPT != OPT_FINISHED;
    if (s.run.NERRT != 0) {
        status.put_record("INT INPUT ERROR");
    } else if (s.run.LABORT || s.driver.any_abort) {
        status.put_record("ABORTED -- SOLVER PROBLEM (?)");
    } else if (fit_unfinished) {
        // The input ended before the fit reached its stop test: no maxima to
        // report either, since its runs never all ran.
        status.put_record("INT INPUT ERROR");
    } else if (m.NMAXSP != 0) {
        m.NMAXSP = std::abs(m.NMAXSP);
        platform::write(status, kOk, m.NMAXSP);
        for (int i = 1; i <= m.NMAXSP; ++i)
            platform::write(status, kMax, s.names.SPNAM(m.IOFACT + m.IMAX(i)), m.CMAXV(i), m.TMAXV(i));
    } else if (s.run.LOPT) {
        s.driver.steps->OPTEND(s, status);
    } else {
        status.put_record("INT OK");
    }
}

}  // namespace boxmodel
