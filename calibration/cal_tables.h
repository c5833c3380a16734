#pragma once
// The calibrations and calibration assignments of both calibration programs.
#include <cstdint>

#include "calibration/assignment_fit.h"
#include "platform/array1.h"
#include "platform/console.h"

namespace calibration {

// Assignment kinds.
constexpr int16_t kLine = 1, kAverage = 2, kFixed = 3;
// Memberships of a calibration besides k > 0 (opens assignment k).
constexpr int16_t kMember = 0, kClosing = -1, kRejected = -2;
// End day of an assignment still open at the end of the file.
constexpr int16_t kOpenEnd = 32767;

struct Calibration {
    int16_t day = 0;
    float factor = 0, sdev = 0, rtime = 0;
    int16_t member = 0;
};

struct Assignment : AssignmentFit {
    int16_t record = 0;  // the species/type record (GC program)
    int16_t start = 0;
    // Last valid day.  While open, the GC program keeps the day of the last
    // calibration so far, the NOx program -1.
    int16_t end = 0;
    bool open = false;
    int16_t first = 0, last = 0;  // calibrations
    int16_t origin = 0;           // day of the first calibration: the fit's X = day - origin
    float wlow = 0, whigh = 0;    // factor window of the fit (GC program)
    int16_t runs = 0;
};

// The points of an assignment's fit: its members and openings with a
// positive factor, X = day - origin (set here to its first calibration's
// day), Y = factor.  More than X's capacity: "Increase MXCALA", status 2.
int16_t fit_points_of(Assignment& a, const platform::Span1<const Calibration>& cals, platform::Span1<float> X,
                      platform::Span1<float> Y, platform::Console& con);

// The fitted value of an assignment on a day.
inline float fitted(const Assignment& a, int16_t day) { return a.A + a.B * static_cast<float>(day - a.origin); }

}  // namespace calibration
