// DORVAN's runs: the run factor listing of its species and instrument, and
// the walk over calibrations and runs that writes the summary file .OUT and
// the editor commands .CPO.
#include <algorithm>
#include <string>

#include "calibration/cal_plot.h"
#include "calibration/dorvan.h"
#include "calibration/helpers.h"
#include "calibration/run_listing.h"
#include "platform/files.h"
#include "platform/format_writer.h"

namespace calibration {

using nox::SpeciesClass;

// Fills s.runs from the listing and leaves it in day order for walk_nox. A blank listing name
// leaves the run table as it is, and with no runs the walk writes no files.
void read_nox_runs(NoxState& s, platform::Console& con) {
    if (s.listname.blank()) return;
    read_run_listing(con, s.listname.trimmed(),
                     {[&](std::string_view l) {
                          // The species must match, and either the instrument id or its number.
                          // Whole fixed-width fields are compared, so blanks count, including the
                          // right-justification of instno.
                          return columns(l, 11, 18) == s.species.view() &&
                                 (columns(l, 1, 8) == s.instid.view() || columns(l, 20, 23) == s.instno.view());
                      },
                      [&](const ListedRun& r) {
                          // Returning false makes read_run_listing report the full table and stop
                          // the program.
                          if (s.nrun >= nox::MAXRUN) return false;
                          nox::Run& x = s.runs(++s.nrun);
                          x = nox::Run{};
                          x.id = r.id;
                          x.day = r.day;
                          // For this class the listed factor is dropped and 1.0 taken as the old
                          // one, so a new factor of 0.95 shows as a change of -5%.
                          x.fold = s.cls == SpeciesClass::no2_uncertainty ? 1.0F : r.fold;
                          return true;
                      }});
    static const platform::Layout kEnd("(1X,'Runs with data for \"',A,'\", \"',A,' \" (',A4,') = ',I7)");
    platform::write(con, kEnd, s.species.trimmed(), s.instid.trimmed(), s.instno, s.nrun);
    // The walk passes over the runs with one cursor and needs ascending days. Runs of the same day
    // may change places: days 5a, 5b, 3 become 3, 5b, 5a. A full table takes about 8 million
    // comparisons.
    for (int i = 1; i < s.nrun; ++i)
        for (int j = i + 1; j <= s.nrun; ++j)
            if (s.runs(i).day > s.runs(j).day) std::swap(s.runs(i), s.runs(j));
    // Renamed only now, because the header test above needs the species as the listing spells it;
    // the .OUT heading shows the new name.
    if (s.cls == SpeciesClass::no2_uncertainty) s.species = "CF(NO2)";
}

namespace {

// Merges calibrations and runs, both in ascending day order. calibration() changes the assignment
// in force, and unassigned() or evaluated() stores the result in each run. Null files suppress the
// output but not the updates to the tables.
class NoxWalk {
public:
    NoxWalk(NoxState& s, platform::TextFile* out, platform::TextFile* cpo) : s_(s), out_(out), cpo_(cpo) {}
    void run();

private:
    void unassigned(nox::Run& r);
    void evaluated(nox::Run& r, int16_t c);
    void calibration(int16_t c);
    void commands(const nox::Run& r, float F, float SY);

    NoxState& s_;
    platform::TextFile* out_;  // null when no runs were read
    platform::TextFile* cpo_;
    // Index into s_.asts, or 0 while no assignment is in force.
    int16_t current_ = 0;
    WalkDays days_;
};

void NoxWalk::unassigned(nox::Run& r) {
    // The literal is split because two question marks followed by an apostrophe form a trigraph,
    // which some compilers replace with a caret.
    static const platform::Layout kNone(
        "(1X,I4,7X,A8,1P,E11.3,5X,'?"
        "?')");
    if (out_ != nullptr) platform::write(*out_, kNone, r.day, r.id, r.fold);
    r.asn = 0;
    r.fnew = 0.0F;
}

// Called only with F above 0. Active commands end with a blank record; those left for the chemist
// end with "!" and return early.
void NoxWalk::commands(const nox::Run& r, float F, float SY) {
    if (cpo_ == nullptr) return;
    static const platform::Layout kId("(A8)");
    platform::TextFile& c = *cpo_;
    switch (s_.cls) {
        case SpeciesClass::no: {
            static const platform::Layout kNo("('CAL  NO      ',A4,1P,E12.3,',,',E12.3,' 20')");
            static const platform::Layout kNo2("('CAL  NO2-UNC ',A4,1P,E12.3,',,',E12.3,' 20')");
            static const platform::Layout kNox("('CAL  NOX-UNC ',A4,1P,E12.3,',,',E12.3,' 20')");
            platform::write(c, kId, r.id);
            for (const platform::Layout* l : {&kNo, &kNo2, &kNox}) platform::write(c, *l, s_.instno, F, SY);
            break;
        }
        case SpeciesClass::no2_uncertainty: {
            static const platform::Layout k922("('AUX NO2-UNC ',A4,' 922 20',F8.4)");
            static const platform::Layout k122("('AUX NO2-UNC ',A4,' 122 20',F8.4)");
            platform::write(c, kId, r.id);
            // The factor is capped at 1, so 1.03 is written as 1.0000; SY below is written as it
            // is.
            platform::write(c, k922, s_.instno, std::min(F, 1.0F));
            platform::write(c, k122, s_.instno, SY);
            break;
        }
        case SpeciesClass::other: {
            static const platform::Layout kCal("('CAL',2X,A8,2X,A4,1P,E12.3,',,',E12.3,' 20 ! OLD=',E12.3)");
            // A factor moved beyond 1.75 times (or below 4/7 of) the old one
            // is left for the chemist to look at.
            if (F > 1.75F * r.fold || F < 0.5714286F * r.fold) {
                // The leading "!" turns both lines into comments. An old factor of 1.0 sends 1.8
                // here but not 1.5; an old factor of 0 sends every new one here.
                static const platform::Layout kOffId("('! ',A8)");
                static const platform::Layout kOff("('! CAL',2X,A8,2X,A4,1P,E12.3,',,',E12.3,' 20 ! OLD=',E12.3)");
                platform::write(c, kOffId, r.id);
                platform::write(c, kOff, s_.species, s_.instno, F, SY, r.fold);
                c.put_record("!");
                return;
            }
            platform::write(c, kId, r.id);
            platform::write(c, kCal, s_.species, s_.instno, F, SY, r.fold);
            break;
        }
    }
    c.put_record("");
}

// Run r evaluated with the current assignment; c is the calibration after it
// (0 for a trailing run).
void NoxWalk::evaluated(nox::Run& r, int16_t c) {
    // Needs current_ above 0. On success the run keeps its assignment and new factor, and the
    // assignment's run count, printed in the .TAB table, goes up by one.
    static const platform::Layout kRun("(1X,2I4,3X,A8,1P,E11.3,E12.3,1X,A6,1X,A6,A)");
    static const platform::Layout kUnusable("(1X,2I4,3X,A8,1P,E11.3,3X,A)");
    Assignment& a = s_.asts(current_);
    float F = 0, SY = 0;
    // The fit works in days from the assignment's origin, not in absolute day numbers.
    evaluate(s_.fit, a, static_cast<float>(r.day - a.origin), F, SY);
    // Written as a negation so that a NaN factor is rejected too. Such a run is reset to
    // uncalibrated and is not counted.
    if (!(F > 0.0F)) {
        // No usable calibration: never an active command with such a factor.
        if (out_ != nullptr) platform::write(*out_, kUnusable, r.day, current_, r.id, r.fold, "No usable calibration");
        r.asn = 0;
        r.fnew = 0.0F;
        return;
    }
    // The uncertainty never falls below the minimum fraction of the factor: with 0.02 and F = 2.0,
    // SY is at least 0.04.
    SY = std::max(SY, s_.min_unc * F);
    r.asn = current_;
    r.fnew = F;
    const std::string days = days_.days_text(r.day, c != 0 ? &s_.cals(c) : nullptr);
    if (out_ != nullptr)
        platform::write(*out_, kRun, r.day, current_, r.id, r.fold, F, pct(F - r.fold, r.fold), pct(SY, F), days);
    commands(r, F, SY);
    ++a.runs;
}

void NoxWalk::calibration(int16_t c) {
    static const platform::Layout kCal("(I5,I4,2X,'---Cal---',:,12X,'(',1P,E10.3,' )',I19)");
    static const platform::Layout kNull("(I5,I4,'---Cal---',I44)");
    static const platform::Layout kNoCal("(I5,6X,A)");
    const Calibration& x = s_.cals(c);
    auto end_current = [&] {
        if (current_ == 0) return;
        Assignment& a = s_.asts(current_);
        // An assignment ends the day before the next one or a closing. If both fall on its
        // starting day, say 100, the maximum gives 100 instead of 99.
        a.end = std::max(a.start, static_cast<int16_t>(x.day - 1));
    };
    if (x.member == kMember) {
        days_.calibration_line(out_, kCal, kNull, x, current_);
    } else if (x.member == kClosing) {
        end_current();
        current_ = 0;
        if (out_ != nullptr) platform::write(*out_, kNoCal, x.day, " No Cal");
    } else if (x.member > 0) {
        // Has to come before current_ changes, since it closes the assignment current_ still
        // points to.
        end_current();
        current_ = x.member;
        // Passes the new assignment's line to the fit state that evaluate() is given for the runs
        // that follow.
        lumping::LFTDAT(s_.fit, 2, s_.asts(current_).line.all());
        days_.calibration_line(out_, kCal, kNull, x, current_);
    }
}

void NoxWalk::run() {
    int16_t cursor = 1;
    for (int16_t c = 1; c <= s_.ncal; ++c) {
        // The strict comparison leaves a run of the calibration's own day until after it: if
        // assignment 3 opens on day 120, a run of day 120 is evaluated with 3.
        for (; cursor <= s_.nrun && s_.runs(cursor).day < s_.cals(c).day; ++cursor) {
            if (current_ == 0)
                unassigned(s_.runs(cursor));
            else
                evaluated(s_.runs(cursor), c);
        }
        calibration(c);
    }
    // Runs from the last calibration's day onward, or all runs when there are no calibrations.
    for (; cursor <= s_.nrun; ++cursor) {
        nox::Run& r = s_.runs(cursor);
        if (current_ == 0) {
            unassigned(r);
            continue;
        }
        // Days ascend, so the open assignment finally ends at the last run.
        s_.asts(current_).end = r.day;
        evaluated(r, 0);
    }
}

}  // namespace

void walk_nox(NoxState& s, platform::Console& con) {
    platform::TextFile out, cpo;
    const bool runs = s.nrun > 0;
    if (runs) {
        out.open(nox_output_name(s, ".OUT"), platform::FileStatus::unknown);
        static const platform::Layout kHead("('Species = \"',A8,'  Instrument = \"',A8,'\" (',A4,')')");
        platform::write(out, kHead, s.species, s.instid, s.instno);
        out.put_record("File created by DORVAN on " + s.stamp.str());
        out.put_record(std::string(71, '-'));
        out.put_record("  Day  Asn.  RunId    F(old)     F(new)     Diff   Unc.  Days(Run-Cal)");
        out.put_record(std::string(71, '-'));
        cpo.open(nox_output_name(s, ".CPO"), platform::FileStatus::unknown);
        cpo.put_record("! File created by DORVAN on " + s.stamp.str());
    }
    // The walk is made even without runs, because it also sets the end days of the assignments.
    NoxWalk walk(s, runs ? &out : nullptr, runs ? &cpo : nullptr);
    walk.run();
    // An assignment still open here had no trailing runs; it ends on the day of its last
    // calibration.
    for (int a = 1; a <= s.nast; ++a)
        if (s.asts(a).end == kOpenEnd) s.asts(a).end = s.cals(s.asts(a).last).day;
    if (runs) {
        out.close();
        say(con, "File = " + nox_output_name(s, ".OUT") + " created.");
        cpo.close();
        say(con, "File = " + nox_output_name(s, ".CPO") + " created.  May need to be sorted using ZANTEP.");
    }
}

}  // namespace calibration
