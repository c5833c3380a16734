// The GC run-id list, the run factor listing with the marks of flagged runs,
// the type inference that gives every run its species/type record, and the
// sort of the run entries by day.
#include <string>

#include "calibration/gdorvan.h"
#include "calibration/helpers.h"
#include "calibration/run_listing.h"
#include "platform/files.h"
#include "platform/format_writer.h"

namespace calibration {

namespace {

// A missing list is no error: id_list_exists is then not set, and ordinary treats a zero old
// factor as missing.
void read_id_list(GcState& s, platform::Console& con) {
    const std::string name = "VZGC" + s.inst.str() + ".LIS";
    platform::TextFile f;
    if (!f.try_open(name, platform::FileStatus::existing, platform::FileAccess::read_only)) return;
    s.id_list_exists = true;
    std::string_view line;
    while (f.next_record(line)) {
        if (column(line, 1) == '!') continue;
        if (s.nid >= MAXEC) fail(con, "INCREASE MAXEC");
        s.ids(++s.nid) = columns(line, 1, 8);
    }
    f.close();
    say(con, "File = " + name + " read.");
}

bool listed_id(const GcState& s, const Name8& id) {
    for (int i = 1; i <= s.nid; ++i)
        if (s.ids(i) == id) return true;
    return false;
}

// Records with a type below kBlankType, such as each species' unknown record, do not count.
bool has_typed_record(const GcState& s, int16_t k) {
    for (int r = 1; r <= s.nspe; ++r)
        if (s.records(r).species == k && s.records(r).type >= kBlankType) return true;
    return false;
}

// A record's species decides where it belongs, wherever the file put it.
bool assignment_of(const GcState& s, int a, int16_t k) { return s.records(s.asts(a).record).species == k; }

// Handles the run listing through two callbacks. header picks the species of a section, and run
// adds an entry for each run under it, then finds its record: flagged matches by day alone,
// ordinary by old factor first and by day if that is not enough.
class RunReader {
public:
    RunReader(GcState& s, platform::Console& con) : s_(s), con_(con) {}

    bool header(std::string_view line);
    bool run(const ListedRun& r);

private:
    void assign(int16_t entry, int16_t record, int16_t status);
    bool flagged(int16_t entry);
    void ordinary(int16_t entry);

    GcState& s_;
    platform::Console& con_;
    // Set while the section's runs must be in the id list.
    bool check_ids_ = false;
    // Species index from the last header, 0 when it had no calibrations.
    int16_t species_ = 0;
};

// Accepts two kinds of section: "unknown " ones when ids were listed, and those of this
// instrument. False means the section is of no use here.
bool RunReader::header(std::string_view line) {
    if (columns(line, 1, 8) == "unknown " && s_.nid > 0) {
        check_ids_ = true;
    } else if (columns(line, 20, 23) == s_.inst.view()) {
        check_ids_ = false;
    } else {
        return false;
    }
    const Name8 name(columns(line, 11, 18));
    species_ = 0;
    for (int i = 1; i <= s_.nvoc; ++i)
        if (s_.species(i).name == name) species_ = static_cast<int16_t>(i);
    return species_ != 0;
}

void RunReader::assign(int16_t entry, int16_t record, int16_t status) {
    s_.runs(entry).record = record;
    s_.runs(entry).status = status;
    // Feeds the Runs column of the log, so every entry given a record must pass through assign.
    if (record != 0) ++s_.records(record).runs;
}

bool RunReader::run(const ListedRun& r) {
    // A run left out by the id list takes no entry, so it cannot overfill the table.
    if (check_ids_ && !listed_id(s_, r.id)) return true;
    if (s_.nrun >= MAXRUN) return false;
    RunEntry e;
    e.id = r.id;
    e.day = r.day;
    e.fold = r.fold;
    // An entry is flagged if it came through the id list (2) or has an old factor of exactly 1
    // (1). Its factor is cleared, as flagged does not use it.
    if (check_ids_) {
        e.flag = 2;
        e.fold = 0.0F;
    } else if (r.fold == 1.0F) {
        e.flag = 1;
        e.fold = 0.0F;
    }
    s_.runs(++s_.nrun) = e;
    if (e.flag != 0) return flagged(s_.nrun);
    ordinary(s_.nrun);
    return true;
}

// Gives the run one entry for every assignment of the species whose days cover it. The first match
// reuses the entry and further ones append copies. With no match, the entry keeps its listed id
// and is not assigned.
bool RunReader::flagged(int16_t entry) {
    const Species& k = s_.species(species_);
    if (!has_typed_record(s_, species_)) {
        // The entry was just appended, so lowering nrun removes exactly this run.
        if (s_.runs(entry).flag == 2)
            --s_.nrun;
        else
            assign(entry, k.unknown_record, kNoTypedRecord);
        return true;
    }
    static const platform::Layout kId("(I1,A1,A6)");
    // A copy, because the first match overwrites the entry's id and later matches need the listed
    // one.
    const RunEntry listed = s_.runs(entry);
    const char* mark = listed.flag == 1 ? "#" : "*";
    int16_t matches = 0;
    for (int a = 1; a <= s_.nast; ++a) {
        const Assignment& x = s_.asts(a);
        if (!assignment_of(s_, a, species_) || x.start > listed.day || listed.day > x.end) continue;
        int16_t e = entry;
        if (matches > 0) {
            if (s_.nrun >= MAXRUN) {
                say(con_, "INCREASE MAXRUN");
                fail_quietly();
            }
            e = ++s_.nrun;
            s_.runs(e) = listed;
        }
        ++matches;
        // Run "AB1234" with flag 1 and two matches becomes "1#AB1234" and "2#AB1234", the form
        // CPOOUT takes apart again.
        platform::write_fixed(s_.runs(e).id, kId, matches, mark, listed.id.sub(1, 6));
        assign(e, x.record, kDecided);
    }
    return true;
}

void RunReader::ordinary(int16_t entry) {
    const Species& k = s_.species(species_);
    const float F = s_.runs(entry).fold;
    const int16_t D = s_.runs(entry).day;
    if (!s_.id_list_exists && F == 0.0F) return assign(entry, k.unknown_record, kNoOldFactor);
    if (!has_typed_record(s_, species_)) return assign(entry, k.unknown_record, kNoTypedRecord);
    // Counts the typed records whose widened range holds F. If ranges 1.9 to 2.2 and 2.1 to 2.5
    // both exist, F = 2.0 settles on the first, while 2.15 fits both and needs the assignment
    // windows.
    int16_t in_range = 0, record = 0;
    for (int r = 1; r <= s_.nspe; ++r) {
        const SpeciesTypeRecord& t = s_.records(r);
        if (t.species != species_ || t.type < kBlankType || !(t.low <= F && F <= t.high)) continue;
        ++in_range;
        record = static_cast<int16_t>(r);
    }
    if (in_range == 0) return assign(entry, k.unknown_record, kOutOfRange);
    if (in_range == 1) return assign(entry, record, kDecided);
    // Windows are counted per assignment, not per record, so two windows of the same record also
    // make the run ambiguous.
    int16_t windows = 0;
    for (int a = 1; a <= s_.nast; ++a) {
        const Assignment& x = s_.asts(a);
        if (!assignment_of(s_, a, species_)) continue;
        if (x.start <= D && D <= x.end && x.wlow <= F && F <= x.whigh) {
            ++windows;
            record = x.record;
        }
    }
    if (windows == 1) return assign(entry, record, kDecided);
    assign(entry, k.unknown_record, windows == 0 ? kOutOfRange : kAmbiguous);
}

}  // namespace

// The id list must be read first, since header and ordinary depend on it. Without a listing name
// no runs are entered.
void read_runs(GcState& s, platform::Console& con) {
    read_id_list(s, con);
    if (s.listname.blank()) return;
    RunReader reader(s, con);
    read_run_listing(
        con, s.listname.trimmed(),
        {[&](std::string_view l) { return reader.header(l); }, [&](const ListedRun& r) { return reader.run(r); }});
    static const platform::Layout kEnd("(1X,'Runs with data for \"',A,'\" (',A4,') = ',I7)");
    platform::write(con, kEnd, s.label.trimmed(), s.inst, s.nrun);
}

// Exchange sort that does not keep the order of runs on the same day: days 5a, 5b, 3 become 3, 5b,
// 5a.
void sort_runs(GcState& s) {
    for (int i = 1; i < s.nrun; ++i)
        for (int j = i + 1; j <= s.nrun; ++j)
            if (s.runs(i).day > s.runs(j).day) std::swap(s.runs(i), s.runs(j));
}

}  // namespace calibration
