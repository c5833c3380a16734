/*
 * Takes one heap-held NoxState through the phases in a fixed order, returning 2 when startup
 * declines to go on and 0 at the end.
 */
#include "calibration/dorvan.h"

#include <memory>

namespace calibration {

int DORVAN(platform::Console& con, platform::Clock& clock, std::string_view tail) {
    const auto state = std::make_unique<NoxState>();
    NoxState& s = *state;
    if (!nox_startup(s, con, clock, tail)) return 2;
    RDNCAL(s, con);
    fit_nox_assignments(s, con);
    read_nox_runs(s, con);
    walk_nox(s, con);
    write_nox_reports(s, con);
    return 0;
}

}  // namespace calibration
