#pragma once
// A certified real root of an exact polynomial as an Arb ball, tightened on demand, for the
// breakaway gains and the peaks that show a value at the root. Only the numerics layer's sources
// include this header: the layer links the libraries privately.

#include "numerics/arb_handles.h"
#include "numerics/certified_roots.h"
#include "numerics/exact_polynomial.h"
#include "runtime/error.h"

namespace ob::control {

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

}  // namespace ob::control
