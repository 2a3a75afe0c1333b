#include "numerics/modal_hold.h"

#include <algorithm>
#include <cstddef>

namespace ob::control {
namespace {

using Complex = std::complex<double>;
using ComplexPolynomial = std::vector<Complex>;  // highest power first

// The series of e^x after its first `skipped` terms, divided by x^skipped: sum of
// x^k / (k + skipped)! for k >= 0. For |x| <= 1, 30 terms leave less than 1e-32.
Complex exp_series_tail(Complex x, int skipped) {
  Complex term = 1.0;
  for (int k = 2; k <= skipped; ++k) term /= static_cast<double>(k);
  Complex sum = term;
  for (int k = 1; k <= 30; ++k) {
    term *= x / static_cast<double>(k + skipped);
    sum += term;
  }
  return sum;
}

// (e^x - 1) / x and (e^x - 1 - x) / x^2, by their series where the differences cancel.
Complex phi1(Complex x) {
  return std::abs(x) <= 1.0 ? exp_series_tail(x, 1) : (std::exp(x) - 1.0) / x;
}

Complex phi2(Complex x) {
  return std::abs(x) <= 1.0 ? exp_series_tail(x, 2) : (std::exp(x) - 1.0 - x) / (x * x);
}

// prod (z - roots[j]) over every j but `left_out`, highest power first.
ComplexPolynomial with_roots(const std::vector<Complex>& roots, std::size_t left_out) {
  ComplexPolynomial p{1.0};
  for (std::size_t j = 0; j < roots.size(); ++j) {
    if (j == left_out) continue;
    p.push_back(0.0);
    for (std::size_t k = p.size() - 1; k > 0; --k) p[k] -= roots[j] * p[k - 1];
  }
  return p;
}

Complex evaluated(const std::vector<double>& coefficients, Complex s) {
  Complex value = 0.0;
  for (double c : coefficients) value = value * s + c;
  return value;
}

// Whether the exponents' real parts spread so far that the recursion over e^(A T) loses the
// small coefficients, and the poles lie apart enough for residues that do not cancel.
bool suits_modal_sum(const std::vector<Complex>& x) {
  const auto [low, high] = std::minmax_element(x.begin(), x.end(), [](Complex a, Complex b) {
    return a.real() < b.real();
  });
  if (high->real() - low->real() <= kModalSpread) return false;
  for (std::size_t i = 0; i < x.size(); ++i) {
    for (std::size_t j = 0; j < i; ++j) {
      if (std::abs(x[i] - x[j]) < kModalSeparation) return false;
    }
  }
  return true;
}

std::vector<double> real_parts(const ComplexPolynomial& p) {
  std::vector<double> out;
  out.reserve(p.size());
  for (Complex c : p) out.push_back(c.real());
  return out;
}

}  // namespace

// With the residues r_i of num/den at its simple poles p_i, x_i = p_i T and lambda_i = e^(x_i):
// the zero-order hold is sum r_i T phi1(x_i) / (z - lambda_i); the first-order hold adds
// r_i T phi2(x_i) to the feedthrough and has r_i T (phi1(x_i) + (lambda_i - 1) phi2(x_i)) over
// (z - lambda_i), with lambda_i - 1 = x_i phi1(x_i). Over the common denominator each mode's
// numerator is its weight times the product of the other modes' factors.
std::optional<HoldPolynomials> modal_hold(const std::vector<double>& num, const std::vector<double>& den,
                                          const std::vector<Complex>& poles, double T, Hold hold) {
  const std::size_t n = poles.size();
  if (n == 0 || n + 1 != den.size()) return std::nullopt;
  std::vector<Complex> x;
  std::vector<Complex> lambda;
  for (Complex p : poles) {
    x.push_back(p * T);
    lambda.push_back(std::exp(p * T));
  }
  if (!suits_modal_sum(x)) return std::nullopt;
  Complex feedthrough = num.size() == den.size() ? num[0] / den[0] : 0.0;
  ComplexPolynomial numz(n + 1, 0.0);
  for (std::size_t i = 0; i < n; ++i) {
    Complex derivative = den[0];
    for (std::size_t j = 0; j < n; ++j) {
      if (j != i) derivative *= poles[i] - poles[j];
    }
    const Complex residue_T = evaluated(num, poles[i]) / derivative * T;
    Complex weight = residue_T * phi1(x[i]);
    if (hold == Hold::kFirstOrder) {
      weight += residue_T * x[i] * phi1(x[i]) * phi2(x[i]);
      feedthrough += residue_T * phi2(x[i]);
    }
    const ComplexPolynomial others = with_roots(lambda, i);
    for (std::size_t k = 0; k < n; ++k) numz[k + 1] += weight * others[k];
  }
  const ComplexPolynomial denz = with_roots(lambda, n);
  for (std::size_t k = 0; k <= n; ++k) numz[k] += feedthrough * denz[k];
  return HoldPolynomials{real_parts(numz), real_parts(denz)};
}

}  // namespace ob::control
