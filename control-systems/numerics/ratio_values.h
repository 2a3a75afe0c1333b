#pragma once
// The values of a ratio f / g of exact polynomials at u = 0 and at real roots of a polynomial q,
// ordered exactly: the peak searches keep the largest, and of equal values the first, so a value
// a hair above another (a peak of 1 + 5.6e-18 beside |G(0)| = 1) is never lost to the rounding
// both share, and two equal values are found equal however many digits they share. Their balls
// decide where they part; where they meet, the values are compared as roots of the one
// polynomial that has them all: V(r) = (g(0) r - f(0)) Res_u(q(u), f(u) - r g(u)), whose roots
// are f/g at 0 and at every root of q. Two values whose balls hold a single root of V between
// them are that root, and equal. Only the numerics layer's sources include this header.

#include <optional>

#include "numerics/certified_roots.h"
#include "numerics/exact_polynomial.h"
#include "numerics/sturm_sequence.h"
#include "runtime/error.h"

namespace ob::control {

// Where the ratio is taken: u = 0, or a real root of one of q's square-free factors (its
// certified box).
struct RatioPoint {
  const ExactPolynomial* factor = nullptr;  // none: u = 0
  const CertifiedRoot* root = nullptr;
};

class RatioOrder {
 public:
  // f / g with g(0) != 0 and no root of q a root of g, so that every value is finite. The
  // polynomials are held by reference.
  RatioOrder(const ExactPolynomial& f, const ExactPolynomial& g, const ExactPolynomial& q);

  // The sign of f/g at a minus f/g at b. The balls are tightened until they part or hold one
  // root of V between them; each step is certified work (a refused charge is the result). A root
  // whose ball cannot be tightened, or a meeting still open past the precision that decides the
  // values' signs at q's roots and the separation of V's roots, is a Value error.
  rt::Result<int> compare(const RatioPoint& a, const RatioPoint& b);

 private:
  // Whether V has a single root in [lo, hi], ends of about `end_bits` bits.
  rt::Result<bool> one_value_between(const rt::Rational& lo, const rt::Rational& hi, long end_bits);

  const ExactPolynomial& f_;
  const ExactPolynomial& g_;
  const ExactPolynomial& q_;
  std::optional<SturmSequence> values_;  // V's square-free part, formed at the first meeting
  long values_degree_ = 0;
  long values_bits_ = 0;
  long most_bits_;
};

}  // namespace ob::control
