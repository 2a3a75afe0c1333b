#pragma once
// Exact polynomials with rational coefficients (FLINT's fmpq_poly) and the balls (Arb) that
// enclose their values and their simple real roots, for the numerics that decide a sign or
// show a value at a root exactly where doubles would guess. Only the numerics layer's sources
// include this header: the layer links the libraries privately.

#include <arb_poly.h>

#include <cstdint>

#include "numerics/arb_handles.h"
#include "numerics/certified_roots.h"
#include "numerics/squarefree_factors.h"
#include "runtime/error.h"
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
rt::Rational value_at(const ExactPolynomial& p, const rt::Rational& x);
// How many bits the largest numerator of p's coefficients, over their common denominator, has:
// with the degree, the size a root-separation bound grows with.
long coefficient_bits(const ExactPolynomial& p);

// The complex products of evaluating p on a ball (its coefficients rounded to balls, then
// Horner's products), the unit the certified work is priced in.
std::uint64_t evaluation_products(const ExactPolynomial& p);

// A real root of a polynomial with simple roots, certified_roots' centre and radius taken as
// a ball and tightened on demand by steps of the interval Newton method, each at twice the
// precision of the last (so the enclosure's width roughly squares at each step). Its work is
// certified work (numerics/certified_work.h): each evaluation and each step is charged to the
// work meter before it runs, and a refused charge is the result.
class RealRootBall {
 public:
  RealRootBall(const ExactPolynomial& q, const CertifiedRoot& root);

  const Arb& ball() const { return x_; }
  long precision() const { return precision_; }
  // a and b on the ball at its precision.
  struct Values {
    Arb a, b;
  };
  rt::Result<Values> values_of(const ExactPolynomial& a, const ExactPolynomial& b) const;
  // One Newton step at twice the precision; false when q' is not bounded away from zero on
  // the ball (another root within the certified radius, which certification rules out).
  rt::Result<bool> tighten();

 private:
  const ExactPolynomial& q_;
  ExactPolynomial dq_;
  Arb x_;
  long precision_;
};

// A precision past which the balls of a and b at a root of q, tightened to it, must exclude zero
// wherever a and b do not vanish there. For F = q a b of degree n with coefficients of B bits,
// the roots of F lie apart by at least 2^-(n (B + 2 log2 n)) or so (Mahler's bound), and a
// value a(x) != 0 is the leading coefficient times at most n such distances; the precision
// allows 2 n^2 (B + 2 n) bits, beyond either with room.
long deciding_precision(const ExactPolynomial& q, const ExactPolynomial& a, const ExactPolynomial& b);

}  // namespace ob::control
