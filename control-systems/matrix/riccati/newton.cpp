#include "matrix/riccati/newton.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "matrix/riccati/work.h"

namespace ob::control {
namespace {

// The bits of a measure: it decides when to stop, not what is proven.
constexpr slong kMeasureBits = 32;

// The size each entry of a step is measured against: its entry of P, at least the working
// precision's resolution of P's largest entry, the measure of the proof's own margins. Against
// the largest entry alone, a P whose entries span more orders than the precision has bits (the
// double integrator under Q = 1e100 I: 1e100 beside 1e50) would stop with its small entries
// unresolved, and no box around it contracts. On Arb's floats: P's entries lie anywhere in the
// operands' span, past the doubles at its ends.
std::vector<Arf> entry_scales(const ArbMatrix& P, slong prec) {
  const ArbMatrix p = symmetric_entries(P);
  Arf floor = largest_midpoint(P);
  arf_mul_2exp_si(floor.get(), floor.get(), -prec);
  std::vector<Arf> scales(static_cast<std::size_t>(p.rows()));
  for (slong i = 0; i < p.rows(); ++i) {
    arf_ptr s = scales[static_cast<std::size_t>(i)].get();
    arf_abs(s, arb_midref(p.at(i, 0)));
    arf_add(s, s, floor.get(), kMeasureBits, ARF_RND_DOWN);
  }
  return scales;
}

// The largest entry of x against its scale; NaN or infinite where a scale is 0 or an entry is
// not finite.
Arf relative_step(const ArbMatrix& x, const std::vector<Arf>& scales) {
  Arf size, q;
  for (slong i = 0; i < x.rows(); ++i) {
    arf_abs(q.get(), arb_midref(x.at(i, 0)));
    arf_div(q.get(), q.get(), scales[static_cast<std::size_t>(i)].get(), kMeasureBits, ARF_RND_UP);
    if (!arf_is_finite(q.get())) return q;
    arf_max(size.get(), size.get(), q.get());
  }
  return size;
}

}  // namespace

rt::Result<std::optional<NewtonPoint>> newton_point(const RiccatiBalls& o, ArbMatrix P, slong prec) {
  const slong m = symmetric_count(o.n);
  // Progress is measured against the start's scales: far from the solution Kleinman's steps halve
  // an entry's error each time, a step that is a constant share of the entry it moves. Halving
  // gains a bit a step, and the working precision resolves no entry more than its bits below the
  // largest: so many steps at most.
  const std::vector<Arf> start_scales = entry_scales(P, prec);
  Arf last_progress;
  arf_pos_inf(last_progress.get());
  for (slong step = 0;; ++step) {
    OB_CHECK(charge_riccati_step(RiccatiStep::Newton, o.n, prec));
    Linearisation at = linearise(o, P, prec);
    ArbMatrix J(m, m), C(m, m), f(m, 1), x(m, 1);
    arb_mat_get_mid(J.get(), at.J.get());
    if (!arb_mat_approx_inv(C.get(), J.get(), prec)) return std::optional<NewtonPoint>();
    arb_mat_get_mid(f.get(), at.residual.get());
    arb_mat_approx_mul(x.get(), C.get(), f.get(), prec);
    const Arf size = relative_step(x, entry_scales(P, prec));
    Arf progress = relative_step(x, start_scales);
    if (!arf_is_finite(size.get()) || !arf_is_finite(progress.get())) return std::optional<NewtonPoint>();
    if (arf_cmp_2exp_si(size.get(), -(prec / 2)) <= 0 || step == prec ||
        arf_cmp(progress.get(), last_progress.get()) >= 0)
      return std::optional(NewtonPoint{std::move(at), std::move(C)});
    arf_swap(last_progress.get(), progress.get());
    arb_mat_sub(P.get(), P.get(), symmetric_matrix(x, o.n).get(), prec);
    arb_mat_get_mid(P.get(), P.get());
  }
}

}  // namespace ob::control
