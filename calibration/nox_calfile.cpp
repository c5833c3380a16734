// DORVAN's start-up, the NOx calibration file and the fits of its
// calibration assignments.
#include <string>

#include "calibration/cal_header.h"
#include "calibration/dorvan.h"
#include "calibration/helpers.h"
#include "platform/format_writer.h"
#include "platform/stop.h"
#include "textinput/helpers_time.h"

namespace calibration {

namespace {

// Replaces the species name from the file by the one used from here on and sets the class with it.
// NOx, NOX and NO all become NO; a name not listed keeps its spelling and falls in the class
// other.
void translate_species(NoxState& s) {
    using nox::SpeciesClass;
    if (s.species == "NOx" || s.species == "NOX" || s.species == "NO") {
        s.species = "NO";
        s.cls = SpeciesClass::no;
    } else if (s.species == "NO2F") {
        s.species = "NO2-UNC";
        s.cls = SpeciesClass::no2_uncertainty;
    } else {
        s.cls = SpeciesClass::other;
    }
}

// Takes species, instrument number, instrument id and an optional minimum uncertainty from the
// first record, then skips the rest of the header up to the dot, which leaves the file at the
// first calibration line for RDNCAL.
void read_nox_header(NoxState& s, platform::Console& con, platform::TextFile& f) {
    const std::string base(s.calname.trimmed());
    std::string line;
    if (!first_record(f, line)) header_error(f, con, "", base);
    textinput::PARSE0(s.fields, 4, line, static_cast<int>(line.size()));
    int16_t l = 0;
    textinput::PARSE1(s.fields, 1, s.species, l, 8, line);
    platform::FixedString<4> number;
    textinput::PARSE1(s.fields, 2, number, l, 4, line);
    textinput::PARSE1(s.fields, 3, s.instid, l, 8, line);
    if (s.species.blank() || number.blank() || s.instid.blank())
        header_error(f, con, "Species, instno, instid must be given on first record of .CAL file.", base);
    const std::string_view n = number.trimmed();
    // Right-justified in four columns: "7" is stored as three blanks and 7.
    s.instno = std::string(4 - n.size(), ' ') + std::string(n);
    bool err = false;
    float percent = 0;
    textinput::PARSR2(s.fields, 4, percent, 0.0F, err, line);
    if (err) header_error(f, con, "Error decoding global minimum uncertainty.", base);
    // min_unc is a fraction, so 5 in the file gives 0.05; a 0 is taken as 2 percent.
    if (percent == 0.0F) {
        say(con, "Minimum global uncertainty of 2% assumed.");
        s.min_unc = 0.02F;
    } else {
        s.min_unc = percent / 100.0F;
    }
    translate_species(s);
    if (!skip_to_dot(f)) header_error(f, con, "", base);
}

// Builds the calibration and assignment tables from the body. line() takes the records in file
// order, since each is judged by the assignment then open and the last accepted day; finish() must
// be called once after the last.
class NoxBody {
public:
    NoxBody(NoxState& s, platform::Console& con) : s_(s), con_(con) {}
    void line(std::string_view text);
    void finish();

private:
    void bad(std::string_view text);
    void open_assignment(int16_t cal, int16_t kind, bool share);

    NoxState& s_;
    platform::Console& con_;
    // Number of the assignment still taking members, 0 when there is none.
    int16_t open_ = 0;
    bool has_cal_ = false;
    int16_t last_day_ = 0;
};

// Reports a line and drops it; reading goes on with the next, unlike fail(), which ends the
// program.
void NoxBody::bad(std::string_view text) {
    static const platform::Layout kBad("(1X,'Bad record = \"',A,'\"')");
    platform::write(con_, kBad, trim_right(text));
    say(con_, "Ignored.");
}

// Starts an assignment at calibration cal and ends the open one on the day before. With share, the
// calibration also stays the last member of the old assignment, and a copy of it opens the new
// one. If calibration 5 of day 120 is shared, 5 remains a member, copy 6 becomes first and last of
// the new assignment, and the old one ends on day 119.
void NoxBody::open_assignment(int16_t cal, int16_t kind, bool share) {
    if (share && open_ != 0 && s_.cals(cal).factor > 0.0F) {
        s_.cals(cal).member = kMember;
        s_.asts(open_).last = cal;
        // A full table here has no sound ending but a stop with an error status.
        if (s_.ncal >= nox::MAXCAL) platform::stop("INCREASE MAXCAL", 2);
        const Calibration copy = s_.cals(cal);
        s_.cals(++s_.ncal) = copy;
        cal = s_.ncal;
    }
    if (s_.nast >= nox::MAXAST) fail(con_, "Increase MAXAST");
    const int16_t day = s_.cals(cal).day;
    if (open_ != 0) s_.asts(open_).end = static_cast<int16_t>(day - 1);
    Assignment& a = s_.asts(++s_.nast);
    a = Assignment{};
    a.start = day;
    // Marks an assignment with no end yet; finish() turns it into kOpenEnd.
    a.end = -1;
    a.open = true;
    a.kind = kind;
    a.first = a.last = cal;
    // Overwrites the kMember that a shared copy brought along, so a positive member always names
    // the assignment this calibration opens.
    s_.cals(cal).member = s_.nast;
    open_ = s_.nast;
}

// Handles one record: a two-column code, then day, factor and deviation. All checks come before
// the count is raised, so a dropped line changes neither the tables nor the order check.
void NoxBody::line(std::string_view text) {
    if (column(text, 1) == '!') return;
    // Leaves room for one entry; the second one that a shared calibration takes is checked in
    // open_assignment.
    if (s_.ncal >= nox::MAXCAL) fail(con_, "Increase MAXCAL");
    const std::string code = columns(text, 1, 2);
    const std::string_view rest = text.size() > 2 ? text.substr(2, 78) : std::string_view();
    textinput::PARSE0(s_.fields, 3, rest, static_cast<int>(rest.size()));
    Calibration c;
    bool err = false;
    textinput::PARSEI(s_.fields, 1, c.day, err, rest);
    if (err) return bad(text);
    // A closing line needs only its day; factor and deviation are not read and stay at their
    // defaults.
    const bool closing = code[0] == '-';
    if (!closing) {
        textinput::PARSR2(s_.fields, 2, c.factor, 0.0F, err, rest);
        if (err) return bad(text);
        textinput::PARSR2(s_.fields, 3, c.sdev, 0.0F, err, rest);
        if (err) return bad(text);
    }
    // Equal days are accepted: after day 100 another 100 passes, while 99 is dropped. Closing
    // lines count in this order too.
    if (has_cal_ && c.day < last_day_) {
        say(con_, "Calibration day out of order");
        return bad(text);
    }
    const bool blank_code = code == "  ";
    if (!closing && !blank_code && code[0] != 'X' && code[0] != 'L' && code[0] != 'A') {
        // Checked before anything is stored: a refused line leaves no trace.
        say(con_, "Unrecoginzed calibration code = " + code);
        return bad(text);
    }
    const int16_t idx = ++s_.ncal;
    s_.cals(idx) = c;
    Calibration& x = s_.cals(idx);
    has_cal_ = true;
    last_day_ = c.day;
    if (closing) {
        x.member = kClosing;
        // The closing day itself still belongs to the assignment, whereas a new assignment ends
        // the old one a day earlier.
        if (open_ != 0) s_.asts(open_).end = c.day;
        open_ = 0;
        return;
    }
    if (x.sdev < 0.0F) x.sdev = 0.0F;
    // A dash in the second column, as in "L-" or "A-", asks for sharing; a blank code never has
    // it.
    const bool share = code[1] == '-';
    if (blank_code) {
        // With nothing open, a blank code starts a line assignment by itself. Otherwise the
        // calibration joins the open one, unless its factor is zero or negative, which makes it
        // rejected.
        if (open_ == 0) {
            open_assignment(idx, kLine, share);
        } else if (x.factor <= 0.0F) {
            x.member = kRejected;
        } else {
            x.member = kMember;
            s_.asts(open_).last = idx;
        }
    } else if (code[0] == 'X') {
        x.member = kRejected;
    } else {
        // Only L and A can get here, as other codes were refused above.
        open_assignment(idx, code[0] == 'L' ? kLine : kAverage, share);
    }
}

// Ends the program when no assignment was found, so the fits that follow have at least one to work
// on.
void NoxBody::finish() {
    if (s_.nast == 0) fail(con_, "NO ASSIGNMENTS IN CALIBRATION FILE");
    for (int a = 1; a <= s_.nast; ++a)
        if (s_.asts(a).end == -1) s_.asts(a).end = kOpenEnd;
}

}  // namespace

bool nox_startup(NoxState& s, platform::Console& con, platform::Clock& clock, std::string_view tail) {
    textinput::PARSE0(s.fields, 3, tail, static_cast<int>(tail.size()));
    command_word(s.fields, con, 1, s.calname, tail);
    command_word(s.fields, con, 2, s.outname, tail);
    command_word(s.fields, con, 3, s.listname, tail);
    // Must come before the default for outname, which copies calname.
    if (s.calname.blank()) {
        help_text(con, "Applies calibration assignments to  data.", "Use:  DORVAN calfile [outname] [insfile]");
        return false;
    }
    if (s.outname.blank()) s.outname = s.calname;
    textinput::TMARK(clock, s.stamp);
    return true;
}

// Fills the tables that fit_nox_assignments needs; the header must be read first, because it
// leaves the file at the body.
void RDNCAL(NoxState& s, platform::Console& con) {
    platform::TextFile f;
    open_calibration_file(f, con, s.calname.trimmed());
    read_nox_header(s, con, f);
    NoxBody body(s, con);
    std::string_view line;
    while (f.next_record(line)) body.line(bounded(line));
    f.close();
    body.finish();
}

// Gathers the points of each assignment from its calibrations and fits them. X and Y are reused
// from one assignment to the next, so only the first n entries belong to the current one.
void fit_nox_assignments(NoxState& s, platform::Console& con) {
    platform::Array1<float, nox::MXCALA> X{}, Y{};
    for (int k = 1; k <= s.nast; ++k) {
        Assignment& a = s.asts(k);
        const int16_t n =
            fit_points_of(a, platform::Span1<const Calibration>(s.cals.data(), nox::MAXCAL), X.all(), Y.all(), con);
        fit_points(s.fit, a, n, platform::Span1<const float>(X.data(), nox::MXCALA),
                   platform::Span1<const float>(Y.data(), nox::MXCALA), 0.0F);
    }
}

std::string nox_output_name(const NoxState& s, std::string_view ext) {
    return std::string(s.outname.trimmed()) + std::string(ext);
}

}  // namespace calibration
