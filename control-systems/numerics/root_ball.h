#pragma once
// A simple root of an exact polynomial as a complex ball, tightened on demand, for the values the
// searches show at a root: the crossings' frequencies, the breakaway gains, the peaks and the
// angles of departure and arrival. One interval Newton step serves real and complex roots: a real
// root's ball has the imaginary part exactly 0, which Arb's complex products and quotients of
// real values keep. Only the numerics layer's sources include this header: the layer links the
// libraries privately.

#include "numerics/arb_handles.h"
#include "numerics/certified_roots.h"
#include "numerics/exact_polynomial.h"
#include "runtime/error.h"

namespace ob::control {

// A root of q (simple roots) from its certified box (a real one's real part alone), tightened by
// steps of the interval Newton method, each at twice the precision of the last (so the
// enclosure's width roughly squares at each step). Its work is certified work
// (numerics/certified_work.h): each evaluation and each step is charged to the work meter before
// it runs, and a refused charge is the result.
class RootBall {
 public:
  RootBall(const ExactPolynomial& q, const CertifiedRoot& root);

  const Acb& ball() const { return x_; }
  // The real part of the ball (the whole root where it is real).
  Arb real_part() const;
  long precision() const { return precision_; }
  // p on the ball at its precision.
  rt::Result<Acb> value_of(const ExactPolynomial& p) const;
  // Whether the root, a real one, is a root of p too: p and q share a root in the ball, counted
  // exactly. Where a value at the root is exactly a rational of p's making, no ball shows it.
  rt::Result<bool> is_root_of(const ExactPolynomial& p) const;
  // One step: every root in the ball lies in m - q(m) / q'(ball) too, so the ball becomes the
  // intersection, part by part, at twice the precision. False when q' is not bounded away from
  // zero on the ball (another root within it, which certification rules out) or the parts do not
  // meet.
  rt::Result<bool> tighten();
  // Steps until the precision reaches `bits`; false where a step fails, as for tighten().
  rt::Result<bool> tighten_to(long bits);

 private:
  const ExactPolynomial& q_;
  ExactPolynomial dq_;
  Acb x_;
  long precision_;
};

}  // namespace ob::control
