#pragma once
// Pieces of the reports that both calibration programs write: the
// calibration points and assignment segments of a plot group, and the
// uncertainty text of a fitted assignment on a day.
#include <cstdint>

#include "FENDRIL/linfit.h"
#include "calibration/cal_tables.h"
#include "platform/array1.h"
#include "platform/fixed_string.h"
#include "platform/records.h"

namespace calibration {

// Calibrations first..last as plot points: members and openings with a
// factor, closings at 0, rejected ones each as a point of the curve
// `rejected_code` ("B" or "D"), after which the calibration curve goes on.
void plot_calibrations(platform::RecordSink& out, const platform::Span1<const Calibration>& cals, int first,
                       int last, char rejected_code);

// The fitted line of an assignment from its start to its end day.
void plot_segment(platform::RecordSink& out, const Assignment& a);

// The uncertainty text of assignment k on a day, relative to its fitted
// value: a line's prediction uncertainty (its state restored when another
// one was restored last), an average's SA, blanks for a fixed one.
class UncertaintyText {
public:
    explicit UncertaintyText(lumping::LinFitState& fit) : fit_(fit) {}
    platform::FixedString<6> operator()(int16_t k, Assignment& a, int16_t day);

private:
    lumping::LinFitState& fit_;
    int16_t restored_ = 0;
};

}  // namespace calibration
