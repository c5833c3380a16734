/*
 * Decides whether PHOTKS must compute the photolysis rates again. A new spectrum takes precedence
 * and calls it with 1; otherwise a nonzero PHREFI calls it with 2.
 */
#include "boxmodel/chemistry/photolysis_spectra.h"

namespace boxmodel {

void SETPHK(BoxState& s, PhotolysisOutput& out) {
    RunControlBlock& run = s.run;
    if (run.LECHO) out.listing.put_record("+");
    if (run.LNEWSD) {
        // Cleared before the call, so the same spectrum is not processed again even if PHOTKS
        // fails.
        run.LNEWSD = false;
        PHOTKS(s, 1, out);
        if (run.LPHKSET) {
            out.listing.put_record("ERROR.  PREVIOUSLY MODIFIED PHOT. K RE-CALCULATED");
            ++run.NERR;
            run.LPHKSET = false;
        }
        if (run.IERR == 2) ++run.NERR;
        return;
    }
    if (run.PHREFI != 0) {
        PHOTKS(s, 2, out);
        if (run.IERR == 2) {
            ++run.NERR;
            return;
        }
        if (run.LPHKSET) {
            out.listing.put_record("ERROR.  PREVIOUSLY MODIFIED PHOT. K RE-NORMALIZED");
            ++run.NERR;
            run.LPHKSET = false;
        }
    }
}

}  // namespace boxmodel
