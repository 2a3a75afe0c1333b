#include "numerics/squarefree_factors.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace ob::control {
namespace {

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

// Arithmetic modulo the prime 2^31 - 1, whose products fit 64 bits.
constexpr std::uint64_t kPrime = 2147483647;
using ResiduePolynomial = std::vector<std::uint64_t>;  // by ascending power, last entry not 0

std::uint64_t residue_power(std::uint64_t x, std::uint64_t e) {
  std::uint64_t result = 1;
  for (; e > 0; e >>= 1, x = x * x % kPrime)
    if (e & 1) result = result * x % kPrime;
  return result;
}

std::uint64_t residue_inverse(std::uint64_t x) {
  return residue_power(x, kPrime - 2);
}

void trim_residues(ResiduePolynomial& p) {
  while (!p.empty() && p.back() == 0) p.pop_back();
}

// a mod b (b not zero).
ResiduePolynomial residue_remainder(ResiduePolynomial a, const ResiduePolynomial& b) {
  const std::uint64_t lead_inverse = residue_inverse(b.back());
  while (a.size() >= b.size()) {
    const std::uint64_t factor = a.back() * lead_inverse % kPrime;
    const std::size_t shift = a.size() - b.size();
    for (std::size_t j = 0; j < b.size(); ++j)
      a[shift + j] = (a[shift + j] + kPrime - factor * b[j] % kPrime) % kPrime;
    trim_residues(a);
  }
  return a;
}

// Whether p is square-free for certain from its image modulo the prime: a repeated factor over
// the rationals stays a common factor of p and p' modulo every prime that divides no denominator
// and not the leading coefficient, so a greatest common divisor of degree 0 there proves p
// square-free (nearly every characteristic polynomial is). False decides nothing.
bool squarefree_modulo_prime(const RationalPolynomial& p) {
  ResiduePolynomial a;
  for (const rt::Rational& c : p) {
    const std::uint64_t denominator = mpz_fdiv_ui(c.get_den_mpz_t(), kPrime);
    if (denominator == 0) return false;
    a.push_back(mpz_fdiv_ui(c.get_num_mpz_t(), kPrime) * residue_inverse(denominator) % kPrime);
  }
  if (a.back() == 0) return false;
  ResiduePolynomial b;
  for (std::size_t k = 1; k < a.size(); ++k) b.push_back(a[k] * k % kPrime);
  trim_residues(b);
  while (!b.empty()) {
    ResiduePolynomial r = residue_remainder(a, b);
    a = std::move(b);
    b = std::move(r);
  }
  return a.size() == 1;
}

}  // namespace

std::vector<SquarefreeFactor> squarefree_factors(const RationalPolynomial& p) {
  if (squarefree_modulo_prime(p)) return {{monic(p), 1}};
  std::vector<SquarefreeFactor> factors;
  const RationalPolynomial dp = derivative(p);
  const RationalPolynomial g = monic_gcd(p, dp);
  RationalPolynomial b = quotient(p, g);
  RationalPolynomial d = difference(quotient(dp, g), derivative(b));
  for (int multiplicity = 1; b.size() > 1; ++multiplicity) {
    RationalPolynomial a = monic_gcd(b, d);
    b = quotient(b, a);
    d = difference(quotient(d, a), derivative(b));
    if (a.size() > 1) factors.push_back({std::move(a), multiplicity});
  }
  return factors;
}

}  // namespace ob::control
