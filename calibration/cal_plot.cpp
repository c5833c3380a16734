/*
 * Writes calibration points, fitted segments and day counts for the reports. UncertaintyText and
 * WalkDays keep state between calls, so a walk has to pass its calibrations in day order and use
 * one object throughout.
 */
#include "calibration/cal_plot.h"

#include <string>

#include "calibration/helpers.h"
#include "platform/format_writer.h"

namespace calibration {

void plot_calibrations(platform::RecordSink& out, const platform::Span1<const Calibration>& cals, int first, int last,
                       char rejected_code) {
    static const platform::Layout kPoint("(I5,1P,3E11.3)");
    static const platform::Layout kCurve("(/,A)");
    bool rejected_seen = false;
    for (int c = first; c <= last; ++c) {
        const Calibration& cal = cals(c);
        auto put_point = [&] {
            if (cal.sdev != 0.0F)
                platform::write(out, kPoint, cal.day, cal.factor, cal.factor * cal.sdev);
            else
                platform::write(out, kPoint, cal.day, cal.factor);
        };
        if (cal.member == kClosing) {
            platform::write(out, kPoint, cal.day, 0.0F);
        } else if (cal.member == kRejected) {
            const std::string code(1, rejected_code);
            // The first rejected point names its curve in full, later ones give the code alone.
            // The "A" after the point returns to the calibration curve.
            platform::write(out, kCurve, rejected_seen ? code : code + " Rejected Calibration");
            rejected_seen = true;
            put_point();
            platform::write(out, kCurve, "A");
        } else if (cal.factor > 0.0F) {
            put_point();
        }
    }
}

void plot_segment(platform::RecordSink& out, const Assignment& a) {
    // Two end points are enough, since the fitted value is linear in the day; an average gives a
    // level segment.
    static const platform::Layout kSegment("(/,'1',/,(I5,1P,E11.3))");
    platform::write(out, kSegment, a.start, fitted(a, a.start), a.end, fitted(a, a.end));
}

platform::FixedString<6> UncertaintyText::operator()(int16_t k, Assignment& a, int16_t day) {
    const float F = fitted(a, day);
    if (a.kind == kAverage) return pct(a.SA, F);
    if (a.kind != kLine) return {};
    // Skips the restore while the same assignment is asked for again. This holds only as long as
    // nothing else loads or fits a line in fit_ between calls. Assignments count from 1, as 0
    // means none restored yet.
    if (restored_ != k) {
        lumping::LFTDAT(fit_, 2, a.line.all());
        restored_ = k;
    }
    float SY = 0;
    lumping::LFTSY(fit_, static_cast<float>(day - a.origin), SY);
    return pct(SY, F);
}

void WalkDays::calibration_line(platform::RecordSink* out, const platform::Layout& with_factor,
                                const platform::Layout& null_after, const Calibration& x, int16_t asn) {
    // Taken before last_day moves on to x. The walk advances even when nothing is written.
    const auto since = static_cast<int16_t>(x.day - last_day);
    if (out != nullptr) {
        if (x.factor > 0.0F && had_cal)
            platform::write(*out, with_factor, x.day, asn, x.factor, since);
        else if (x.factor > 0.0F)
            platform::write(*out, with_factor, x.day, asn, x.factor);
        else if (had_cal)
            platform::write(*out, null_after, x.day, asn, since);
        else
            platform::write(*out, with_factor, x.day, asn);
    }
    last_day = x.day;
    had_cal = true;
}

std::string WalkDays::days_text(int16_t day, const Calibration* next) const {
    static const platform::Layout kDays2("(I7,I6)");
    static const platform::Layout kDays1("(I7)");
    const auto since = static_cast<int16_t>(day - last_day);
    // The second number is negative before the next calibration: on day 100, with calibrations on
    // days 95 and 110, the text holds 5 and -10.
    if (next != nullptr && next->member == kMember)
        return platform::write_string(kDays2, since, static_cast<int16_t>(day - next->day));
    return platform::write_string(kDays1, since);
}

}  // namespace calibration
