#pragma once
// Exact polynomials with rational coefficients (FLINT's fmpq_poly), for the numerics that decide
// a sign or show a value at a root or a point exactly where doubles would guess. FLINT's
// factorisation and Arb's evaluation take it as it is.

#include <cstdint>
#include <initializer_list>
#include <span>

#include "numerics/arb_handles.h"
#include "numerics/point_value.h"
#include "runtime/value.h"

namespace ob::control {

// A polynomial with rational coefficients on FLINT's fmpq_poly.
class ExactPolynomial {
 public:
  ExactPolynomial() = default;
  // The coefficients by ascending power: {c0, c1, c2} is c0 + c1 s + c2 s^2, each in its lowest
  // terms (as GMP's arithmetic leaves them).
  ExactPolynomial(std::initializer_list<rt::Rational> ascending);
  explicit ExactPolynomial(std::span<const rt::Rational> ascending);
  // An integer polynomial as it is.
  explicit ExactPolynomial(const fmpz_poly_struct* integer);

  fmpq_poly_struct* get() { return p_.get(); }
  const fmpq_poly_struct* get() const { return p_.get(); }
  long degree() const { return fmpq_poly_degree(p_.get()); }
  bool is_zero() const { return fmpq_poly_is_zero(p_.get()) != 0; }
  // The coefficient of s^k (0 past the degree), and setting it.
  rt::Rational coefficient(long k) const;
  void set_coefficient(long k, const rt::Rational& c);
  // The multiplicity of the root 0: the lowest power with a nonzero coefficient (0 for the zero
  // polynomial).
  long zero_roots() const;

 private:
  FmpqPoly p_;
};

ExactPolynomial operator*(const ExactPolynomial& a, const ExactPolynomial& b);
ExactPolynomial operator+(const ExactPolynomial& a, const ExactPolynomial& b);
ExactPolynomial operator-(const ExactPolynomial& a, const ExactPolynomial& b);
ExactPolynomial derivative(const ExactPolynomial& p);
// The monic greatest common divisor (0 when both are 0).
ExactPolynomial common_divisor(const ExactPolynomial& a, const ExactPolynomial& b);
// a / b where b divides a.
ExactPolynomial exact_quotient(const ExactPolynomial& a, const ExactPolynomial& b);
// q without the roots it shares with p, whatever their multiplicities in either; q's other roots
// keep theirs.
ExactPolynomial without_roots_of(const ExactPolynomial& q, const ExactPolynomial& p);
// p / s^k, its roots at 0 set aside, for k = p.zero_roots().
ExactPolynomial without_zero_roots(const ExactPolynomial& p);
// p(s) exactly (a real point is one with im = 0).
ExactComplex value_at(const ExactPolynomial& p, const ExactComplex& s);
// How many bits the largest numerator of p's coefficients, over their common denominator, has:
// with the degree, the size a root-separation bound grows with.
long coefficient_bits(const ExactPolynomial& p);

// The complex products of evaluating p on a ball (its coefficients rounded to balls, then
// Horner's products), the unit the certified work is priced in.
std::uint64_t evaluation_products(const ExactPolynomial& p);

}  // namespace ob::control
