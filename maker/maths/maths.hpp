// The few elementary functions the show maker's converters need, computed
// from IEEE basic operations only (+ - * / and sqrt, which every home rounds
// alike) and exact steps (frexp, ldexp, floor): the same argument gives the
// same bits on every home, whatever its own maths library rounds. Each is
// within a few units in the last place of the exact value over the ranges
// the maker uses (tests/maker/maths_test.cpp says how many).
#pragma once

namespace maker::maths {

// e^x; 0 below -745, infinity above 709.78.
double exp(double x);

// The natural logarithm of x > 0.
double log(double x);

// x^y for x >= 0 (x^0 = 1, x^1 = x, 0^y = 0 for y > 0). For a whole power
// known at the call, multiply instead.
double pow(double x, double y);

// The cube root, of any sign.
double cbrt(double x);

// Sine, cosine and tangent of x radians, |x| below 800000.
double sin(double x);
double cos(double x);
double tan(double x);

// The angle of (x, y) from the positive x axis, -pi to pi; 0 at (0, 0).
double atan2(double y, double x);

}  // namespace maker::maths
