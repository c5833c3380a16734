#pragma once
// The fit of one calibration assignment's points, shared by both programs:
// fixed for fewer than two points, an average, or a straight line in time
// whose kept state is saved with the assignment.
#include <cstdint>

#include "FENDRIL/linfit.h"
#include "platform/array1.h"

namespace calibration {

struct AssignmentFit {
    int16_t kind = 0;  // 1 line, 2 average, 3 fixed
    float A = 0, SA = 0, B = 0, SB = 0;
    platform::Array1<float, 8> line{};
};

// Fits N points X(1..N), Y(1..N) in place of the assignment's kind; one
// point gives A = Y(1) and SA = single_sa.
void fit_points(lumping::LinFitState& fit, AssignmentFit& a, int16_t N, platform::Span1<const float> X,
                platform::Span1<const float> Y, float single_sa);

// F(new) at X = day - origin and its uncertainty SY; for a line, SY comes
// from the line state last restored.
void evaluate(const lumping::LinFitState& fit, const AssignmentFit& a, float x, float& F, float& SY);

}  // namespace calibration
