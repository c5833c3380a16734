// The chronological walk over each species/type record's calibrations and
// runs: new factors and uncertainties, the summary file .OUT, the editor
// commands .CPO and the plot scratch sequence.
#include <algorithm>
#include <string>

#include "calibration/cal_plot.h"
#include "calibration/cpoout.h"
#include "calibration/gdorvan.h"
#include "calibration/helpers.h"
#include "platform/files.h"
#include "platform/format_writer.h"
#include "platform/free_format.h"

namespace calibration {

namespace {

// Error values of problem runs in the editor commands.
constexpr float kErrNoOldFactor = -21, kErrOutOfRange = -22, kErrAmbiguous = -23, kErrNoAssignments = -24;
// These go to CPOOUT in the place of the uncertainty, with factor 0 and status -1. The first is
// for a fitted factor that is not positive, the second for a run with no assignment in force but a
// calibration still to come, the third for one after the last calibration.
constexpr float kErrUnusable = -25, kErrNoneBefore = -26, kErrNoneAfter = -27;

// Merges one record's calibrations with its runs by day. calibration() changes the assignment in
// force, and evaluated() or unassigned() handles each run under it. One object serves all records,
// so record() resets the running members each time.
class Walk {
public:
    Walk(GcState& s, platform::TextFile* out, platform::TextFile* cpo) : s_(s), out_(out), cpo_(cpo) {}
    void record(int16_t r);

private:
    void problem_runs(int16_t r);
    void calibration(int16_t c);
    void unassigned(int16_t e, std::string_view text, float err);
    void evaluated(int16_t e, int16_t c, bool trailing);
    void command(int16_t status, int16_t e, float F, float U, float umin);
    void heading(int16_t r);
    void point(int16_t day, float value) { s_.plot.push_back({day, value}); }

    GcState& s_;
    platform::TextFile* out_;  // null when no runs were read
    // Null exactly when out_ is null, since walk_records sets both from the same test.
    platform::TextFile* cpo_;
    int16_t rec_ = 0;
    // Assignment in force; 0 before the first one and again after a closing calibration.
    int16_t current_ = 0;
    WalkDays days_;
    int16_t written_ = 0;
    int16_t nunc_ = 0;
    // The starting value of smallest_ remains in the record when none of its runs has a positive
    // uncertainty.
    float sum_ = 0, largest_ = 0, smallest_ = 9.99E9F;
};

// For the Unknown type no range is passed, and the colon in the layout then ends the line before
// the "Min, Max" text.
void Walk::heading(int16_t r) {
    static const platform::Layout kHead("(/,A8,' (',A,')',:,T48,'Min, Max =',1P,2E11.3)");
    const SpeciesTypeRecord& x = s_.records(r);
    const Name8& sp = s_.species(x.species).name;
    const std::string_view ty = s_.types(x.type).trimmed();
    if (x.type == kUnknownType)
        platform::write(*out_, kHead, sp, ty);
    else
        platform::write(*out_, kHead, sp, ty, x.low, x.high);
}

// Takes the species from rec_, so record() must have set it. The callers pass -1 for a run without
// a factor, -2 for one too long after its assignment, and otherwise the run's own flag.
void Walk::command(int16_t status, int16_t e, float F, float U, float umin) {
    if (cpo_ == nullptr) return;
    const SpeciesTypeRecord& x = s_.records(rec_);
    CPOOUT(*cpo_, status, s_.species(x.species).name, s_.runs(e).id, F, U, s_.inst, umin);
}

// Lists the runs of a record that has no calibrations at all, where status still holds the
// matching verdict. No plot points are stored, since Table::plot writes no group without
// calibrations. The runs still count in written_.
void Walk::problem_runs(int16_t r) {
    static const platform::Layout kNa("(1X,I4,7X,A8,4X,'n/a')");
    static const platform::Layout kText("(1X,I4,7X,A8,1P,E11.3,3X,A)");
    for (int16_t e = 1; e <= s_.nrun; ++e) {
        RunEntry& run = s_.runs(e);
        if (run.record != r) continue;
        float err = kErrNoAssignments;
        const char* text = "(?)";
        // Tested before the verdicts, so a missing old factor is reported as such whatever the
        // status says.
        if (run.fold == 0.0F) {
            err = kErrNoOldFactor;
        } else if (run.status == kOutOfRange) {
            err = kErrOutOfRange;
            text = "F(old) Out of Range";
        } else if (run.status == kAmbiguous) {
            err = kErrAmbiguous;
            text = "Method Ambiguous";
        } else if (run.status == kNoTypedRecord) {
            // Only the text changes; the error value stays kErrNoAssignments, as it does for a
            // verdict that no branch names.
            text = "No calibration assignments";
        }
        if (err == kErrNoOldFactor)
            platform::write(*out_, kNa, run.day, run.id);
        else
            platform::write(*out_, kText, run.day, run.id, run.fold, text);
        run.fnew = 0.0F;
        command(-1, e, 0.0F, err, 0.0F);
        ++written_;
    }
}

// A run that gets no new factor: the text in the summary, the error value in
// the commands, a point at 0.
void Walk::unassigned(int16_t e, std::string_view text, float err) {
    static const platform::Layout kText("(1X,I4,7X,A8,1P,E11.3,3X,A)");
    RunEntry& run = s_.runs(e);
    if (out_ != nullptr) platform::write(*out_, kText, run.day, run.id, run.fold, text);
    run.fnew = 0.0F;
    command(-1, e, 0.0F, err, 0.0F);
    // A 0, not a negative value, because Table::plot would take the latter for a marker.
    point(run.day, 0.0F);
    ++written_;
}

// Run e evaluated with the current assignment; c is the calibration after it
// (0 for a trailing run).
void Walk::evaluated(int16_t e, int16_t c, bool trailing) {
    static const platform::Layout kRun("(1X,I4,7X,A8,1P,E11.3,E12.3,1X,A6,1X,A6,A,A)");
    RunEntry& run = s_.runs(e);
    Assignment& a = s_.asts(current_);
    float F = 0, SY = 0;
    // The fit counts days from the assignment's origin: a run on day 130 with origin 100 is
    // evaluated at 30.
    evaluate(s_.fit, a, static_cast<float>(run.day - a.origin), F, SY);
    // Written as a negated comparison so that a NaN factor is refused too.
    if (!(F > 0.0F)) {
        // No usable calibration (or a line extrapolated to nothing): never an
        // active command with such a factor.
        unassigned(e, "No usable calibration", kErrUnusable);
        // Set after the call and on this path as well, so that status names the assignment tried
        // even though no factor came of it.
        run.status = current_;
        return;
    }
    // Uncertainties are gathered as fractions of the factor: SY = 0.1 with F = 2.0 adds 0.05. Runs
    // without a positive SY stay out of the average and the extremes.
    if (SY > 0.0F) {
        const float U = ratio(SY, F);
        ++nunc_;
        sum_ += U;
        largest_ = std::max(largest_, U);
        smallest_ = std::min(smallest_, U);
    }
    run.fnew = F;
    run.status = current_;
    const std::string days = days_.days_text(run.day, trailing ? nullptr : &s_.cals(c));
    // Only a run after the last calibration can outlast its assignment. The end day still counts
    // as inside: with end = 200, day 200 is kept and day 201 is too long.
    const bool too_long = trailing && a.end < run.day;
    if (out_ != nullptr)
        platform::write(*out_, kRun, run.day, run.id, run.fold, F, pct(F - run.fold, run.fold), pct(SY, F), days,
                        too_long ? "  (too long)" : "");
    const float umin = s_.records(rec_).min_unc / 100.0F;
    // The summary line above still shows the computed factor, but the run entry and the plot get
    // 0, and the assignment's run count, which Table::row prints, is not raised.
    if (too_long) {
        command(-2, e, F, SY, umin);
        run.fnew = 0.0F;
        point(run.day, 0.0F);
    } else {
        command(run.flag, e, F, SY, umin);
        ++a.runs;
        point(run.day, F);
    }
    ++written_;
}

// Applies one calibration to the walk. A plain member is only listed; a closing or opening one
// changes current_ and leaves a -1 marker, which breaks the plotted run series.
void Walk::calibration(int16_t c) {
    static const platform::Layout kCal("(I5,2X,'Cal',I3,:,19X,'(',1P,E10.3,' )',I19)");
    static const platform::Layout kNull("(I5,2X,'Cal',I3,32X,I19)");
    static const platform::Layout kNoCal("(I5,1X,A)");
    const Calibration& x = s_.cals(c);
    if (x.member == kMember) {
        days_.calibration_line(out_, kCal, kNull, x, current_);
    } else if (x.member == kClosing) {
        if (current_ != 0) {
            Assignment& a = s_.asts(current_);
            // The assignment ends the day before the closing, so a closing on day 150 gives 149,
            // but never before its own start day.
            a.end = std::max(a.start, static_cast<int16_t>(x.day - 1));
        }
        current_ = 0;
        if (out_ != nullptr) platform::write(*out_, kNoCal, x.day, " No Cal");
        point(x.day, -1.0F);
    } else if (x.member > 0) {
        current_ = x.member;
        // s_.fit is one state shared by all assignments, so this call belongs to each change of
        // assignment and must come before evaluated() passes s_.fit on with the new one.
        lumping::LFTDAT(s_.fit, 2, s_.asts(current_).line.all());
        days_.calibration_line(out_, kCal, kNull, x, current_);
        point(x.day, -1.0F);
    }
}

void Walk::record(int16_t r) {
    rec_ = r;
    current_ = 0;
    days_ = WalkDays{};
    written_ = 0;
    nunc_ = 0;
    sum_ = largest_ = 0.0F;
    smallest_ = 9.99E9F;
    // Stored even for a record that is passed over below, so each record number has its separator
    // in the sequence.
    s_.plot.push_back({static_cast<int16_t>(-r), -1.0F, true});
    SpeciesTypeRecord& x = s_.records(r);
    const bool has_runs = out_ != nullptr;
    // Here runs is still the number of runs assigned to the record; it is overwritten with the
    // number written at the end.
    if (!(x.type == kUnknownType && x.runs == 0)) {
        if (has_runs) heading(r);
        const int16_t first = x.first_cal, last = s_.last_cal(r);
        if (first > last) {
            if (has_runs) problem_runs(r);
        } else {
            int16_t cursor = 1;
            for (int16_t c = first; c <= last; ++c) {
                // Relies on runs sorted by day, because the cursor never moves back within a
                // record. A run on the day of a calibration comes after it. If calibrations of
                // days 100 and 120 each open an assignment, runs of days 95, 100 and 125 get no
                // assignment, the first and the second one.
                for (; cursor <= s_.nrun && s_.runs(cursor).day < s_.cals(c).day; ++cursor) {
                    if (s_.runs(cursor).record != r) continue;
                    if (current_ == 0)
                        unassigned(cursor, "No Assignment", kErrNoneBefore);
                    else
                        evaluated(cursor, c, false);
                }
                calibration(c);
            }
            for (; cursor <= s_.nrun; ++cursor) {
                if (s_.runs(cursor).record != r) continue;
                if (current_ == 0) {
                    unassigned(cursor, "No assignment", kErrNoneAfter);
                } else {
                    // The 0 is never used as an index: a trailing run passes a null pointer
                    // instead of a next calibration.
                    evaluated(cursor, 0, true);
                }
            }
        }
    }
    x.runs = written_;
    x.avg_unc = nunc_ == 0 ? 0.0F : sum_ / static_cast<float>(nunc_);
    x.max_unc = largest_;
    x.min_unc_seen = smallest_;
}

}  // namespace

// Needs sort_runs and fit_assignments done first. Without runs it opens no file, yet still walks
// every record, because the assignment ends and the plot separators are set there.
void walk_records(GcState& s) {
    platform::TextFile out, cpo;
    const bool runs = s.nrun > 0;
    if (runs) {
        out.open(output_name(s, ".OUT"), platform::FileStatus::unknown);
        static const platform::Layout kInst("('Instrument = \"',A8,'\" (',A4,')')");
        platform::write(out, kInst, s.label, s.inst);
        out.put_record("File created by GDORVAN on " + s.stamp.str());
        out.put_record(std::string(76, '-'));
        out.put_record(" DayNo  Set   RunId    F(old)      F(new)     Diff   Unc.  Days(Run-Cal)");
        out.put_record(std::string(75, '-'));
        cpo.open(output_name(s, ".CPO"), platform::FileStatus::unknown);
        cpo.put_record("! File created by GDORVAN on " + s.stamp.str());
    }
    s.plot.clear();
    Walk walk(s, runs ? &out : nullptr, runs ? &cpo : nullptr);
    for (int16_t r = 1; r <= s.nspe; ++r) walk.record(r);
    // Closes the last record's points; -9999 lies far outside the negated record numbers.
    s.plot.push_back({-9999, -1.0F, true});
    if (runs) {
        out.close();
        cpo.close();
    }
}

}  // namespace calibration
