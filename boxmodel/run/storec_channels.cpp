/*
 * Decides which species a stored calculation keeps and names its channels. The order here must
 * match the order in which store_output_record adds values, or data would stand under wrong names.
 */
#include <algorithm>

#include "boxmodel/run/storec.h"

namespace boxmodel {

int saved_steady_state(const BoxState& s) {
    const int nss = s.model.NSS;
    // With NSAVSS negative and NSS 3 this gives 3; with NSS 8 it gives 5.
    const int asked = s.run.NSAVSS < 0 ? std::min(5, nss) : s.run.NSAVSS;
    return std::min(asked, nss);
}

int saved_species_count(const BoxState& s) {
    const ModelBlock& m = s.model;
    return std::min(m.NSPEC - m.NCONST - m.NSS + saved_steady_state(s), m.NSPEC - m.NCONST);
}

int calc_channels(const BoxState& s, ChannelNames& names) {
    const ModelBlock& m = s.model;
    const int last = m.NCONST + saved_species_count(s);
    int n = 0;
    for (int i = m.IFBU; i <= last; ++i) names(++n) = s.names.SPNAM(i);
    if (s.run.INTRATE) {
        for (int j = 1; j <= m.NRXN; ++j) {
            platform::FixedString<16>& name = names(++n);
            name = "IR#";
            std::copy_n(s.names.RXLBL(j).data(), 4, name.data() + 3);
        }
    }
    names(++n) = "STEPS";
    if (s.run.VARYHV) names(++n) = "COSZ";
    return n;
}

}  // namespace boxmodel
