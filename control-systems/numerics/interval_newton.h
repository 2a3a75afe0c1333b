#pragma once
// One step of the interval Newton method on a complex box. Every root z of q in the box x has
// 0 = q(m) + c (z - m) for the box's midpoint m and some c in the convex hull of q' over x, which
// the box q'(x) holds; so z lies in m - q(m) / q'(x) too, and x may become the intersection, part
// by part, keeping every root it held and nothing new. A real root's box, its imaginary part
// exactly 0, stays real: Arb's complex products and quotients of real values keep it so. The one
// step of the certified clusters and of a root's ball.

#include <acb_poly.h>

#include "numerics/arb_handles.h"

namespace ob::control {

// x cut down by one step of q, whose derivative is dq, at `precision`. False, and x unchanged,
// where q'(x) holds 0 (another root may be near) or the parts do not meet (no root in x). The
// caller charges the two evaluations to the work meter.
bool interval_newton_step(const acb_poly_struct* q, const acb_poly_struct* dq, Acb& x, long precision);

}  // namespace ob::control
