#pragma once
// Piecewise-linear functions as the photolysis routines keep them: points x(1..n)
// with, for each point i < n, the straight line a(i) + b(i)*x that runs to point i+1.
//
//   photolysis_pieces(x, y, a, b, n);                   // lines through (x(i), y(i))
//   float k = overlap_integral(absorption, spectrum);    // integral of the product
//
// Both functions are zero outside their own range; the integral covers only the
// overlap of the two ranges and is exact for each pair of straight pieces.
#include "platform/array1.h"

namespace boxmodel {

// Integral of (a + b x)(c + d x) from x1 to x2, in 64-bit arithmetic.
double piece_integral(double a, double b, double c, double d, double x1, double x2);

// One piecewise-linear function: n points, a(i)/b(i) the piece from point i.
struct PiecewiseLine {
    platform::Span1<const float> x;
    platform::Span1<const float> a;
    platform::Span1<const float> b;
    int n = 0;
};

// Exact integral of the product over the overlap, summed piece by piece into a
// 32-bit total. Fewer than two points in either function give 0.
float overlap_integral(const PiecewiseLine& p, const PiecewiseLine& q);

// Straight lines through the points (x(i), y(i)), i = 1..n: for i < n,
// b(i) = (y(i+1) - y(i)) / (x(i+1) - x(i)) and a(i) = y(i) - b(i) x(i); a piece of
// zero width gets a(i) = b(i) = 0. The last point keeps its value: a(n) = y(n),
// b(n) = 0. y may be the same storage as a (each y(i) is used before a(i) is set).
void photolysis_pieces(platform::Span1<const float> x, platform::Span1<const float> y, platform::Span1<float> a,
                       platform::Span1<float> b, int n);

}  // namespace boxmodel
