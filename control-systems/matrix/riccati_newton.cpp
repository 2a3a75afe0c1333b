/*
 * Repeats Newton corrections on ball midpoints and returns the last linearisation with its
 * approximate inverse, from which prove_stabilising_solution builds the enclosure; nothing is
 * proven here.
 */
#include "matrix/riccati_newton.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "matrix/riccati_work.h"

namespace ob::control {
namespace {

constexpr int kSteps = 60;

}  // namespace

rt::Result<std::optional<NewtonPoint>> newton_point(const RiccatiBalls& o, ArbMatrix P, slong prec) {
  const slong m = symmetric_count(o.n);
  double last_size = HUGE_VAL;
  for (int step = 0;; ++step) {
    OB_CHECK(charge_riccati_step(RiccatiStep::Newton, o.n, prec));
    Linearisation at = linearise(o, P, prec);
    ArbMatrix J(m, m), C(m, m), f(m, 1), x(m, 1);
    arb_mat_get_mid(J.get(), at.J.get());
    if (!arb_mat_approx_inv(C.get(), J.get(), prec)) return std::optional<NewtonPoint>();
    arb_mat_get_mid(f.get(), at.residual.get());
    arb_mat_approx_mul(x.get(), C.get(), f.get(), prec);
    const double size = largest_midpoint(x) / largest_midpoint(P);
    if (!std::isfinite(size)) return std::optional<NewtonPoint>();
    // At prec 128 a relative correction of at most 2^-64 ends the loop. The step cap or a
    // correction that stops shrinking does too, so returning does not imply convergence. The last
    // x stays unapplied, since at and C belong to the current P.
    if (!(size > std::ldexp(1.0, -static_cast<int>(prec / 2))) || step == kSteps || !(size < last_size))
      return std::optional(NewtonPoint{std::move(at), std::move(C)});
    last_size = size;
    arb_mat_sub(P.get(), P.get(), symmetric_matrix(x, o.n).get(), prec);
    // Dropping the radii keeps them from growing from step to step.
    arb_mat_get_mid(P.get(), P.get());
  }
}

}  // namespace ob::control
