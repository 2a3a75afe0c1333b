#include "matrix/matrix_balancing.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace ob::control {
namespace {

// Parlett-Reinsch converges in a few sweeps; the bound only ends pathological cycling.
constexpr int kMaxSweeps = 64;
// Exponents stay within this, so every factor 2^(e_j - e_i) and its inverse is a normal double.
constexpr int kLargestExponent = 500;

class Balancer {
 public:
  Balancer(const std::vector<double>& entries, std::size_t n) : a_(entries), n_(n), e_(n, 0) {}

  // Sweeps until one changes nothing; false when the sweeps did not settle or an exponent left
  // its range.
  bool run() {
    for (int sweep = 0; sweep < kMaxSweeps; ++sweep) {
      bool changed = false;
      for (std::size_t i = 0; i < n_; ++i) changed = balance(i) || changed;
      if (!changed) return std::ranges::all_of(e_, [](int e) { return std::abs(e) <= kLargestExponent; });
    }
    return false;
  }

  double norm() const {
    double largest = 0.0;
    for (std::size_t i = 0; i < n_; ++i) {
      double row = 0.0;
      for (std::size_t j = 0; j < n_; ++j) row += std::fabs(at(i, j));
      largest = std::max(largest, row);
    }
    return largest;
  }

  const std::vector<int>& exponents() const { return e_; }

 private:
  double at(std::size_t i, std::size_t j) const { return a_[i * n_ + j]; }

  double off_diagonal_row(std::size_t i) const {
    double sum = 0.0;
    for (std::size_t j = 0; j < n_; ++j) sum += j == i ? 0.0 : std::fabs(at(i, j));
    return sum;
  }

  double off_diagonal_column(std::size_t i) const {
    double sum = 0.0;
    for (std::size_t j = 0; j < n_; ++j) sum += j == i ? 0.0 : std::fabs(at(j, i));
    return sum;
  }

  // The infinity norm of the matrix without row and column i.
  double norm_without(std::size_t i) const {
    double largest = 0.0;
    for (std::size_t r = 0; r < n_; ++r) {
      if (r == i) continue;
      double row = 0.0;
      for (std::size_t j = 0; j < n_; ++j) row += j == i ? 0.0 : std::fabs(at(r, j));
      largest = std::max(largest, row);
    }
    return largest;
  }

  // D_ii times 2^k: row i divided by it, column i multiplied.
  void scale(std::size_t i, int k) {
    for (std::size_t j = 0; j < n_; ++j) {
      if (j == i) continue;
      a_[i * n_ + j] = std::ldexp(a_[i * n_ + j], -k);
      a_[j * n_ + i] = std::ldexp(a_[j * n_ + i], k);
    }
    e_[i] += k;
  }

  // The power of two that brings `side` to within (limit / 2, limit]; 0 when it is no larger.
  static int shrink_exponent(double side, double limit) {
    int k = 0;
    while (side > limit && k < 2 * kLargestExponent) {
      side /= 2.0;
      ++k;
    }
    return k;
  }

  bool balance(std::size_t i) {
    const double c = off_diagonal_column(i);
    const double r = off_diagonal_row(i);
    if (c == 0.0 && r == 0.0) return false;
    if (c == 0.0 || r == 0.0) return balance_isolated(i, c, r);
    // Parlett-Reinsch: the factor 2^k that brings c 2^k and r / 2^k within a factor of 2 of
    // each other, taken when it shrinks their sum by more than 5 %.
    int k = 0;
    double cs = c, rs = r;
    while (cs < rs / 2.0) {
      cs *= 2.0;
      rs /= 2.0;
      ++k;
    }
    while (cs / 2.0 >= rs) {
      cs /= 2.0;
      rs *= 2.0;
      --k;
    }
    if (k == 0 || cs + rs >= 0.95 * (c + r)) return false;
    scale(i, k);
    return true;
  }

  // A row (or column) with nothing off the diagonal: shrinking its column (row) changes nothing
  // else, so it is shrunk to the size of the rest of the matrix, never grown.
  bool balance_isolated(std::size_t i, double c, double r) {
    const double rest = norm_without(i);
    if (rest == 0.0) return false;
    const int k = shrink_exponent(r == 0.0 ? c : r, rest);
    if (k == 0) return false;
    scale(i, r == 0.0 ? -k : k);
    return true;
  }

  std::vector<double> a_;
  std::size_t n_;
  std::vector<int> e_;
};

}  // namespace

std::optional<std::vector<int>> balancing_exponents(const std::vector<double>& entries, std::size_t n) {
  if (!std::ranges::all_of(entries, [](double x) { return std::isfinite(x); })) return std::nullopt;
  Balancer balancer(entries, n);
  const double before = balancer.norm();
  if (!std::isfinite(before) || !balancer.run()) return std::nullopt;
  if (!(balancer.norm() * kBalancingGain < before)) return std::nullopt;
  return balancer.exponents();
}

}  // namespace ob::control
