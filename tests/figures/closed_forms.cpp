/*
 * Computes reference step responses from poles, residues or a recursion; the functions share no
 * state and do not call each other.
 */
#include "closed_forms.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <vector>

namespace ob::figures::test {

double second_order_step(double zeta, double wn, double t) {
  if (t <= 0) return 0;
  if (zeta < 1) {
    const double root = std::sqrt(1 - zeta * zeta);
    const double wd = wn * root;
    return 1 - std::exp(-zeta * wn * t) * (std::cos(wd * t) + zeta / root * std::sin(wd * t));
  }
  // The double pole needs its own form: the general one below would divide by p2 - p1 = 0.
  if (zeta == 1) return 1 - std::exp(-wn * t) * (1 + wn * t);
  const double s = std::sqrt(zeta * zeta - 1);
  const double p1 = wn * (zeta - s);
  const double p2 = wn * (zeta + s);
  return 1 - (p2 * std::exp(-p1 * t) - p1 * std::exp(-p2 * t)) / (p2 - p1);
}

double second_order_step_error(double zeta, double wn, double t) {
  const double root = std::sqrt(1 - zeta * zeta);
  const double wd = wn * root;
  return std::exp(-zeta * wn * t) * (std::cos(wd * t) + zeta / root * std::sin(wd * t));
}

double quadratic_step(const std::vector<double>& den, double t) {
  const double a = den[0];
  const double b = den[1];
  const double c = den[2];
  if (a == 0 || c == 0) return NAN;
  // The complex root serves real and conjugate poles alike; for a conjugate pair the imaginary
  // parts of the two residue terms cancel, so the real part is the whole answer.
  const std::complex<double> root = std::sqrt(std::complex<double>(b * b - 4 * a * c));
  const std::complex<double> p1 = (-b + root) / (2 * a);
  const std::complex<double> p2 = (-b - root) / (2 * a);
  if (p1 == p2) return NAN;
  const std::complex<double> y =
      1 / c + std::exp(p1 * t) / (p1 * a * (p1 - p2)) + std::exp(p2 * t) / (p2 * a * (p2 - p1));
  return y.real();
}

double discrete_step(double b0, const std::vector<double>& a, int k) {
  const std::size_t n = a.size() - 1;
  std::vector<double> y;
  for (std::size_t j = 0; j <= static_cast<std::size_t>(k); ++j) {
    // The step enters the sum only from sample n on: with b0 = 0.9 and a = {1, -0.6, 0.5}, y runs
    // 0, 0, 0.9, 1.44.
    double sum = j >= n ? b0 : 0.0;
    for (std::size_t i = 1; i <= std::min(n, j); ++i) sum -= a[i] * y[j - i];
    y.push_back(sum / a[0]);
  }
  return y.back();
}

}  // namespace ob::figures::test
