/*
 * Copies into RK the coefficient that IPAR selects, for each reaction typed KT_COEF.
 */
#include "boxmodel/chemistry/coef_rates.h"

namespace boxmodel {

void set_coefficient_rates(BoxState& s) {
    ModelBlock& m = s.model;
    const RateParameterBlock& r = s.rates;
    for (int i = 1; i <= m.NRXN; ++i)
        if (r.KTYPE(i) == KT_COEF) m.RK(i) = m.COEF(r.IPAR(i));
}

}  // namespace boxmodel
