#pragma once
// Newton's iteration (Kleinman's for the continuous equation, Hewer's for the discrete one) for
// the stabilising solution of a Riccati equation, in quadruple precision from an approximate
// stabilising solution. Each step is written on the residual: with K the gain of P,
// Acl = A - B K and E = Acl^T P + P Acl + Q + R K K^T (or Acl^T P Acl - P + Q + R K K^T), the
// next P is P + X with Acl^T X + X Acl + E = 0 (or Acl^T X Acl - X + E = 0). Solving for the small
// correction rather than the whole of P keeps the rounding of the Lyapunov solve in the
// correction's digits, and X is to first order the distance of P from the solution: the
// iteration's own error bound. In doubles an ill-conditioned equation (a nearly uncontrollable
// pair, a P of 1e20, modes a million times slower than the rest) leaves a correction no correct
// digit; quadruple precision carries 34 digits through it. Every step is the system's own
// arithmetic (the one Kronecker writer and the one elimination on quadruple numbers), so the
// answer and its bound are the same on every machine. The start is the doubling's solution
// (riccati_doubling.h), which the steps confirm or correct.

#include "matrix/quad_numbers.h"
#include "matrix/riccati_doubles.h"

namespace ob::control {

struct NewtonSolution {
  Matrix P;  // the iterate of the smallest correction, rounded once from quadruple precision
  Vector K;  // its gain, formed in quadruple precision and rounded once
  // max |X| / max |P| of that iterate's correction: the relative error of P to first order;
  // infinite (with P the start) when no iterate had a finite correction. Once the corrections
  // stop shrinking they are rounding noise, and this is at least the largest of them from there.
  double error;
  // max |K(P + X) - K(P)| / max |K| with the rounding of K's evaluation: the relative error of
  // K when P + X is the solution; infinite with `error`, and held to the noise as `error` is.
  double gain_error;
  // P B / (R + B^T P B) in the discrete form (B^T P / R in the continuous one), formed and rounded
  // as K is: the measurement-update gain of the dual filter. Its error bound is formed as K's.
  Vector update_gain;
  double update_gain_error;
};

// From `start`; o.P is not read. The iteration stops when the correction reaches the rounding level of
// quadruple precision, when rounding noise outweighs it (it no longer decreases P), or after 200
// steps.
NewtonSolution newton_riccati_solution(const RiccatiOperands& o, QuadMatrix start, RiccatiForm form);

}  // namespace ob::control
