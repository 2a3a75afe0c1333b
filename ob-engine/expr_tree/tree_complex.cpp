/*
 * Evaluates elementary functions on complex numbers held as two doubles. Sine, cosine, exponential
 * and logarithm come from closed forms in the two parts, and the rest build on them: the tangent
 * divides sine by cosine, a power off its real path goes through the logarithm, and the inverse
 * functions chain product, power and logarithm.
 */
#include "expr_tree/tree_complex.h"

#include <cmath>
#include <limits>

namespace ob::tree {
namespace {

constexpr double kHalfPi = 1.5707963267948966;

// The logarithm that asin and acos share: log(sqrt(1 - z^2) + i z).
Complex inverse_sine_log(Complex z) {
  const Complex square = tree_mul(z, z);
  // A zero imaginary part is taken as exactly 0, so the root takes its real path.
  const Complex one_minus{1.0 - square.re, square.im == 0.0 ? 0.0 : -square.im};
  // The sign of a zero matters here: for z = 2 the base is -3, and an imaginary part of -0.0 would
  // make atan2 give -pi, turning the root from about 1.732i into -1.732i.
  const Complex root = tree_pow(one_minus, Complex{0.5, 0.0});
  return tree_log(Complex{root.re - z.im, root.im + z.re});
}

}  // namespace

double magnitude(Complex z) {
  return std::hypot(z.re, z.im);
}

Complex tree_mul(Complex a, Complex b) {
  if (a.im == 0.0 && b.im == 0.0) return {a.re * b.re, 0.0};
  return {a.re * b.re - a.im * b.im, b.re * a.im + a.re * b.im};
}

Complex tree_sin(Complex z) {
  if (z.im == 0.0) return {std::sin(z.re), 0.0};
  return {std::sin(z.re) * std::cosh(z.im), std::cos(z.re) * std::sinh(z.im)};
}

Complex tree_cos(Complex z) {
  if (z.im == 0.0) return {std::cos(z.re), 0.0};
  return {std::cos(z.re) * std::cosh(z.im), -std::sin(z.re) * std::sinh(z.im)};
}

// sin z / cos z as complex numbers: (s times the conjugate of c) over |c| squared.
Complex tree_tan(Complex z) {
  const Complex s = tree_sin(z);
  const Complex c = tree_cos(z);
  const double norm = c.re * c.re + c.im * c.im;
  const double re = s.re * c.re + s.im * c.im;
  const double im = s.im * c.re - s.re * c.im;
  return {re / norm, im / norm};
}

Complex tree_exp(Complex z) {
  // Without this branch exp(1000) would multiply infinity by sin(0) and get a NaN imaginary part.
  if (z.im == 0.0) return {std::exp(z.re), 0.0};
  const double m = std::exp(z.re);
  return {m * std::cos(z.im), m * std::sin(z.im)};
}

Complex tree_log(Complex z) {
  if (z.re > 0.0 && z.im == 0.0) return {std::log(z.re), 0.0};
  return {std::log(std::hypot(z.re, z.im)), std::atan2(z.im, z.re)};
}

Complex tree_pow(Complex z, Complex w) {
  const double a = z.re;
  const double c = w.re;
  const double d = w.im;
  if (z.im == 0.0) {
    // A negative base stays real just for whole exponents: (-2)^3 is -8, while (-4)^0.5 goes
    // through the logarithm, whose imaginary part is pi, and gives about 2i.
    if (d == 0.0 && (a > 0.0 || std::trunc(c) == c)) return {std::pow(a, c), 0.0};
    // Zero has no finite logarithm, so it has to be settled before tree_log is called.
    if (a == 0.0) {
      if (c > 0.0) return {0.0, 0.0};
      return {d == 0.0 ? std::numeric_limits<double>::infinity() : std::nan(""), 0.0};
    }
  }
  const Complex log_z = tree_log(z);
  if (d == 0.0 && log_z.im == 0.0) return {std::exp(c * log_z.re), 0.0};
  const double m = std::exp(c * log_z.re - d * log_z.im);
  const double t = log_z.re * d + c * log_z.im;
  if (t == 0.0) return {m, 0.0};
  return {m * std::cos(t), m * std::sin(t)};
}

Complex tree_asin(Complex z) {
  if (z.im == 0.0 && std::fabs(z.re) <= 1.0) return {std::asin(z.re), 0.0};
  const Complex l = inverse_sine_log(z);
  return {l.im, -l.re};
}

Complex tree_acos(Complex z) {
  if (z.im == 0.0 && std::fabs(z.re) <= 1.0) return {std::acos(z.re), 0.0};
  const Complex l = inverse_sine_log(z);
  return {kHalfPi - l.im, l.re};
}

}  // namespace ob::tree
