#include "boxmodel/chemistry/newrk.h"
#include "boxmodel/chemistry/photolysis_spectra.h"
#include "boxmodel/run/values.h"

namespace boxmodel {

bool restore_rates(BoxState& s) {
    bool restored = false;
    // Last entry first: a value changed twice comes back to the one before the first change.
    for (int e = s.model.NSAVE; e >= 1; --e) {
        const int k = s.restore.SAVEI(e);
        if (k < 0) {
            s.rates.PAR(-k) = s.restore.SAVEV(e);
            restored = true;
        } else {
            s.model.RK(k) = s.restore.SAVEV(e);
            s.rates.KTYPE(k) = s.restore.SAVET(e);
        }
    }
    s.model.NSAVE = 0;
    return restored;
}

void refresh_temperature_at_start(BoxState& s, const CalculationBlock& blk) {
    ModelBlock& m = s.model;
    if (blk.restored || (m.ITEMP != 0 && m.COEF(m.ITEMP) != s.run.TEMP)) {
        if (m.ITEMP != 0) s.run.TEMP = m.COEF(m.ITEMP);
        NEWRK(s, 0);
    } else if (m.NVTCO > 0) {
        // The defaults hold the table's values as they were when made; a table
        // changed since then must reach its coefficients in every calculation.
        NEWRK(s, -1);
    }
}

void refresh_temperature_at_end(BoxState& s, CalculationBlock& blk) {
    ModelBlock& m = s.model;
    if (m.ITEMP != 0 && m.COEF(m.ITEMP) != s.run.TEMP) {
        s.run.TEMP = m.COEF(m.ITEMP);
        NEWRK(s, 0);
        blk.table_changed = false;
    } else if (blk.table_changed) {
        if (m.ITEMP != 0) s.run.TEMP = m.COEF(m.ITEMP);
        NEWRK(s, -1);
        blk.table_changed = false;
    }
}

void set_defaults(BoxState& s, CalculationBlock& blk) {
    ModelBlock& m = s.model;
    DefaultsBlock& d = s.defaults;
    m.NSAVE = 0;
    if (!s.run.VARYHV && m.NPHOTK > 0) {
        PhotolysisOutput out{*s.io.listing, *s.io.console};
        SETPHK(s, out);
        for (int j = 1; j <= m.NPHOTK; ++j) d.PHKDEF(j) = m.COEF(m.IPHK(j));
    }
    refresh_temperature_at_end(s, blk);
    for (int i = 1; i <= m.NSPEC; ++i) d.C0DEF(i) = m.C(i);
    for (int i = 1; i <= m.NCO; ++i) d.COEFDEF(i) = m.COEF(i);
    s.names.TITLEDEF = s.names.TITLE;
    if (s.run.LECHO) {
        s.io.listing->put_record("");
        s.io.listing->put_record(" ABOVE ARE DEFAULTS FOR FOLLOWING CALCULATIONS.");
    }
}

}  // namespace boxmodel
