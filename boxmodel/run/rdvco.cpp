/*
 * Turns the text of the time-varying coefficients into piece records and loads them one at a time.
 * NVC fixes the record width at 1 + 2*NVC values, so open_aloft must raise it before build_pieces
 * writes. It must then stay unchanged for as long as read_piece reads that file.
 */
#include "boxmodel/run/rdvco.h"

#include "platform/free_format.h"
#include "platform/names.h"

namespace boxmodel {

namespace vco_detail {

void listing_line(BoxState& s, std::string_view text) {
    platform::FreeFormat ff(*s.io.listing, false);
    ff << text;
    ff.end();
}

}  // namespace vco_detail

bool read_piece(BoxState& s) {
    platform::Array1<float, 1 + 2 * MAXVCO> record;
    const int nvc = s.model.NVC;
    if (!s.io.vco.read_or_end(platform::Span1<float>(record.data(), 1 + 2 * nvc))) return false;
    s.model.TVC = record(1);
    for (int v = 1; v <= nvc; ++v) {
        s.solver.VCA(v) = record(2 * v);
        s.solver.VCB(v) = record(2 * v + 1);
    }
    return true;
}

void RDVCO(BoxState& s) {
    using namespace vco_detail;
    VaryingInput w;
    const int n = read_varyco_text(s, w);
    // The text has served: VCO.TMP becomes the piece file (also when nothing is left to vary).
    s.io.vco_text.close(platform::Disposition::remove);
    if (n == 0) {
        s.model.NVC = 0;
        return;
    }
    if (s.io.vco.is_open()) s.io.vco.close(platform::Disposition::remove);
    s.io.vco.open(platform::prefixed_name(s.files.TMPDIR.view(), "VCO.TMP"), platform::FileStatus::scratch);
    AloftData aloft;
    if (s.model.IGETALO != -9999) open_aloft(s, aloft, n);
    build_pieces(s, w, aloft, n);
    // The piece in force at T0.
    s.io.vco.rewind();
    // A piece ending exactly at T0 is skipped: with ends 0, 60 and 1.0E30 and T0 = 60, the third
    // record stays loaded.
    do {
        if (!read_piece(s)) break;
    } while (!(s.model.TVC > s.run.T0));
}

}  // namespace boxmodel
