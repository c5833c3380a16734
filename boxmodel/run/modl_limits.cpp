/*
 * Tests the model's counts against the build's capacities and, when one fails, lists them beside
 * their limits and ends the program. The test and the report are separate so that the loader can
 * add capacities of its own.
 */
#include "boxmodel/run/modl_limits.h"

#include "boxmodel/run/modl_input.h"
#include "platform/format_writer.h"
#include "platform/stop.h"

namespace boxmodel {

namespace {
// Counts come from a file, so a negative one is refused just like one that is too large.
bool within(int n, int limit) { return n >= 0 && n <= limit; }
}  // namespace

// Steady-state species are not tested, as they have no limit of their own; the report shows N/A
// for them.
bool within_report_limits(const ModelBlock& m) {
    return within(m.NSPEC, MAXNS) && within(m.NACT, MAXACT) && within(m.NBUILD, MAXBU) && within(m.NRXN, MAXRXN) &&
           within(m.NCO, MAXCO) && within(m.highest_coef, MAXCOEF) && within(m.NPHOTK, MAXPHK);
}

void limit_report(BoxState& s, std::initializer_list<ExtraLimit> extra) {
    static const platform::Layout kReport(
        "(/,' PROGRAM HALTED BECAUSE MODEL EXCEEDS MAXIMUM ','DIMENSIONS FOR THIS VERSION',/,"
        "'GIVEN BELOW IS CURRENT AND',' MAXIMUM VALUES OF RELEVANT PARAMETERS.',/,' TOTAL SPECIES:',2I6,/,"
        "' ACTIVE SPECIES:',2I6,/,' BUILDUP SPECIES:',2I6,/,' STEADY STATE SPECIES:',I6,'  N/A',/,"
        "' REACTIONS:',2I6,/,' VARIABLE COEFFICIENTS:',2I6,/,"
        "' HIGHEST INDEX IN COEF ARRAY (CONSTANT COEFS):',2I6,/,' PHOTOLYSIS REACTIONS:',2I6)");
    static const platform::Layout kExtra("(A,2I6)");
    const ModelBlock& m = s.model;
    platform::write(*s.io.listing, kReport, m.NSPEC, MAXNS, m.NACT, MAXACT, m.NBUILD, MAXBU, m.NSS, m.NRXN, MAXRXN,
                    m.NCO, MAXCO, m.highest_coef, MAXCOEF, m.NPHOTK, MAXPHK);
    for (const ExtraLimit& e : extra)
        if (!within(e.value, e.limit)) platform::write(*s.io.listing, kExtra, e.name, e.value, e.limit);
    console_texts(s, {"MODEL EXCEEDS PROGRAM LIMITS. SEE '.OUT' FILE."});
    // The loader reads the model file on this unit, so it is still open when a limit fails.
    s.io.scratch9.close(platform::Disposition::keep);
    platform::stop("", 2);
}

}  // namespace boxmodel
