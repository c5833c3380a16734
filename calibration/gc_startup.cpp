#include <string>

#include "calibration/gdorvan.h"
#include "calibration/helpers.h"
#include "platform/config.h"
#include "platform/files.h"
#include "textinput/fields.h"
#include "textinput/helpers_time.h"

namespace calibration {

namespace {

// The chamber species list path: KROVDATA= of MODELING.PRM before the file's
// name.  A path longer than the 40 characters a name holds is refused, never
// cut to a different file's name.
std::string species_list_path(platform::Console& con) {
    platform::ConfigKey keys[] = {{"KROVDATA=", 160}};
    platform::read_config("MODELING.PRM", keys);
    std::string path = std::string(trim_right(keys[0].value)) + "EXPTSPEC.PRM";
    if (path.size() > 40)
        fail(con, "KROVDATA= directory in MODELING.PRM too long (the path " + path + " exceeds 40 characters).");
    return path;
}

}  // namespace

bool gc_startup(GcState& s, platform::Console& con, platform::Clock& clock, std::string_view tail) {
    textinput::PARSE0(s.fields, 4, tail, static_cast<int>(tail.size()));
    // The option is any word that begins "RUNS" ("RUNS_ONLY" too), so it is not
    // held to the 8 characters of a name.
    platform::FixedString<40> option;
    command_word(s.fields, con, 1, s.calname, tail);
    command_word(s.fields, con, 2, s.outname, tail);
    command_word(s.fields, con, 3, s.listname, tail);
    command_word(s.fields, con, 4, option, tail);
    if (s.calname.blank()) {
        help_text(con, "Applies calibration assignments to GC data.", "Use:  GDORVAN calfile [outname] [insfile]");
        return false;
    }
    if (s.outname.blank()) s.outname = s.calname;
    if (option.sub(1, 4) == "RUNS") {
        s.runs_only = true;
    } else if (!option.blank()) {
        say(con, "Unrecognized option \"" + std::string(option.trimmed()) + "\" ignored.");
    }
    textinput::TMARK(clock, s.stamp);
    read_chamber_species(s, con, species_list_path(con));
    return true;
}

void read_chamber_species(GcState& s, platform::Console& con, std::string_view path) {
    platform::TextFile f;
    if (!f.try_open(path, platform::FileStatus::existing, platform::FileAccess::read_only))
        fail(con, "File = " + std::string(path) + " does not exist.");
    std::string_view line;
    bool body = false;
    while (f.next_record(line)) {
        line = bounded(line);
        if (!body) {
            body = column(line, 1) == '.';
            continue;
        }
        const char c = column(line, 1);
        if (c == ' ' || c == '!' || c == '\t') continue;
        if (s.nnam >= MAXNAM) fail(con, "INCREASE MAXNAM");
        ++s.nnam;
        s.chamber(s.nnam) = columns(line, 1, 8);
        s.calibrated(s.nnam) = false;
    }
    f.close();
    if (s.nnam == 0) fail(con, "No data in " + std::string(path));
}

std::string output_name(const GcState& s, std::string_view ext) {
    return std::string(s.outname.trimmed()) + std::string(ext);
}

}  // namespace calibration
