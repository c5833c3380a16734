/*
 * Runs the phases of the GC program in a fixed order on one shared GcState. sort_runs must precede
 * the walk, which merges runs by day, and the walk must precede the table, which reads its run
 * counts and plot points.
 */
#include "calibration/gdorvan.h"

#include <memory>

#include "calibration/helpers.h"

namespace calibration {

int GDORVAN(platform::Console& con, platform::Clock& clock, std::string_view tail) {
    const auto state = std::make_unique<GcState>();
    GcState& s = *state;
    if (!gc_startup(s, con, clock, tail)) return 2;
    RDGCAL(s, con);
    fit_assignments(s, con);
    write_species_file(s, con);
    read_runs(s, con);
    sort_runs(s);
    walk_records(s);
    write_table_and_plot(s);
    if (s.nrun > 0) {
        say(con, "File = " + output_name(s, ".OUT") + " created.");
        say(con, "File = " + output_name(s, ".CPO") + " created.  May need to be sorted using ZANTEP.");
    }
    say(con, "File = " + output_name(s, ".TAB") + " created.");
    // The same condition removes the file in write_table_and_plot.
    if (!(s.runs_only && s.nrun == 0)) say(con, "File = " + output_name(s, ".SPL") + " created.");
    if (!append_log(s, con)) say(con, "No assignments made.");
    return 0;
}

}  // namespace calibration
