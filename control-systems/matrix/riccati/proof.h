#pragma once
// The proof that the stabilising solution of a Riccati equation lies in balls around a computed
// P, and balls of its gains. With F(P + X) = f + J x - q(X) (map.h) and C an approximate
// inverse of J, the map T(x) = x - C F(P + X) = -C f + (I - C J) x + C q(X) is evaluated on balls
// over a box of x centred at 0 (a Krawczyk test). When T takes the box into its interior, T has
// a fixed point there (Brouwer), and |I - C J| r < r for the box's radii r, so C is not singular
// and the fixed point is a symmetric solution of the equation; it lies in T(box), which gives P's
// balls. Every linear functional S of that solution is S T(x), enclosed as
// -(S C) f + (S - (S C) J) box + (S C) q(box): the gains' functionals formed this way keep their
// cancellation; each gain is then narrowed to its value formed from P's balls directly, which is
// an exact 0 where P's exact zeros and the operands make it one. An entry of P whose ball holds 0
// may be an exact 0 that no ball decides: the entries whose balls hold 0 are held at exactly 0 in
// the centre and the box, the other equations' rows tested as above, and where the held entries'
// equations are exactly 0 on balls over the image (operands' and P's zeros meeting in every
// product), the fixed point solves every equation with those entries 0; an entry whose equation is
// not exactly 0 there is let go and the rest tried again. Last, every gain in K's balls is shown
// to stabilise A - B K (Routh's test on the balls of its characteristic polynomial, after the map
// of the unit disc to the left half-plane in the discrete form). A stabilising solution is unique, so the
// balls hold the stabilising solution and its gains. The residual f is formed on exact inputs, the products
// and the radii are Arb's, so nothing in the bound is estimated.

#include <optional>

#include "matrix/riccati/ball_products.h"
#include "matrix/riccati/map.h"
#include "matrix/riccati/newton.h"
#include "runtime/error.h"

namespace ob::control {

struct RiccatiEnclosure {
  ArbMatrix P;       // n x n
  ArbMatrix K;       // n x 1
  ArbMatrix update;  // n x 1: the discrete form's update gain P B / (R + B^T P B), or K
};

// Nothing when the test fails: no box of at most a few inflations is taken into itself, a divisor
// is not proven positive, or a gain in the balls is not proven to stabilise the closed loop. The
// proof's work is charged to the work meter as it runs (work.h), and a refused charge is
// the result.
rt::Result<std::optional<RiccatiEnclosure>> prove_stabilising_solution(const RiccatiBalls& o,
                                                                       const NewtonPoint& point, slong prec);

}  // namespace ob::control
