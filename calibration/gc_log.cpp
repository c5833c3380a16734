// The calibration summary log GDORVAN.LOG: one line per species/type record
// with an assignment in the table, appended run after run.
#include "calibration/gdorvan.h"
#include "calibration/helpers.h"
#include "platform/files.h"
#include "platform/format_writer.h"

namespace calibration {

// Returns true when at least one record had tabulated assignments. The log is opened and gets its
// blank separator even when no line follows.
bool append_log(GcState& s, platform::Console& con) {
    static const char* const kLog = "GDORVAN.LOG";
    platform::TextFile log;
    if (platform::file_exists(kLog)) {
        log.open(kLog, platform::FileStatus::existing, platform::FileAccess::append);
        say(con, "Appended to file = GDORVAN.LOG");
        log.put_record("");
    } else {
        log.open(kLog, platform::FileStatus::new_file);
        say(con, "File = GDORVAN.LOG created.");
        log.put_record("Instrument    ,Species ,Type    ,Cals,Asns,Runs,AvUnc,MxUnc,MnUnc,Notes");
        log.put_record("");
    }
    // The 2P scale prints the fractional uncertainties as percent, so 0.053 comes out as 5.
    static const platform::Layout kLine("(A4,',',A8,1X,',',A8,',',A8,',',I3,',',I4,',',I5,3(',',2P,F5.0))");
    bool first = true;
    for (int r = 1; r <= s.nspe; ++r) {
        const SpeciesTypeRecord& x = s.records(r);
        if (x.assignments_tabulated == 0) continue;
        // Both ends count: calibrations 4 to 9 make 6.
        const auto ncal = static_cast<int16_t>(s.last_cal(r) - x.first_cal + 1);
        // A value above 1.0E9 is taken as no minimum seen and written as 0.
        const float smallest = x.min_unc_seen > 1.0E9F ? 0.0F : x.min_unc_seen;
        // Instrument and label appear only on the first line of each run's block.
        const platform::FixedString<4> inst = first ? s.inst : platform::FixedString<4>();
        const Name8 label = first ? s.label : Name8();
        platform::write(log, kLine, inst, label, s.species(x.species).name, s.types(x.type), ncal,
                        x.assignments_tabulated, x.runs, x.avg_unc, x.max_unc, smallest);
        first = false;
    }
    log.close();
    return !first;
}

}  // namespace calibration
