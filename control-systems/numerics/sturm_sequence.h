#pragma once
// Sturm's sequence of a polynomial with rational coefficients and simple roots: p, p', and each
// next the negated remainder of the two before it. Its sign changes at a point (zeros skipped)
// fall by one at each real root of p and nowhere else, so the changes at a and b count the roots
// in (a, b] exactly, in rational arithmetic.

#include <utility>
#include <vector>

#include "numerics/arb_handles.h"
#include "numerics/exact_polynomial.h"

namespace ob::control {

class SturmSequence {
 public:
  // p with simple roots, not 0.
  explicit SturmSequence(const ExactPolynomial& p);

  // The real roots of p in the closed interval [lo, hi] (lo <= hi).
  int roots_between(const rt::Rational& lo, const rt::Rational& hi) const;
  // The real roots of p below 0.
  int negative_roots() const;

 private:
  int changes_at(const rt::Rational& x) const;
  int changes_at_minus_infinity() const;

  std::vector<ExactPolynomial> sequence_;
};

// The real roots p and q share in [lo, hi] (lo <= hi): those of their greatest common divisor,
// counted by its Sturm sequence; q with simple roots and not 0 (a p of 0 shares all of them).
int common_roots_between(const ExactPolynomial& p, const ExactPolynomial& q, const rt::Rational& lo,
                         const rt::Rational& hi);

// The ends of the ball x as the exact numbers they are, the interval such a count is made in.
std::pair<rt::Rational, rt::Rational> exact_ends(const arb_struct* x);

}  // namespace ob::control
