/*
 * Turns run factors into plot points, with comment lines where runs lose or regain a calibration
 * or a marker began a new set; flags kept between calls decide which comment is due.
 */
#include "calibration/plot_runs.h"

#include "platform/format_writer.h"

namespace calibration {

void RunSeries::point(int16_t day, float value) {
    static const platform::Layout kPoint("(I5,1P,3E11.3)");
    const bool first = !started_;
    if (first) {
        started_ = true;
        out_.put_record("");
        out_.put_record("G Runs");
        if (value == 0.0F) out_.put_record("! Not calibrated");
        calibrated_ = value > 0.0F;
    } else if (value == 0.0F) {
        if (new_set_ || calibrated_) out_.put_record("! Not calibrated");
        new_set_ = calibrated_ = false;
    } else {
        if (new_set_ || !calibrated_) out_.put_record("! Next Cal. set");
        calibrated_ = true;
        new_set_ = false;
    }
    // Day 0 drops a first or zero point, though the flags have already changed.
    if ((first || value == 0.0F) && day == 0) return;
    platform::write(out_, kPoint, day, value);
}

}  // namespace calibration
