#pragma once
// The Riccati map of a single-input system around a symmetric centre P, on Arb's balls. With K
// the gain of P, Acl = A - B K, s = R + B^T P B and X symmetric, these are identities:
//   continuous: F(P + X) = F(P) + Acl^T X + X Acl - (X B)(X B)^T / R,
//   discrete:   F(P + X) = F(P) + Acl^T X Acl - X - (Acl^T X B)(Acl^T X B)^T / (s + B^T X B),
// so on the m = n (n + 1) / 2 entries x of X on and above the diagonal F(P + X) = f + J x - q(X),
// with f the residual at P, J the closed loop's Lyapunov (Stein) operator and q a remainder of
// second order. The gains at P + X are read exactly through a few linear functionals of x:
//   continuous: K(P + X) = K + B^T X / R,
//   discrete:   K(P + X) = K + (Acl^T X B)^T / (s + B^T X B),
//               the update gain (P + X) B / (s + B^T X B) = U + (X B - U B^T X B) / (s + B^T X B),
// U = P B / s. Reading K through Acl^T X B rather than through X keeps the cancellation that makes
// the gain of a nearly uncontrollable pair far better determined than P: there the error of P
// lies along a direction that B^T (and Acl^T) barely read.

#include <cstddef>
#include <optional>

#include "matrix/riccati/ball_products.h"
#include "matrix/riccati/operands.h"

namespace ob::control {

// A, B (a column), Q and R as exact balls.
struct RiccatiBalls {
  ArbMatrix A, B, Q;
  Arb R;
  RiccatiForm form;
  slong n;
};
RiccatiBalls riccati_balls(const RiccatiOperands& o, RiccatiForm form);

// The entries of a symmetric n x n matrix on and above the diagonal, row by row, as a column, and
// back.
slong symmetric_count(slong n);
ArbMatrix symmetric_entries(const ArbMatrix& X);
ArbMatrix symmetric_matrix(const ArbMatrix& x, slong n);

// The largest |midpoint| of X's entries (NaN for a NaN), with no exponent range of its own: the
// size the doubling and Newton's steps compare their steps with. P's entries lie anywhere in the
// operands' span, and a double of them overflows or underflows at its ends.
Arf largest_midpoint(const ArbMatrix& X);

// The gains of a symmetric P (balls): the divisor R, or s = R + B^T P B; P B; K as a column; and
// the update gain P B / s (K in the continuous form). Formed from P's entries as they are, so an
// entry that the operands and P's exact zeros make 0 is an exact 0.
struct SolutionGains {
  Arb divisor;
  ArbMatrix PB, K, update;
};
SolutionGains solution_gains(const RiccatiBalls& o, const ArbMatrix& P, slong prec);

// F(P) on the symmetric entries, for every P in the symmetric ball matrix.
ArbMatrix riccati_residual(const RiccatiBalls& o, const ArbMatrix& P, slong prec);

// The map at a centre P (exact midpoints, symmetric).
struct Linearisation {
  ArbMatrix P;
  Arb divisor;         // R, or s = R + B^T P B
  ArbMatrix K;         // the gain of P, as a column
  ArbMatrix update;    // P B / s (the discrete form's update gain), or K
  ArbMatrix Acl;       // A - B K
  ArbMatrix residual;  // F(P) on the symmetric entries, m x 1
  ArbMatrix J;         // m x m
};
Linearisation linearise(const RiccatiBalls& o, const ArbMatrix& P, slong prec);

// q(X) on the symmetric entries for every X in the symmetric ball matrix; nothing when the
// discrete divisor s + B^T X B is not proven positive.
std::optional<ArbMatrix> quadratic_remainder(const RiccatiBalls& o, const Linearisation& at,
                                             const ArbMatrix& X, slong prec);

// The functionals as rows on x: X B (continuous); Acl^T X B, X B and B^T X B (discrete).
ArbMatrix gain_functionals(const RiccatiBalls& o, const Linearisation& at, slong prec);

// K and the update gain at P + X from the functionals' values; nothing when the discrete divisor
// is not proven positive.
struct Gains {
  ArbMatrix K, update;
};
std::optional<Gains> gains_at(const RiccatiBalls& o, const Linearisation& at, const ArbMatrix& values,
                              slong prec);

}  // namespace ob::control
