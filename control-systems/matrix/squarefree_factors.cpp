/*
 * Splits a nonzero rational polynomial into monic square-free factors with their multiplicities,
 * by Yun's algorithm. Repeated roots are found from the common divisor with the derivative, then
 * peeled off by exact divisions and further gcds, with no root ever computed. Coefficients stand
 * lowest power first.
 */
#include "matrix/squarefree_factors.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace ob::control {
namespace {

// Keeps the last coefficient nonzero, since division divides by it; the zero polynomial becomes
// empty, which ends Euclid's loop.
void trim(RationalPolynomial& p) {
  while (!p.empty() && p.back() == 0) p.pop_back();
}

RationalPolynomial monic(RationalPolynomial p) {
  const rt::Rational lead = p.back();
  for (rt::Rational& c : p) c /= lead;
  return p;
}

RationalPolynomial derivative(const RationalPolynomial& p) {
  RationalPolynomial d;
  for (std::size_t k = 1; k < p.size(); ++k) d.push_back(p[k] * static_cast<long>(k));
  trim(d);
  return d;
}

RationalPolynomial difference(const RationalPolynomial& a, const RationalPolynomial& b) {
  RationalPolynomial d(std::max(a.size(), b.size()));
  for (std::size_t k = 0; k < a.size(); ++k) d[k] += a[k];
  for (std::size_t k = 0; k < b.size(); ++k) d[k] -= b[k];
  trim(d);
  return d;
}

// The quotient and remainder of a by b (b not zero).
std::pair<RationalPolynomial, RationalPolynomial> divide(RationalPolynomial a, const RationalPolynomial& b) {
  if (a.size() < b.size()) return {{}, std::move(a)};
  RationalPolynomial quotient(a.size() - b.size() + 1);
  for (std::size_t k = quotient.size(); k-- > 0;) {
    const rt::Rational factor = a[k + b.size() - 1] / b.back();
    quotient[k] = factor;
    for (std::size_t j = 0; j < b.size(); ++j) a[k + j] -= factor * b[j];
  }
  // Exact arithmetic has cancelled every coefficient from b's degree up, so only the lower ones
  // form the remainder.
  a.resize(b.size() - 1);
  trim(a);
  return {std::move(quotient), std::move(a)};
}

RationalPolynomial quotient(const RationalPolynomial& a, const RationalPolynomial& b) {
  return divide(a, b).first;
}

// The monic greatest common divisor by Euclid's algorithm; a and b not both zero.
RationalPolynomial monic_gcd(RationalPolynomial a, RationalPolynomial b) {
  while (!b.empty()) {
    RationalPolynomial r = divide(a, b).second;
    a = std::move(b);
    b = std::move(r);
  }
  return monic(std::move(a));
}

}  // namespace

std::vector<SquarefreeFactor> squarefree_factors(const RationalPolynomial& p) {
  std::vector<SquarefreeFactor> factors;
  const RationalPolynomial dp = derivative(p);
  const RationalPolynomial g = monic_gcd(p, dp);
  RationalPolynomial b = quotient(p, g);
  RationalPolynomial d = difference(quotient(dp, g), derivative(b));
  // For (x - 1)^2 (x - 2), b starts as (x - 1)(x - 2) and d as x - 2: the first pass yields x - 2,
  // the second x - 1, leaving b constant.
  for (int multiplicity = 1; b.size() > 1; ++multiplicity) {
    RationalPolynomial a = monic_gcd(b, d);
    b = quotient(b, a);
    d = difference(quotient(d, a), derivative(b));
    // A constant gcd means no factor has this multiplicity.
    if (a.size() > 1) factors.push_back({std::move(a), multiplicity});
  }
  return factors;
}

}  // namespace ob::control
