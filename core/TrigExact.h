// SPDX-License-Identifier: MIT
#pragma once

// The program's own sine and cosine, correctly rounded (to nearest, ties to even) for every
// double of magnitude below 2^53, the angles the model takes: the same bits on every
// processor and C library. Integer arithmetic only: the argument is reduced exactly by the
// bits of 2/pi (Payne and Hanek's method), the series are summed in fixed point, and the
// precision grows until the rounding of the result is certain (Ziv's method). NaN for an
// argument not finite or of magnitude 2^53 or more.
namespace TrigExact {

double Sin(double radians);
double Cos(double radians);

} // namespace TrigExact
