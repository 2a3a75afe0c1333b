#include "matrix/riccati/newton.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

#include "matrix/riccati/work.h"

namespace ob::control {
namespace {

// The size each entry of a step is measured against: its entry of P, at least the working
// precision's resolution of P's largest entry, the measure of the proof's own margins. Against
// the largest entry alone, a P whose entries span more orders than the precision has bits (the
// double integrator under Q = 1e100 I: 1e100 beside 1e50) would stop with its small entries
// unresolved, and no box around it contracts.
std::vector<double> entry_scales(const ArbMatrix& P, slong prec) {
  const ArbMatrix p = symmetric_entries(P);
  const double floor = std::ldexp(largest_midpoint(P), -static_cast<int>(prec));
  std::vector<double> scales;
  for (slong i = 0; i < p.rows(); ++i)
    scales.push_back(std::fabs(arf_get_d(arb_midref(p.at(i, 0)), ARF_RND_DOWN)) + floor);
  return scales;
}

// The largest entry of x against its scale.
double relative_step(const ArbMatrix& x, const std::vector<double>& scales) {
  double size = 0.0;
  for (slong i = 0; i < x.rows(); ++i)
    size = std::max(
        size, std::fabs(arf_get_d(arb_midref(x.at(i, 0)), ARF_RND_UP)) / scales[static_cast<std::size_t>(i)]);
  return size;
}

}  // namespace

rt::Result<std::optional<NewtonPoint>> newton_point(const RiccatiBalls& o, ArbMatrix P, slong prec) {
  const slong m = symmetric_count(o.n);
  // Progress is measured against the start's scales: far from the solution Kleinman's steps halve
  // an entry's error each time, a step that is a constant share of the entry it moves. Halving
  // gains a bit a step, and the working precision resolves no entry more than its bits below the
  // largest: so many steps at most.
  const std::vector<double> start_scales = entry_scales(P, prec);
  double last_progress = HUGE_VAL;
  for (slong step = 0;; ++step) {
    OB_CHECK(charge_riccati_step(RiccatiStep::Newton, o.n, prec));
    Linearisation at = linearise(o, P, prec);
    ArbMatrix J(m, m), C(m, m), f(m, 1), x(m, 1);
    arb_mat_get_mid(J.get(), at.J.get());
    if (!arb_mat_approx_inv(C.get(), J.get(), prec)) return std::optional<NewtonPoint>();
    arb_mat_get_mid(f.get(), at.residual.get());
    arb_mat_approx_mul(x.get(), C.get(), f.get(), prec);
    const double size = relative_step(x, entry_scales(P, prec));
    const double progress = relative_step(x, start_scales);
    if (!std::isfinite(size) || !std::isfinite(progress)) return std::optional<NewtonPoint>();
    if (!(size > std::ldexp(1.0, -static_cast<int>(prec / 2))) || step == prec || !(progress < last_progress))
      return std::optional(NewtonPoint{std::move(at), std::move(C)});
    last_progress = progress;
    arb_mat_sub(P.get(), P.get(), symmetric_matrix(x, o.n).get(), prec);
    arb_mat_get_mid(P.get(), P.get());
  }
}

}  // namespace ob::control
