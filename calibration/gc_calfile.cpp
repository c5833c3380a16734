// The GC calibration file: header, CHANGES days, species records, calibration
// lines and the calibration assignments they build.
#include <algorithm>
#include <string>

#include "calibration/cal_header.h"
#include "calibration/gdorvan.h"
#include "calibration/helpers.h"
#include "platform/format_reader.h"
#include "platform/format_writer.h"

namespace calibration {

namespace {

// Takes five fields from the first record: kind, instrument, label, minimum uncertainty in percent
// and range factor. It then moves f past the rest of the header, so the loop in RDGCAL starts with
// the body.
void read_gc_header(GcState& s, platform::Console& con, platform::TextFile& f) {
    const std::string base(s.calname.trimmed());
    std::string line;
    if (!first_record(f, line)) header_error(f, con, "", base);
    textinput::PARSE0(s.fields, 5, line, static_cast<int>(line.size()));
    platform::FixedString<4> kind;
    int16_t l = 0;
    textinput::PARSE1(s.fields, 1, kind, l, 4, line);
    if (!(kind == "GC")) header_error(f, con, "This is not a GC calibration file.", base);
    textinput::PARSE1(s.fields, 2, s.inst, l, 4, line);
    if (s.inst.blank()) header_error(f, con, "No instrument specified on first record.", base);
    textinput::PARSE1(s.fields, 3, s.label, l, 8, line);
    if (s.label.blank()) header_error(f, con, "No instrument label specified.", base);
    bool err = false;
    textinput::PARSR2(s.fields, 4, s.global_unc, 0.0F, err, line);
    if (err) header_error(f, con, "Error decoding global minimum uncertainty.", base);
    if (s.global_unc == 0.0F) {
        say(con, "Minimum global uncertainty of 5% assumed.");
        s.global_unc = 5.0F;
    }
    float range = 0;
    textinput::PARSR2(s.fields, 5, range, 0.0F, err, line);
    if (err) header_error(f, con, "Bad range factor given on first record", base);
    // A factor of 1 or less would not widen anything, so 1.05 replaces it without a message.
    // fit_assignments divides the low end by the factor and multiplies the high end: 2.0 to 2.1
    // becomes about 1.905 to 2.205.
    if (range > 1.0F) {
        static const platform::Layout kRange("(1X,'Range factor used =',F5.2)");
        platform::write(con, kRange, range);
        s.range_factor = range;
    } else {
        s.range_factor = 1.05F;
    }
    if (!skip_to_dot(f)) header_error(f, con, "", base);
}

// The reading state of the body.
class BodyReader {
public:
    BodyReader(GcState& s, platform::Console& con) : s_(s), con_(con) {}

    void line(std::string_view line);
    void finish();

private:
    void changes_day(std::string_view line);
    void species_record(std::string_view line);
    void calibration_line(std::string_view line);
    void add_bad(const Name8& name);
    int16_t new_record(int16_t species, int16_t type, float min_unc);
    void bad_record(std::string_view line);
    int16_t store(const Calibration& c);
    void open_assignment(int16_t cal, int16_t kind, int16_t day, int16_t limit, bool share);
    void close_assignment(int16_t a, int16_t limit);
    int16_t first_break_from(int16_t day, bool strictly_after) const;
    std::string record_name() const;

    GcState& s_;
    platform::Console& con_;
    bool in_changes_ = false;
    int16_t cur_ = 0;       // current species/type record (0: none, or an unrecognized species' lines)
    bool has_cal_ = false;  // the current record has a stored calibration
    int16_t last_day_ = 0;  // its last calibration day
    int16_t open_ = 0;      // its open assignment (0: the next calibration must open one)
    int16_t next_brk_ = 0;  // its next CHANGES day (index; 0: none)
};

// The first column decides: "!" is a comment, a blank starts a calibration line, anything else a
// species record. The line that ends the CHANGES list is not used up by that; it goes on to the
// tests below.
void BodyReader::line(std::string_view text) {
    if (column(text, 1) == '!') return;
    if (in_changes_) {
        if (column(text, 1) == ' ' && column(text, 2) == ' ') {
            changes_day(text);
            return;
        }
        in_changes_ = false;
    }
    if (cur_ == 0) {
        // Calibration lines under an unrecognized species are dropped here without a message.
        if (column(text, 1) == ' ') return;
        if (columns(text, 1, 8) == "CHANGES ") {
            if (s_.nspe > 0) fail(con_, "\"CHANGES\" input must come first.");
            in_changes_ = true;
            return;
        }
        species_record(text);
        return;
    }
    if (column(text, 1) == ' ')
        calibration_line(text);
    else
        species_record(text);
}

void BodyReader::changes_day(std::string_view text) {
    static const platform::Layout kDay("(2X,I4)");
    int16_t day = 0;
    if (platform::read_string(text, kDay, day) != platform::ReadStatus::ok) {
        bad_record(text);
        return;
    }
    if (s_.nbrk >= MAXBRK) fail(con_, "TOO MANY \"CHANGES\".  INCREASE MAXBRK");
    // Strictly rising days let first_break_from stop at its first hit and let calibration_line
    // step through passed days by index.
    if (s_.nbrk > 0 && day <= s_.breaks(s_.nbrk)) fail(con_, "\"CHANGES\" days not ascending order");
    s_.breaks(++s_.nbrk) = day;
}

std::string BodyReader::record_name() const {
    if (cur_ == 0) return " ";
    const SpeciesTypeRecord& r = s_.records(cur_);
    return std::string(s_.species(r.species).name.trimmed()) + " " + std::string(s_.types(r.type).trimmed());
}

void BodyReader::bad_record(std::string_view text) {
    say(con_, std::string(trim_right("Bad record for " + record_name())));
    static const platform::Layout kRecord("(1X,'Record = \"',A,'\"')");
    platform::write(con_, kRecord, trim_right(text));
    say(con_, "Ignored.");
}

// Keeps each unrecognized name once for write_species_file. A full list costs only the name, not
// the run.
void BodyReader::add_bad(const Name8& name) {
    for (int i = 1; i <= s_.nbad; ++i)
        if (s_.bad(i) == name) return;
    if (s_.nbad >= MAXVOC) {
        say(con_, "INCREASE MAXVOC for BAD list");
        return;
    }
    s_.bad(++s_.nbad) = name;
}

// Also copies first_cal into the slot after the new record. A record's calibrations run up to one
// before the next record's first_cal, so that slot must stay current; store moves it on with each
// calibration.
int16_t BodyReader::new_record(int16_t species, int16_t type, float min_unc) {
    SpeciesTypeRecord& r = s_.records(++s_.nspe);
    r = SpeciesTypeRecord{};
    r.species = species;
    r.type = type;
    r.min_unc = min_unc;
    r.first_cal = static_cast<int16_t>(s_.ncal + 1);
    s_.records(s_.nspe + 1).first_cal = r.first_cal;
    return s_.nspe;
}

void BodyReader::species_record(std::string_view text) {
    // The dropped record's slot is reused by the next new_record. No calibration or assignment
    // points to it, since has_cal_ is still false. The messages come before cur_ is cleared
    // because record_name reads it.
    if (cur_ != 0 && !has_cal_) {
        say(con_, "No calibrations given for " + record_name());
        say(con_, "Species ignored.");
        --s_.nspe;
    }
    cur_ = 0;
    has_cal_ = false;
    open_ = 0;
    next_brk_ = 0;
    textinput::PARSE0(s_.fields, 3, text, static_cast<int>(text.size()));
    const std::string_view full = textinput::field_text(s_.fields, 1, text);
    // A name cut to 8 characters could match a different species, so a long one is refused. cur_
    // stays 0, which makes line() skip its calibrations.
    if (full.size() > 8) {
        say(con_, "VOC name too long: " + std::string(full));
        add_bad(Name8(full));
        return;
    }
    const Name8 name(full);
    if (s_.nspe >= MAXSPE) fail(con_, "Increase MAXSPE");
    Name8 tname;
    int16_t l = 0;
    textinput::PARSE1(s_.fields, 2, tname, l, 8, text);
    int16_t type = kBlankType;
    if (!tname.blank()) {
        // 0 marks a type name not yet in the table. Named types are searched from index 3, and a
        // new one is appended after ntyp.
        type = 0;
        for (int i = 3; i <= s_.ntyp; ++i)
            if (s_.types(i) == tname) type = static_cast<int16_t>(i);
        if (type == 0) {
            if (s_.ntyp >= Maxtyp) fail(con_, "Increase Maxtyp (" + std::string(tname.trimmed()) + ")");
            s_.types(++s_.ntyp) = tname;
            type = s_.ntyp;
        }
    }
    float min_unc = 0;
    bool err = false;
    textinput::PARSR2(s_.fields, 3, min_unc, s_.global_unc, err, text);
    if (err) {
        say(con_, "Bad new species record.");
        fail(con_, trim_right(text));
    }
    if (min_unc <= 0.0F) min_unc = s_.global_unc;

    // A species met before keeps its entry and only gains another record. A new one must be in the
    // chamber list, and gets its unknown record first, then the typed one below.
    int16_t k = 0;
    for (int i = 1; i <= s_.nvoc; ++i)
        if (s_.species(i).name == name) k = static_cast<int16_t>(i);
    if (k == 0) {
        int16_t c = 0;
        for (int i = 1; i <= s_.nnam && c == 0; ++i)
            if (s_.chamber(i) == name) c = static_cast<int16_t>(i);
        if (c == 0) {
            add_bad(name);
            return;
        }
        s_.calibrated(c) = true;
        if (s_.nvoc >= MAXVOC) fail(con_, "Increase MAXVOC");
        // Two records are about to be added, the unknown one and the typed one, so two slots must
        // be free.
        if (s_.nspe > MAXSPE - 2) fail(con_, "Increase MAXSPE");
        k = ++s_.nvoc;
        s_.species(k).name = name;
        // The index the next assignment will get; none has been opened for this species yet.
        s_.species(k).first_asn = static_cast<int16_t>(s_.nast + 1);
        s_.species(k).unknown_record = new_record(k, kUnknownType, std::max(s_.global_unc, min_unc));
    }
    cur_ = new_record(k, type, min_unc);
}

// Returns 0 when no CHANGES day is left. With days 100 and 200 and day = 100, the result is 1, or
// 2 when strictly_after is set.
int16_t BodyReader::first_break_from(int16_t day, bool strictly_after) const {
    for (int i = 1; i <= s_.nbrk; ++i)
        if (strictly_after ? s_.breaks(i) > day : s_.breaks(i) >= day) return static_cast<int16_t>(i);
    return 0;
}

int16_t BodyReader::store(const Calibration& c) {
    if (s_.ncal >= MAXCAL) fail(con_, "Increase MAXCAL");
    s_.cals(++s_.ncal) = c;
    s_.records(s_.nspe + 1).first_cal = static_cast<int16_t>(s_.ncal + 1);
    return s_.ncal;
}

// An assignment outlives its last calibration by 30 days for a line or 60 for an average, but not
// past limit. An average last calibrated on day 100 ends on day 160 with limit 300, and on day 119
// with limit 119.
void BodyReader::close_assignment(int16_t a, int16_t limit) {
    Assignment& x = s_.asts(a);
    const int16_t keep = static_cast<int16_t>(x.end + (x.kind == kLine ? 30 : 60));
    x.end = std::min(keep, limit);
    x.open = false;
}

void BodyReader::open_assignment(int16_t cal, int16_t kind, int16_t day, int16_t limit, bool share) {
    if (s_.nast >= MAXAST) fail(con_, "Increase MAXAST");
    // A calibration's member field holds one value, so a shared calibration is stored twice: the
    // original becomes the last member of the open assignment and the copy the first of the new
    // one.
    if (share && open_ != 0 && s_.cals(cal).factor > 0.0F) {
        // One calibration ends the open assignment and starts the next.
        s_.cals(cal).member = kMember;
        s_.asts(open_).last = cal;
        if (s_.ncal >= MAXCAL) fail(con_, "INCREASE MAXCAL");
        const Calibration copy = s_.cals(cal);
        cal = store(copy);
    }
    // Must come before open_ is replaced. The switch in calibration_line passes the day before as
    // limit, so an assignment opened on day 150 leaves the old one ending on day 149 at the
    // latest.
    if (open_ != 0) close_assignment(open_, limit);
    Assignment& a = s_.asts(++s_.nast);
    a = Assignment{};
    a.record = cur_;
    a.start = a.end = day;
    a.open = true;
    a.kind = kind;
    a.first = a.last = cal;
    // The first calibration carries the assignment's index; later ones carry kMember.
    s_.cals(cal).member = s_.nast;
    open_ = s_.nast;
}

// Decodes and checks the line, then deals with CHANGES days reached or passed since the record's
// last calibration, stores the calibration, and finally acts on its code. The CHANGES step may
// store extra calibrations and may alter the code, so it has to come before the store.
void BodyReader::calibration_line(std::string_view text) {
    if (s_.ncal >= MAXCAL) fail(con_, "Increase MAXCAL");
    // Day in columns 3-6, factor in 7-16, sdev in 17-26 and rtime in 27-34; the code is read
    // separately from columns 44 and 45.
    static const platform::Layout kCal("(2X,I4,2G10.3,G8.3)");
    Calibration c;
    if (platform::read_string(text, kCal, c.day, c.factor, c.sdev, c.rtime) != platform::ReadStatus::ok) {
        bad_record(text);
        return;
    }
    // Equal days are accepted. The has_cal_ test is needed because last_day_ is not reset when a
    // new record starts.
    if (has_cal_ && c.day < last_day_) {
        say(con_, "Calibration day out of order");
        bad_record(text);
        return;
    }
    char code = column(text, 44);
    const char second = column(text, 45);
    const bool blank_code = code == ' ' && second == ' ';
    // The line lies beyond CHANGES days that passed since the record's last calibration.
    const bool past_changes = s_.nbrk > 0 && has_cal_ && next_brk_ != 0 && c.day > s_.breaks(next_brk_);
    if (!blank_code && code != 'X' && code != 'L' && code != 'A' && code != '-') {
        // Checked before anything is stored: a refused line leaves no trace.
        const char* const fix = past_changes ? ".  Fix and re-run." : "";
        say(con_, "Unrecoginzed calibration code = " + columns(text, 44, 45) + fix);
        bad_record(text);
        return;
    }
    // "A-" or "L-" lets this calibration also end the assignment that is open.
    bool share = second == '-';

    if (s_.nbrk > 0) {
        if (!has_cal_) {
            // A record that starts with an assignment on a CHANGES day
            // already follows that change: the day is passed, as for any
            // calibration that opens on it.
            const bool opens = code != 'X' && code != '-';
            // With CHANGES days 100 and 200, a first calibration on day 100 coded "A" makes 200
            // the next change, while one coded "X" leaves 100 still ahead.
            next_brk_ = first_break_from(c.day, opens);
        } else if (next_brk_ != 0 && c.day == s_.breaks(next_brk_)) {
            // Without a code the calibration would join the open assignment and carry it across
            // the change, so it opens an average instead.
            if (blank_code) code = 'A';
            if (code == 'X' && second == ' ') {
                say(con_, "Orin Vesk is too lazy to figure out how to deal with rejected calibrations");
                say(con_, "on the same day as a \"CHANGES\" day.  Add a null input with the same day just");
                fail(con_, "before this, giving the calibration assignment code (\"A\" or \"L\").");
            }
            next_brk_ = first_break_from(c.day, true);
        } else if (past_changes) {
            // b is the first CHANGES day passed, last_before the last one before this line. With
            // days 100, 120 and 150 and a line on day 130, a closing entry is stored at day 100, a
            // new assignment opens at day 120, and day 150 is next.
            const int16_t b = next_brk_;
            int16_t last_before = b;
            while (last_before < s_.nbrk && s_.breaks(last_before + 1) < c.day) ++last_before;
            const int16_t bday = s_.breaks(b);
            if (code == '-') {
                // The instrument changed: what was open ends there, nothing opens.
                store({bday, 0, 0, 0, kClosing});
                if (open_ != 0) close_assignment(open_, bday);
                open_ = 0;
            } else {
                if (last_before != b) {
                    store({bday, 0, 0, 0, kClosing});
                    if (open_ != 0) close_assignment(open_, bday);
                    open_ = 0;
                }
                const int16_t kind = code == 'L' ? kLine : kAverage;
                // The assignment has been opened at the CHANGES day, so this calibration only
                // joins it. Left in place, the code would open a second one in the switch below.
                if (code == 'L' || code == 'A') {
                    code = ' ';
                    share = false;
                }
                const int16_t cday = s_.breaks(last_before);
                // A null calibration of factor 0 stands as the first member, giving the assignment
                // a start on the CHANGES day itself.
                const int16_t n = store({cday, 0, 0, 0, kMember});
                open_assignment(n, kind, cday, cday, false);
            }
            next_brk_ = first_break_from(c.day, false);
        }
    }

    const int16_t idx = store(c);
    Calibration& x = s_.cals(idx);
    has_cal_ = true;
    last_day_ = c.day;
    SpeciesTypeRecord& r = s_.records(cur_);
    // A closing line adds nothing to the record's factor range, as it returns before low and high
    // are updated.
    if (code == '-') {
        x.member = kClosing;
        if (open_ != 0) close_assignment(open_, c.day);
        open_ = 0;
        return;
    }
    // This comes before the switch, so a positive factor coded "X" counts too. RunReader::ordinary
    // tests old run factors against the range after fit_assignments has widened it.
    if (x.factor > 0.0F) {
        r.low = std::min(r.low, x.factor);
        r.high = std::max(r.high, x.factor);
    }
    if (x.sdev < 0.0F) x.sdev = 0.0F;
    if (x.rtime < 0.0F) x.rtime = 0.0F;
    switch (code) {
        case ' ':
            // With nothing open, a calibration without a code starts an average, even if its
            // factor is zero. With one open, a factor of zero or less is rejected, and a positive
            // one moves the assignment's last member and end day.
            if (open_ == 0) {
                open_assignment(idx, kAverage, c.day, static_cast<int16_t>(c.day - 1), share);
            } else if (x.factor <= 0.0F) {
                x.member = kRejected;
            } else {
                x.member = kMember;
                s_.asts(open_).last = idx;
                s_.asts(open_).end = c.day;
            }
            break;
        case 'X':
            x.member = kRejected;
            break;
        default:
            open_assignment(idx, code == 'L' ? kLine : kAverage, c.day, static_cast<int16_t>(c.day - 1), share);
            break;
    }
}

// Closes what is still open. species_record only forgets open_ when it moves on, so each record
// can leave one assignment open until now.
void BodyReader::finish() {
    if (s_.nspe == 0) fail(con_, "No useable data in calibration file.");
    if (s_.nast == 0) fail(con_, "LOGIC ERR - NO ASSIGNMENTS");
    for (int a = 1; a <= s_.nast; ++a)
        if (s_.asts(a).open) close_assignment(static_cast<int16_t>(a), kOpenEnd);
    s_.records(s_.nspe + 1).first_cal = static_cast<int16_t>(s_.ncal + 1);
}

}  // namespace

// finish must follow the last line: until then open assignments end on their last calibration day,
// without the extension that run matching relies on.
void RDGCAL(GcState& s, platform::Console& con) {
    platform::TextFile f;
    open_calibration_file(f, con, s.calname.trimmed());
    read_gc_header(s, con, f);
    BodyReader body(s, con);
    std::string_view line;
    while (f.next_record(line)) body.line(bounded(line));
    f.close();
    body.finish();
}

}  // namespace calibration
