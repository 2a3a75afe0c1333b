#include "expr_tree/lambert_w.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ob::tree {
namespace {

constexpr double kE = 2.718281828459045;
constexpr double kERemainder = 1.4456468917292502e-16;         // e minus its double
constexpr double kBranchPointSlack = -1.7763568394002505e-15;  // -2^-49
constexpr double kStepTolerance = 8.881784197001252e-16;       // 2^-50
constexpr int kMaxHalleySteps = 64;

// The series about the branch point in u = +-sqrt(2 (1 + e x)):
// -1 + u - u^2/3 + 11/72 u^3 - 43/540 u^4.
double branch_point_series(double u) {
  const double u2 = u * u;
  const double u3 = u2 * u;
  const double u4 = u3 * u;
  return -0.07962962962962963 * u4 + (0.1527777777777778 * u3 + (u2 / -3.0 + (u - 1.0)));
}

// The asymptotic start L1 - L2 + L2 / L1 for L1 = log(y), L2 = log(L1) with y = x or -x.
double asymptotic_start(double y) {
  const double l1 = std::log(y);
  const double l2 = std::log(l1 < 0.0 ? -l1 : l1);
  return l1 - l2 + l2 / l1;
}

// The Halley step with numerator and denominator divided by exp(w), for when the plain form
// overflows although W itself is far inside the range of doubles.
double scaled_halley_step(double w, double x) {
  const double residual = w - x * std::exp(-w);
  return residual / ((w + 1.0) - (w + 2.0) * residual / (2.0 * (w + 1.0)));
}

}  // namespace

base::Expected<double, std::string> lambert_w(double x, bool lower) {
  if (std::isnan(x)) return std::string("LambertW of NaN");
  // 1 + e x with e split into its double and the remainder, accurate near x = -1/e.
  const double t = kERemainder * x + (kE * x + 1.0);
  if (t < 0.0) {
    if (t >= kBranchPointSlack) return -1.0;
    return std::string("LambertW below -1/e has no real value");
  }
  if (lower && x >= 0.0) return std::string("the lower branch of LambertW is real only for -1/e <= x < 0");
  if (x == 0.0) return 0.0;
  if (std::isinf(x)) return x;
  const double p = std::sqrt(2.0 * t);
  const double u = lower ? -p : p;
  if (p < 0.001) return branch_point_series(u);
  double w = 0.0;
  if (p < 0.5)
    w = branch_point_series(u);
  else if (lower)
    w = asymptotic_start(-x);
  else
    w = x < 3.0 ? std::log(1.0 + x) : asymptotic_start(x);
  // Halley's iteration, bounded.
  for (int step = 0; step < kMaxHalleySteps; ++step) {
    const double f = std::exp(w);
    const double residual = w * f - x;
    const double denominator = f * (w + 1.0) - (w + 2.0) * residual / (2.0 * (w + 1.0));
    if (denominator == 0.0) break;
    double s = 0.0;
    if (std::isfinite(denominator))
      s = residual / denominator;
    else if (std::isfinite(f))
      s = scaled_halley_step(w, x);  // x near the largest double: f (w + 1) overflows
    else
      break;
    w = w - s;
    if (std::fabs(s) <= (std::fabs(w) + 1.0) * kStepTolerance) return w;
  }
  if (!std::isfinite(w) || std::fabs(w * std::exp(w) - x) > std::max(std::fabs(x), 1e-300) * 1e-13)
    return std::string("LambertW did not converge");
  return w;
}

}  // namespace ob::tree
