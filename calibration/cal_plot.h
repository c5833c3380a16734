#pragma once
// Pieces of the reports that both calibration programs write: the
// calibration points and assignment segments of a plot group, and the
// uncertainty text of a fitted assignment on a day.
#include <cstdint>
#include <string>

#include "FENDRIL/linfit.h"
#include "calibration/cal_tables.h"
#include "platform/array1.h"
#include "platform/fixed_string.h"
#include "platform/format_layout.h"
#include "platform/records.h"

namespace calibration {

// Calibrations first..last as plot points: members and openings with a
// factor, closings at 0, rejected ones each as a point of the curve
// `rejected_code` ("B" or "D"), after which the calibration curve goes on.
void plot_calibrations(platform::RecordSink& out, const platform::Span1<const Calibration>& cals, int first, int last,
                       char rejected_code);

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

// The days of a walk over one series of calibrations: the day of the last
// member or opening calibration, for the days since it.
struct WalkDays {
    int16_t last_day = 0;
    bool had_cal = false;  // a member or opening calibration came before

    // The summary line of a member or opening calibration x of assignment
    // asn (none when out is null): `with_factor` gives day, assignment,
    // factor and the days since the last one; an opening without a factor
    // after an earlier calibration takes `null_after` (day, assignment, days).
    void calibration_line(platform::RecordSink* out, const platform::Layout& with_factor,
                          const platform::Layout& null_after, const Calibration& x, int16_t asn);

    // The days text of a run on `day`: the days since the last calibration
    // and, when the next calibration is a member, the days to it.
    std::string days_text(int16_t day, const Calibration* next) const;
};

}  // namespace calibration
