// The calibration table .TAB and the plot-description file .SPL, written
// after the walk, one group per typed species/type record.
#include <algorithm>
#include <cmath>
#include <string>

#include "calibration/cal_plot.h"
#include "calibration/gdorvan.h"
#include "calibration/helpers.h"
#include "calibration/plot_runs.h"
#include "platform/files.h"
#include "platform/format_writer.h"

namespace calibration {

namespace {

// Indexed straight by Assignment::kind, so a kind must lie in 0..3 and the order here must follow
// the kind constants.
const platform::FixedString<2> kKindCode[4] = {"  ", "L ", "A ", "* "};

// E11.2 of a ratio; blank when the denominator is 0.
std::string ratio_text(float a, float b) {
    static const platform::Layout kRatio("(1P,E11.2)");
    // Tested before ratio(), which would return a itself for b = 0; the 11 blanks keep the width
    // of the E11.2 field so that the column after it stays in place.
    if (b == 0.0F) return std::string(11, ' ');
    return platform::write_string(kRatio, ratio(a, b));
}

// Writes one record at a time: record() prints the heading, passes the record's calibrations to
// row() in table order, then has plot() write the matching .SPL group. row() depends on the order,
// since current_ and start_ carry the assignment in force from one line to the next.
class Table {
public:
    Table(GcState& s, platform::TextFile& tab, platform::TextFile& spl) : s_(s), tab_(tab), spl_(spl) {}
    void record(int16_t r);

private:
    void row(int16_t c);
    void plot(int16_t r);
    platform::FixedString<6> uncertainty(int16_t k, int16_t day) { return unc_(k, s_.asts(k), day); }

    GcState& s_;
    platform::TextFile& tab_;
    platform::TextFile& spl_;
    UncertaintyText unc_{s_.fit};
    // Number of the assignment last opened in this record (0 before the first) and the day from
    // which the Days column counts.
    int16_t current_ = 0, start_ = 0;
};

// Prints one calibration, its layout chosen by member: closing, rejected, plain member, or else
// the number of the assignment that this calibration opens. Output stops at the first edit
// descriptor without a value, so shorter argument lists simply leave the right-hand columns off.
void Table::row(int16_t c) {
    static const platform::Layout kT1(
        "(2X,A8,I6,1P,E11.3,2P,F5.1,'%',0P,F7.2,I6,I5,3X,A2,1X,A6,1X,A6,I6,1P,E13.3,A6,A11,A)");
    // For an opening calibration without a factor. The 24X covers the factor, deviation and
    // retention columns of kT1 (11+5+1+7) and the 7X its difference column (1+6), so widths must
    // change in both layouts together.
    static const platform::Layout kT2("(2X,A8,I6,24X,I6,I5,3X,A2,1X,A6,7X,I6,1P,E13.3,A6,A11,A)");
    static const platform::Layout kClosed("(2X,A8,I6,1X,A)");
    const Calibration& x = s_.cals(c);
    platform::FixedString<8> date;
    DY2DAT(x.day, date);
    const int16_t since = static_cast<int16_t>(x.day - start_);
    if (x.member == kClosing) {
        platform::write(tab_, kClosed, date, x.day, "(undefined)");
        return;
    }
    if (x.member == kRejected) {
        platform::write(tab_, kT1, date, x.day, x.factor, x.sdev, x.rtime, since, int16_t{0}, "X ");
        return;
    }
    if (x.member == kMember) {
        // A member ahead of any assignment in the record has no fit to compare with, so the line
        // ends after the code.
        if (current_ == 0) {
            platform::write(tab_, kT1, date, x.day, x.factor, x.sdev, x.rtime, since, current_, "  ");
            return;
        }
        // The difference is relative to the measured factor, not the fit: factor 2.0 against a
        // fitted 1.5 gives 0.5/2.0, shown as 25%.
        const float F = fitted(s_.asts(current_), x.day);
        platform::write(tab_, kT1, date, x.day, x.factor, x.sdev, x.rtime, since, current_, "  ",
                        uncertainty(current_, x.day), pct(x.factor - F, x.factor));
        return;
    }
    const int16_t k = x.member;
    // Both are set before the line is written, and the opening line itself shows 0 days. An
    // opening on day 100 makes a member of day 130 show 30.
    current_ = k;
    start_ = x.day;
    ++s_.records(s_.asts(k).record).assignments_tabulated;
    Assignment& a = s_.asts(k);
    const float F = fitted(a, x.day);
    const auto unc = uncertainty(k, x.day);
    const auto sa = pct(a.SA, a.A);
    const auto diff = pct(x.factor - F, x.factor);
    const int16_t zero = 0;
    const std::string ba = ratio_text(a.B, a.A);
    // The magnitude of the slope keeps the percentage positive for a falling line: SB = 0.002 with
    // B = -0.01 gives 20%. A zero slope gives blanks, which trim to an empty last field.
    const std::string sb(trim_right(pct(a.SB, std::fabs(a.B)).view()));
    const platform::FixedString<2>& code = kKindCode[a.kind];
    if (x.factor > 0.0F) {
        if (a.kind == kLine)
            platform::write(tab_, kT1, date, x.day, x.factor, x.sdev, x.rtime, zero, k, code, unc, diff, a.runs, a.A,
                            sa, ba, sb);
        else if (a.kind == kAverage)
            platform::write(tab_, kT1, date, x.day, x.factor, x.sdev, x.rtime, zero, k, code, sa, diff, a.runs, a.A,
                            sa);
        else
            platform::write(tab_, kT1, date, x.day, x.factor, x.sdev, x.rtime, zero, k, code, "      ", diff, a.runs,
                            a.A);
    } else {
        if (a.kind == kLine)
            platform::write(tab_, kT2, date, x.day, zero, k, code, unc, a.runs, a.A, sa, ba, sb);
        else if (a.kind == kAverage)
            platform::write(tab_, kT2, date, x.day, zero, k, code, unc, a.runs, a.A, sa);
        else
            platform::write(tab_, kT2, date, x.day, zero, k, code, "      ", a.runs, a.A);
    }
}

// Writes the record's group: title, calibration points, one segment for each of its assignments,
// then the run factors. A group needs two calibrations, or one with runs; a record without
// calibrations gets none, whatever its run count.
void Table::plot(int16_t r) {
    static const platform::Layout kGroup("(/,'* ',A,T22,'[',I3,' Runs]',/,'A Calibrations')");
    const SpeciesTypeRecord& x = s_.records(r);
    const int16_t first = x.first_cal, last = s_.last_cal(r);
    const int ncal = last - first + 1;
    if (!(ncal >= 2 || (ncal == 1 && x.runs > 0))) return;
    const std::string title =
        std::string(s_.species(x.species).name.trimmed()) + " " + std::string(s_.types(x.type).trimmed());
    if (x.runs > 0) {
        platform::write(spl_, kGroup, title, x.runs);
    } else {
        spl_.put_record("");
        spl_.put_record("* " + title);
        spl_.put_record("A Calibrations");
    }
    plot_calibrations(spl_, platform::Span1<const Calibration>(s_.cals.data(), MAXCAL), first, last, 'B');
    // Assignments are found by their record field, so the whole list is scanned.
    for (int a = 1; a <= s_.nast; ++a) {
        const Assignment& x2 = s_.asts(a);
        if (x2.record != r) continue;
        plot_segment(spl_, x2);
    }
    if (x.runs == 0) return;
    RunSeries series(spl_);
    // walk_records starts each record's points with a separator holding day -r and ends the
    // sequence with a further one, so the points of r lie between its separator and the next.
    std::size_t i = 0;
    while (i < s_.plot.size() && !(s_.plot[i].separator && s_.plot[i].day == -r)) ++i;
    for (++i; i < s_.plot.size() && !s_.plot[i].separator; ++i) {
        // The walk stores -1 where an assignment opens or closes. A run without a new factor is
        // stored as 0 and still counts as a point.
        if (s_.plot[i].value < 0.0F)
            series.marker();
        else
            series.point(s_.plot[i].day, s_.plot[i].value);
    }
}

void Table::record(int16_t r) {
    static const platform::Layout kHead("(/,A8,' (',A,')',3X,'(MinUnc =',I3,'%)')");
    const SpeciesTypeRecord& x = s_.records(r);
    // Adding 0.5 and cutting off the fraction rounds a percentage: 2.6 becomes 3.1, then 3. The
    // clamp comes first because converting a float beyond the int16_t range is undefined.
    const auto rounded = static_cast<int16_t>(std::clamp(x.min_unc + 0.5F, -32768.0F, 32767.0F));
    platform::write(tab_, kHead, s_.species(x.species).name, s_.types(x.type).trimmed(), rounded);
    current_ = 0;
    // Lines ahead of the first assignment count their days from the record's first calibration.
    start_ = x.first_cal <= s_.last_cal(r) ? s_.cals(x.first_cal).day : 0;
    for (int16_t c = x.first_cal; c <= s_.last_cal(r); ++c) row(c);
    plot(r);
}

}  // namespace

// Must follow walk_records, which turns the runs field into the count of runs written, counts the
// runs of each assignment and fills s.plot.
void write_table_and_plot(GcState& s) {
    platform::TextFile tab, spl;
    tab.open(output_name(s, ".TAB"), platform::FileStatus::unknown);
    static const platform::Layout kInst("('Instrument = \"',A8,'\" (',A4,')')");
    platform::write(tab, kInst, s.label, s.inst);
    tab.put_record("File created by GDORVAN on " + s.stamp.str());
    tab.put_record(std::string(113, '-'));
    tab.put_record(
        "  Date      DayNo  Factor    Sdev   R.T.  Days  Asn. Cd       F(fit)     Runs   Avg/Intc   Sdev    Slope    "
        "Sdev");
    // Aligned with kT1: "Diff" ends in column 70, as the second A6 field does. Changed widths
    // there need changed headings here.
    tab.put_record(std::string(60, ' ') + "Unc.  Diff");
    tab.put_record(std::string(113, '-'));

    spl.open(output_name(s, ".SPL"), platform::FileStatus::unknown);
    for (const std::string& line :
         {"#YLAB " + std::string(s.label.trimmed()) + " Factor", "! File created by GDORVAN on " + s.stamp.str(),
          std::string("#XLAB DayNo"), std::string("#YMIN 0.0"), std::string("#XDIG 0"), std::string("#LAB 2"),
          std::string("#NOXLIM")})
        spl.put_record(line);

    Table table(s, tab, spl);
    for (int16_t r = 1; r <= s.nspe; ++r) {
        const SpeciesTypeRecord& x = s.records(r);
        // Passes over records of type Unknown, which sorts below kBlankType; a blank type is still
        // tabulated.
        if (x.type < kBlankType || (s.runs_only && x.runs == 0)) continue;
        table.record(r);
    }
    tab.close();
    // With runs_only and no run entries, every record was passed over above, so the plot file
    // would hold nothing but its opening lines.
    spl.close(s.runs_only && s.nrun == 0 ? platform::Disposition::remove : platform::Disposition::keep);
}

}  // namespace calibration
