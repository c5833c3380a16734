// The recognized species file .SPE.
#include "calibration/gdorvan.h"
#include "calibration/helpers.h"
#include "platform/files.h"
#include "platform/free_format.h"

namespace calibration {

// Names follow the order of the chamber list, not of the calibration file. A species counts as
// calibrated once its record is recognized, even if that record was later dropped for having no
// calibrations.
void write_species_file(GcState& s, platform::Console& con) {
    platform::TextFile f;
    f.open(output_name(s, ".SPE"), platform::FileStatus::unknown);
    int16_t count = 0;
    for (int i = 1; i <= s.nnam; ++i) {
        if (!s.calibrated(i)) continue;
        f.put_record(s.chamber(i).view());
        ++count;
    }
    // Unrecognized names go to both console and file, but stay out of count.
    if (s.nbad > 0) {
        say(con, "Unrecognized species:");
        f.put_record("");
        f.put_record("--- Unrecognized ---");
        for (int i = 1; i <= s.nbad; ++i) {
            say(con, s.bad(i).view());
            f.put_record(s.bad(i).view());
        }
    }
    f.close();
    say(con, "File = " + output_name(s, ".SPE") + " created.");
    platform::FreeFormat ff(con, true);
    ff << "Number of recognized species calibrated:" << count;
    ff.end();
}

}  // namespace calibration
