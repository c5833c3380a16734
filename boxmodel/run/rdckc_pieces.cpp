#include "boxmodel/run/rdckc.h"
#include "boxmodel/run/rdvco.h"
#include "platform/names.h"
#include "platform/stop.h"

namespace boxmodel {

namespace {

// The last piece ends at 1.0E30, so the file never runs out before a time is reached.
void next_piece(BoxState& s) {
    if (!read_piece(s)) platform::file_failure("read", s.io.vco.name(), "no piece record left");
}

}  // namespace

std::string varying_coefficient_file_name(const FileNameBlock& files) {
    return platform::prefixed_name(files.TMPDIR.view(), "VCO.TMP");
}

void drop_varying_coefficients(BoxState& s) {
    if (s.io.vco.is_open()) s.io.vco.close(platform::Disposition::remove);
    if (s.io.vco_text.is_open()) s.io.vco_text.close(platform::Disposition::remove);
    s.model.NVC = 0;
}

void load_first_piece(BoxState& s) {
    s.io.vco.rewind();
    next_piece(s);
}

void advance_pieces(BoxState& s, float t) {
    while (!(t < s.model.TVC)) next_piece(s);
}

}  // namespace boxmodel
