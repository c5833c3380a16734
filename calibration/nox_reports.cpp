// DORVAN's calibration table .TAB and plot-description file .SPL.
#include <cmath>
#include <string>

#include "calibration/cal_plot.h"
#include "calibration/dorvan.h"
#include "calibration/helpers.h"
#include "platform/files.h"
#include "platform/format_writer.h"

namespace calibration {

namespace {

// Indexed by Assignment::kind in table_rows. Each entry is two characters to fill the A2 column;
// kinds 0 and 3 print blank.
const platform::FixedString<2> kKindCode[4] = {"  ", "L ", "A ", "  "};

// Both results are seven characters wide, so a zero count leaves the A7 column blank without
// shifting the columns after it.
std::string runs_text(int16_t n) {
    static const platform::Layout kRuns("(I7)");
    return n == 0 ? std::string(7, ' ') : platform::write_string(kRuns, n);
}

// Goes through the calibrations once, carrying the assignment last opened in current and its
// opening day in start. Days is x.day - start: with an opening on day 100, a member of day 130
// shows 30.
void table_rows(NoxState& s, platform::TextFile& tab) {
    // 2P prints fractions as percentages, 0.05 as 5.0%, and holds until 0P; without that reset
    // F(fit) would print a hundred times too large.
    static const platform::Layout kD1("(A8,1X,I5,F8.3,2P,F7.1,'%',3X,2I5,2X,A2,0P,F8.3,2A6,1X,A7,F9.3,A6,1P,E11.2,A6)");
    // 19X stands in for kD1's factor, deviation and gap (8+7+1+3) and 7X for its difference and
    // blank (6+1), which keeps the later columns aligned.
    static const platform::Layout kD2("(A8,1X,I5,19X,2I5,2X,A2,0P,F8.3,A6,7X,A7,F9.3,A6,1P,E11.2,A)");
    static const platform::Layout kClosed("(A8,1X,I5,4X,A)");
    UncertaintyText unc_text(s.fit);
    int16_t current = 0;
    // Until an assignment opens, days count from the first calibration; the test keeps an empty
    // table from being indexed.
    int16_t start = s.ncal > 0 ? s.cals(1).day : 0;
    const int16_t zero = 0;
    for (int16_t c = 1; c <= s.ncal; ++c) {
        const Calibration& x = s.cals(c);
        platform::FixedString<8> date;
        DY2DAT(x.day, date);
        const auto since = static_cast<int16_t>(x.day - start);
        if (x.member == kClosing) {
            platform::write(tab, kClosed, date, x.day, "(undefined)");
        } else if (x.member == kRejected) {
            platform::write(tab, kD1, date, x.day, x.factor, x.sdev, since, zero, "X ");
        } else if (x.member == kMember) {
            if (current == 0) {
                platform::write(tab, kD1, date, x.day, x.factor, x.sdev, since, current, "  ");
                continue;
            }
            Assignment& a = s.asts(current);
            const float F = fitted(a, x.day);
            platform::write(tab, kD1, date, x.day, x.factor, x.sdev, since, current, "  ", F,
                            unc_text(current, a, x.day), pct(x.factor - F, x.factor));
        } else {
            // Here member is the number of the assignment this calibration opens, so its own row
            // shows 0 days.
            const int16_t k = x.member;
            current = k;
            start = x.day;
            Assignment& a = s.asts(k);
            const float F = fitted(a, x.day);
            const auto unc = unc_text(k, a, x.day);
            const auto sa = pct(a.SA, a.A);
            const auto diff = pct(x.factor - F, x.factor);
            // A slope can be negative; dividing by its absolute value keeps the sign out of the
            // relative deviation.
            const auto sb = pct(a.SB, std::fabs(a.B));
            const std::string runs = runs_text(a.runs);
            const platform::FixedString<2>& code = kKindCode[a.kind];
            // A calibration without a positive factor can still open an assignment; kD2 then
            // leaves factor, deviation and difference blank.
            if (x.factor > 0.0F) {
                if (a.kind == kLine)
                    platform::write(tab, kD1, date, x.day, x.factor, x.sdev, zero, k, code, F, unc, diff, runs, a.A, sa,
                                    a.B, sb);
                else if (a.kind == kAverage)
                    platform::write(tab, kD1, date, x.day, x.factor, x.sdev, zero, k, code, a.A, sa, diff, runs, a.A,
                                    sa);
                else
                    platform::write(tab, kD1, date, x.day, x.factor, x.sdev, zero, k, code, a.A, "      ", diff, runs,
                                    a.A);
            } else {
                if (a.kind == kLine)
                    platform::write(tab, kD2, date, x.day, zero, k, code, F, unc, runs, a.A, sa, a.B,
                                    trim_right(sb.view()));
                else if (a.kind == kAverage)
                    platform::write(tab, kD2, date, x.day, zero, k, code, a.A, unc, runs, a.A, sa);
                else
                    platform::write(tab, kD2, date, x.day, zero, k, code, a.A, "      ", runs, a.A);
            }
        }
    }
}

// The runs as two series, uncalibrated and calibrated, each taken up again
// where the other one was current.
void plot_runs(const NoxState& s, platform::TextFile& spl) {
    static const platform::Layout kPoint("(I5,1P,3E11.3)");
    static const platform::Layout kCurve("(/,A)");
    bool uncal_seen = false, cal_seen = false;
    // Remembers the series last written, so a heading appears only when the series changes.
    int current = 0;  // 1 uncalibrated, 2 calibrated
    for (int i = 1; i <= s.nrun; ++i) {
        const nox::Run& r = s.runs(i);
        if (r.day == 0) continue;
        if (r.asn == 0) {
            // The title is written once and the bare letter on each return: uncalibrated,
            // calibrated, uncalibrated gives "F Uncalibrated runs", "G Runs", "F".
            if (!uncal_seen)
                platform::write(spl, kCurve, "F Uncalibrated runs");
            else if (current == 2)
                platform::write(spl, kCurve, "F");
            uncal_seen = true;
            current = 1;
            platform::write(spl, kPoint, r.day, r.fold > 0.0F ? r.fold : 0.0F);
        } else {
            if (!cal_seen)
                platform::write(spl, kCurve, "G Runs");
            else if (current == 1)
                platform::write(spl, kCurve, "G");
            cal_seen = true;
            current = 2;
            // The new factor stands last when there is an old one; otherwise it is the point's
            // only value.
            if (r.fold > 0.0F)
                platform::write(spl, kPoint, r.day, r.fold, r.fold, r.fnew);
            else
                platform::write(spl, kPoint, r.day, r.fnew);
        }
    }
}

}  // namespace

// Call after walk_nox, which sets asn and fnew in the runs and counts the runs of each assignment.
// Before it, freshly read runs have asn 0 and would all be plotted as uncalibrated.
void write_nox_reports(NoxState& s, platform::Console& con) {
    platform::TextFile tab;
    tab.open(nox_output_name(s, ".TAB"), platform::FileStatus::unknown);
    static const platform::Layout kInst("('Instrument = \"',A8,'\" (',A4,')')");
    static const platform::Layout kMin("('Minimum uncertainty =',2P,F4.0,'%')");
    platform::write(tab, kInst, s.instid, s.instno);
    tab.put_record("File created by DORVAN on " + s.stamp.str());
    platform::write(tab, kMin, s.min_unc);
    // 107 is the full width of a kD1 row, from the date to the slope's deviation.
    tab.put_record(std::string(107, '-'));
    tab.put_record(
        "  Date   DayNo  Factor    Sdev    Days  Asn. Cd   F(fit)  Unc.  Diff.  Runs  Avg/Intc  Sdev   Slope    Sdev");
    tab.put_record(std::string(107, '-'));
    table_rows(s, tab);

    platform::TextFile spl;
    spl.open(nox_output_name(s, ".SPL"), platform::FileStatus::unknown);
    // "A Calibrations" has to stay last, since the points from plot_calibrations follow directly
    // under it.
    for (const std::string& line :
         {"#YLAB " + std::string(s.instid.trimmed()) + " Factor", "! File created by DORVAN on " + s.stamp.str(),
          std::string("#NOXLIM"), std::string("#XLAB DayNo"), std::string("#YMIN 0.0"), std::string("#XDIG 0"),
          std::string("#LAB 2"), std::string("*"), std::string("A Calibrations")})
        spl.put_record(line);
    // The span covers the table's whole capacity; 1 and s.ncal limit it to the filled entries.
    plot_calibrations(spl, platform::Span1<const Calibration>(s.cals.data(), nox::MAXCAL), 1, s.ncal, 'D');
    plot_runs(s, spl);
    for (int a = 1; a <= s.nast; ++a) plot_segment(spl, s.asts(a));
    tab.close();
    say(con, "File = " + nox_output_name(s, ".TAB") + " created.");
    spl.close();
    say(con, "File = " + nox_output_name(s, ".SPL") + " created.");
}

}  // namespace calibration
