/*
 * Reads and writes the small text files that tie the steps of a run together. Merging copies the
 * parameter files into TMP.PRM and fills the keys of the state in the same pass, so the driver and
 * its children work from the same lines. The index functions share one layout: a header up to a
 * line starting with a dot, one more line, then an entry for each logged run. The counter and
 * status readers return none rather than failing, and leave the caller to decide what that means.
 */
#include "drivers/sovelk_files.h"

#include <cerrno>
#include <cstring>

#include "drivers/run_names.h"
#include "platform/files.h"
#include "platform/fixed_string.h"
#include "platform/format_writer.h"
#include "platform/list_directed.h"
#include "platform/names.h"
#include "platform/stop.h"
#include "textinput/helpers_time.h"

namespace drivers {

namespace {

std::string_view without_trailing_blanks(std::string_view line) {
    while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
    return line;
}

// A key counts in upper case from column 1 on lines of at least 5 characters;
// an empty value sets it back to not given; a later line wins.
void take_keys(SovelkState& s, std::string_view line) {
    // The line arrives without trailing blanks, so "DFLMOD=" with 7 characters clears an earlier
    // value, while "EXT=" with 4 is skipped and the earlier value stays.
    if (line.size() < 5) return;
    for (platform::ConfigKey& k : s.keys) {
        if (!line.starts_with(k.key)) continue;
        std::string_view v = line.substr(k.key.size());
        // The value is cut to the key's width before its trailing blanks go. Only the copy in the
        // state is shortened, as TMP.PRM already holds the whole line.
        if (v.size() > static_cast<std::size_t>(k.width)) v = v.substr(0, static_cast<std::size_t>(k.width));
        k.value.assign(without_trailing_blanks(v));
        k.found = !k.value.empty();
    }
}

// The non-blank lines of a parameter file go whole into TMP.PRM, so the
// children see every value as it was written.
void merge_file(SovelkState& s, platform::TextFile& in, platform::TextFile& out) {
    std::string_view record;
    while (in.next_record(record)) {
        const std::string_view line = without_trailing_blanks(record);
        if (line.empty()) continue;
        out.put_record(line);
        take_keys(s, line);
    }
}

std::string stamp(SovelkState& s) {
    platform::FixedString<16> now;
    textinput::TMARK(s.clock, now);
    return now.str();
}

}  // namespace

bool merge_parameters(SovelkState& s) {
    platform::TextFile out;
    // The order of the two merges matters: <prmfil>.PRM comes second, so its keys override those
    // of MODELING.PRM. A missing MODELING.PRM is passed over without a message.
    out.open(kMergedParameters, platform::FileStatus::scratch);
    if (platform::TextFile in; in.try_open("MODELING.PRM", platform::FileStatus::existing, platform::FileAccess::read_only))
        merge_file(s, in, out);
    const std::string name = s.prmfil + ".PRM";
    platform::TextFile in;
    const bool opened = in.try_open(name, platform::FileStatus::existing, platform::FileAccess::read_only);
    if (opened) merge_file(s, in, out);
    out.close(platform::Disposition::keep);
    // MODEL is the default name, so its absence is no error and the keys of MODELING.PRM alone
    // have to do.
    if (!opened && !same_word(s.prmfil, "MODEL")) {
        s.say("FILE = " + name + " DOES NOT EXIST.");
        return false;
    }
    return true;
}

bool write_model_documentation(SovelkState& s) {
    platform::TextFile out;
    out.open(kModelDocumentation, platform::FileStatus::scratch);
    // Without a documentation file a single label line is written, for example ".LBL6 (no MDC)"
    // when the MDC= key is not given either.
    if (s.mdcfile.empty()) {
        out.put_record(".LBL6 " + (s.given(SovelkKey::MDC) ? s.key(SovelkKey::MDC) : std::string("(no MDC)")));
        out.close(platform::Disposition::keep);
        return true;
    }
    const std::string name = s.mdcfile + ".IN";
    platform::TextFile in;
    if (!in.try_open(name, platform::FileStatus::existing, platform::FileAccess::read_only)) {
        out.close(platform::Disposition::remove);
        s.say("FILE = " + name + " DOES NOT EXIST.");
        return false;
    }
    // Each line is cut to 80 columns first and trimmed afterwards, so blanks that end up last
    // through the cut go too.
    std::string_view line;
    while (in.next_record(line)) out.put_record(without_trailing_blanks(line.substr(0, 80)));
    out.close(platform::Disposition::keep);
    return true;
}

std::string index_file_name(const SovelkState& s) {
    return platform::prefixed_name(s.key(SovelkKey::EXT), s.log_name() + ".EXT");
}

bool run_in_index(const SovelkState& s) {
    platform::TextFile f;
    if (!f.try_open(index_file_name(s), platform::FileStatus::existing, platform::FileAccess::read_only)) return false;
    std::string_view line;
    // A file without a dot line is read to its end here; the next read then fails and the run
    // counts as not logged.
    while (f.next_record(line))
        if (line.starts_with('.')) break;
    if (!f.next_record(line)) return false;  // the line after the header's end
    // Both sides are brought to 8 characters, the width log_calculation writes, so a short id is
    // compared with the whole id column and "R1" does not match an entry for "R12".
    const platform::FixedString<8> id(s.runid);
    while (f.next_record(line))
        if (platform::FixedString<8>(line.substr(0, 8)) == id) return true;
    return false;
}

void log_calculation(SovelkState& s, std::int32_t calcno) {
    const std::string name = index_file_name(s);
    platform::TextFile f;
    if (platform::file_exists(name)) {
        f.open(name, platform::FileStatus::existing, platform::FileAccess::append);
    } else {
        f.open(name, platform::FileStatus::new_file);
        f.put_record("Created by SOVELK.  Date = " + stamp(s));
        f.put_record("PRM file = " + s.prmfil);
        if (!s.mdcfile.empty()) f.put_record("Model include file = " + s.mdcfile);
        if (s.given(SovelkKey::DFLMOD)) f.put_record("Default model = " + s.key(SovelkKey::DFLMOD));
        // The dot ends the header and the line after it is the one run_in_index skips. The header
        // lines above start with letters, so none of them can be taken for the end.
        f.put_record(".");
        f.put_record("3  1");
        s.say("File = " + name + " created.");
    }
    // The id takes columns 1 to 8 and the number columns 9 to 13; run_in_index relies on the first
    // of these.
    static const platform::Layout kEntry("(A8,I5)");
    platform::write(f, kEntry, platform::FixedString<8>(s.runid), calcno);
    f.close(platform::Disposition::keep);
}

void append_error_log(SovelkState& s) {
    platform::TextFile f;
    f.open(kErrorLog, platform::FileStatus::unknown, platform::FileAccess::append);
    f.put_record(std::string(without_trailing_blanks(s.error_text)) + " " + stamp(s));
    f.close(platform::Disposition::keep);
    s.say("ERROR LOGGED IN FILE = SOVELK.ERR");
}

// A missing file and an unreadable number give the same empty result, which finish_run tells apart
// from a real number by comparing it with the value before the run.
std::optional<std::int32_t> calculation_counter(const SovelkState& s) {
    platform::TextFile f;
    if (!f.try_open(platform::prefixed_name(s.key(SovelkKey::CAL), "CALC.PRM"), platform::FileStatus::existing,
                    platform::FileAccess::read_only))
        return std::nullopt;
    std::int32_t last = 0;
    platform::ListReader in(f);
    if (in.read(last) != platform::ReadStatus::ok) return std::nullopt;
    return last;
}

void remove_status_file() {
    // Every name that the case rule would read it under.
    while (platform::file_exists(kStatusFile))
        if (!platform::remove_file(kStatusFile)) platform::file_failure("delete", kStatusFile, std::strerror(errno));
}

std::optional<std::string> status_line() {
    platform::TextFile f;
    if (!f.try_open(kStatusFile, platform::FileStatus::existing, platform::FileAccess::read_only)) return std::nullopt;
    std::string_view line;
    if (!f.next_record(line)) return std::nullopt;
    // The text is returned as a string of its own, so it does not depend on the file object that
    // ends with this function.
    return std::string(line.substr(0, 80));
}

}  // namespace drivers
