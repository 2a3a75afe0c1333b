#pragma once
// Exact polynomials with rational coefficients (FLINT's fmpq_poly), for the numerics that decide
// a sign or show a value at a root or a point exactly where doubles would guess. FLINT's
// factorisation and Arb's evaluation take it as it is.

#include <cstdint>

#include "numerics/arb_handles.h"
#include "numerics/point_value.h"
#include "numerics/squarefree_factors.h"
#include "runtime/value.h"

namespace ob::control {

// A polynomial with rational coefficients on FLINT's fmpq_poly.
class ExactPolynomial {
 public:
  ExactPolynomial() = default;
  explicit ExactPolynomial(const RationalPolynomial& coefficients);

  fmpq_poly_struct* get() { return p_.get(); }
  const fmpq_poly_struct* get() const { return p_.get(); }
  long degree() const { return fmpq_poly_degree(p_.get()); }
  bool is_zero() const { return fmpq_poly_is_zero(p_.get()) != 0; }
  RationalPolynomial coefficients() const;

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
// q without the roots it shares with p (q with simple roots keeps the others, each once).
ExactPolynomial without_roots_of(const ExactPolynomial& q, const ExactPolynomial& p);
// p(s) exactly (a real point is one with im = 0).
ExactComplex value_at(const ExactPolynomial& p, const ExactComplex& s);
// How many bits the largest numerator of p's coefficients, over their common denominator, has:
// with the degree, the size a root-separation bound grows with.
long coefficient_bits(const ExactPolynomial& p);

// The complex products of evaluating p on a ball (its coefficients rounded to balls, then
// Horner's products), the unit the certified work is priced in.
std::uint64_t evaluation_products(const ExactPolynomial& p);

}  // namespace ob::control
