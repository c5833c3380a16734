#pragma once
// The run points of one plot group: markers start a new calibration set,
// points of 0 are runs without a factor; comment lines tell the plotter
// where the sets change.  Shared by both programs' plot files.
#include <cstdint>

#include "platform/records.h"

namespace calibration {

class RunSeries {
public:
    explicit RunSeries(platform::RecordSink& out) : out_(out) {}
    // A calibration marker.
    void marker() { new_set_ = calibrated_; }
    // A run point (value 0: no new factor).
    void point(int16_t day, float value);

private:
    platform::RecordSink& out_;
    bool started_ = false, calibrated_ = false, new_set_ = false;
};

}  // namespace calibration
