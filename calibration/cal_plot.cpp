#include "calibration/cal_plot.h"

#include <string>

#include "calibration/helpers.h"
#include "platform/format_writer.h"

namespace calibration {

void plot_calibrations(platform::RecordSink& out, const platform::Span1<const Calibration>& cals, int first,
                       int last, char rejected_code) {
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
    static const platform::Layout kSegment("(/,'1',/,(I5,1P,E11.3))");
    platform::write(out, kSegment, a.start, fitted(a, a.start), a.end, fitted(a, a.end));
}

platform::FixedString<6> UncertaintyText::operator()(int16_t k, Assignment& a, int16_t day) {
    const float F = fitted(a, day);
    if (a.kind == kAverage) return pct(a.SA, F);
    if (a.kind != kLine) return {};
    if (restored_ != k) {
        lumping::LFTDAT(fit_, 2, a.line.all());
        restored_ = k;
    }
    float SY = 0;
    lumping::LFTSY(fit_, static_cast<float>(day - a.origin), SY);
    return pct(SY, F);
}

}  // namespace calibration
