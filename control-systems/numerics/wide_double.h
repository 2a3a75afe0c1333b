#pragma once
// The number type wider than a double. `DoubleDouble` is an unevaluated sum of two doubles
// (error-free sums, and products by fused multiply-add), for sums whose terms nearly cancel: it
// keeps about twice the digits of a double until the final rounding, at the cost of a few
// doubles' operations.

#include <cmath>

namespace ob::control {

// hi + lo, with |lo| at most half an ulp of hi.
struct DoubleDouble {
  double hi = 0.0;
  double lo = 0.0;
};

inline DoubleDouble two_sum(double a, double b) {
  const double s = a + b;
  const double b_part = s - a;
  return {s, (a - (s - b_part)) + (b - b_part)};
}

// For |a| >= |b| or a == 0.
inline DoubleDouble fast_two_sum(double a, double b) {
  const double s = a + b;
  return {s, b - (s - a)};
}

inline DoubleDouble operator+(DoubleDouble x, DoubleDouble y) {
  const DoubleDouble s = two_sum(x.hi, y.hi);
  return fast_two_sum(s.hi, s.lo + x.lo + y.lo);
}

inline DoubleDouble operator-(DoubleDouble x) {
  return {-x.hi, -x.lo};
}

inline DoubleDouble operator*(DoubleDouble x, double y) {
  const double p = x.hi * y;
  return fast_two_sum(p, std::fma(x.hi, y, -p) + x.lo * y);
}

inline double rounded(DoubleDouble x) {
  return x.hi + x.lo;
}

}  // namespace ob::control
