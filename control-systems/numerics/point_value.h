#pragma once
// A rational function's value at a complex point with double parts, formed exactly: the point
// is the rational number its doubles are, N(s) and D(s) are summed in fractions, and only the
// quotient's parts are rounded. Near a pole or a zero, where D(s) or N(s) is a small difference
// of large terms, Horner's scheme in doubles loses the leading digits; this keeps them all.

#include <vector>

#include "runtime/value.h"

namespace ob::control {

// A complex number with exact rational parts.
struct ExactComplex {
  rt::Rational re;
  rt::Rational im;

  bool is_zero() const { return re == 0 && im == 0; }
};

// The point (s_re, s_im) as the exact numbers its doubles are; either not finite is an error.
rt::Result<ExactComplex> exact_point(double s_re, double s_im);

// The parts of the quotient a / b (b not zero), each the double nearest its exact value, and the
// modulus from the exact parts to a rounding or two, beyond the double range of its square
// (infinite beyond the double range itself): for the decisions taken on the value.
struct QuotientParts {
  double re;
  double im;
  double modulus;
};
QuotientParts quotient_parts(const ExactComplex& a, const ExactComplex& b);

// What a quotient shows: its parts, its modulus and the modulus's inverse with their decibels,
// its angle, the root locus's angle error and the angle of -q (a loop's phase margin).
enum class QuotientOutput {
  Re,
  Im,
  Modulus,
  ModulusDb,         // 20 log10 |q|
  InverseModulus,    // 1 / |q|
  InverseModulusDb,  // -20 log10 |q|
  AngleDeg,          // in (-180, 180], a negative real q at 180
  AngleErrorDeg,     // 180 - |angle|
  OppositeAngleDeg,  // the angle of -q: 180 + angle, in (-180, 180]
};

// Outputs shown together under the finisher's zero rule (numerics/shown_balls): an entry at most
// `tolerance` times the group's largest magnitude, at least `scale`, is shown as 0.0.
struct QuotientGroup {
  std::vector<QuotientOutput> outputs;
  double tolerance = 0.0;
  double scale = 0.0;
};

// The outputs of a / b (b not zero), group by group in order, each decided on its exact value by
// the finisher and shown as that value shows; a Value error when the finisher's most bits do not
// decide them. a not zero where an inverse or decibels are asked for.
rt::Result<std::vector<double>> shown_quotient(const ExactComplex& a, const ExactComplex& b,
                                               const std::vector<QuotientGroup>& groups);

// The square root of a non-negative exact rational, shown as the finisher decides it on the
// exact value (an exact tie, a rational root, rounded to even).
rt::Result<double> shown_square_root(const rt::Rational& square);

}  // namespace ob::control
