#include "runtime/euclidean_norm.h"

#include <cmath>
#include <limits>
#include <vector>

namespace ob::rt {

namespace {

// A double-length value: hi carries the rounded result, lo its exact error.
struct DoubleLength {
  double hi;
  double lo;
};

DoubleLength exact_product(double x, double y) {
  double hi = x * y;
  return {hi, std::fma(x, y, -hi)};
}

// Exact when |a| >= |b|, which holds here: the running sum starts at 1.0 and the scaled
// squares stay below it.
DoubleLength exact_sum(double a, double b) {
  double hi = a + b;
  return {hi, (a - hi) + b};
}

// Coordinates are scaled by a power of two so the largest lies in [0.5, 1); squares and sums
// are then carried with their rounding errors, and one Newton step corrects the root.
double scaled_norm(const double* values, std::size_t count, int max_exponent) {
  double scale = std::ldexp(1.0, -max_exponent);
  double csum = 1.0;
  double frac1 = 0.0;
  double frac2 = 0.0;
  for (std::size_t i = 0; i < count; ++i) {
    double x = values[i] * scale;
    DoubleLength square = exact_product(x, x);
    DoubleLength sum = exact_sum(csum, square.hi);
    csum = sum.hi;
    frac1 += square.lo;
    frac2 += sum.lo;
  }
  double h = std::sqrt(csum - 1.0 + (frac1 + frac2));
  DoubleLength square = exact_product(-h, h);
  DoubleLength sum = exact_sum(csum, square.hi);
  csum = sum.hi;
  frac1 += square.lo;
  frac2 += sum.lo;
  double t = csum - 1.0 + (frac1 + frac2);
  h += t / (2.0 * h);
  return h / scale;
}

}  // namespace

double euclidean_norm(const double* values, std::size_t count, double max_value) {
  if (std::isinf(max_value)) return max_value;
  for (std::size_t i = 0; i < count; ++i) {
    if (std::isnan(values[i])) return std::numeric_limits<double>::quiet_NaN();
  }
  if (max_value == 0.0 || count <= 1) return max_value;
  int max_exponent = 0;
  std::frexp(max_value, &max_exponent);
  if (max_exponent < -1023) {
    // The scale 2**-e would overflow: lift subnormal coordinates into the normal range first.
    const double lift = std::ldexp(1.0, 1022);
    std::vector<double> lifted(values, values + count);
    for (double& v : lifted) v *= lift;
    return euclidean_norm(lifted.data(), count, max_value * lift) * std::ldexp(1.0, -1022);
  }
  return scaled_norm(values, count, max_exponent);
}

}  // namespace ob::rt
