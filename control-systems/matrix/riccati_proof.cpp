#include "matrix/riccati_proof.h"

#include <utility>
#include <vector>

#include "matrix/riccati_stable_gain.h"
#include "matrix/riccati_work.h"

namespace ob::control {
namespace {

// Each inflation widens the box to twice what T gave, plus a margin at the working precision's
// rounding of P; T shrinks a box around its fixed point by a factor of about |I - C J| each time,
// so a few suffice where the test can pass at all.
constexpr int kInflations = 8;

// The box: each entry of x in [-r, r].
ArbMatrix box_of(const std::vector<Arb>& radii) {
  ArbMatrix box(static_cast<slong>(radii.size()), 1);
  for (std::size_t i = 0; i < radii.size(); ++i)
    arb_add_error(box.at(static_cast<slong>(i), 0), radii[i].get());
  return box;
}

// The smallest radius each entry's box starts from: the working precision's rounding of P's
// entry, or of P's largest entry far below it where that entry is 0.
std::vector<Arb> rounding_margins(const ArbMatrix& P, slong prec) {
  const ArbMatrix p = symmetric_entries(P);
  Arb largest, t;
  for (slong i = 0; i < p.rows(); ++i) {
    arb_abs(t.get(), p.at(i, 0));
    arb_max(largest.get(), largest.get(), t.get(), prec);
  }
  arb_mul_2exp_si(largest.get(), largest.get(), -2 * prec);
  std::vector<Arb> margins(static_cast<std::size_t>(p.rows()));
  for (slong i = 0; i < p.rows(); ++i) {
    arb_ptr r = margins[static_cast<std::size_t>(i)].get();
    arb_abs(r, p.at(i, 0));
    arb_mul_2exp_si(r, r, -prec);
    arb_add(r, r, largest.get(), prec);
  }
  return margins;
}

// -(S C) f + (S - (S C) J) box + (S C) q, S C given.
ArbMatrix functional_values(const ArbMatrix& S, const ArbMatrix& SC, const Linearisation& at,
                            const ArbMatrix& box, const ArbMatrix& q, slong prec) {
  ArbMatrix linear = S;
  arb_mat_sub(linear.get(), linear.get(), ball_product(SC, at.J, prec).get(), prec);
  ArbMatrix v = ball_product(linear, box, prec);
  arb_mat_add(v.get(), v.get(), ball_product(SC, q, prec).get(), prec);
  arb_mat_sub(v.get(), v.get(), ball_product(SC, at.residual, prec).get(), prec);
  return v;
}

struct Box {
  ArbMatrix x;  // the box
  ArbMatrix q;  // q over it
  ArbMatrix y;  // T(box), inside it
};

// A box that T takes into its interior, by inflation from T's centre step.
rt::Result<std::optional<Box>> contracting_box(const RiccatiBalls& o, const NewtonPoint& point, slong prec) {
  const Linearisation& at = point.at;
  const slong m = at.J.rows();
  ArbMatrix N(m, m);
  arb_mat_one(N.get());
  arb_mat_sub(N.get(), N.get(), ball_product(point.C, at.J, prec).get(), prec);
  ArbMatrix centre = ball_product(point.C, at.residual, prec);
  arb_mat_neg(centre.get(), centre.get());
  const std::vector<Arb> margins = rounding_margins(at.P, prec);
  std::vector<Arb> radii = margins;
  ArbMatrix y = centre;
  for (int inflation = 0; inflation < kInflations; ++inflation) {
    OB_CHECK(charge_riccati_step(RiccatiStep::Inflation, o.n, prec));
    for (std::size_t i = 0; i < radii.size(); ++i) {
      arb_ptr r = radii[i].get();
      arb_abs(r, y.at(static_cast<slong>(i), 0));
      arb_mul_2exp_si(r, r, 1);
      arb_add(r, r, margins[i].get(), prec);
    }
    ArbMatrix box = box_of(radii);
    std::optional<ArbMatrix> q = quadratic_remainder(o, at, symmetric_matrix(box, o.n), prec);
    if (!q) return std::optional<Box>();
    y = centre;
    arb_mat_add(y.get(), y.get(), ball_product(N, box, prec).get(), prec);
    arb_mat_add(y.get(), y.get(), ball_product(point.C, *q, prec).get(), prec);
    bool inside = true;
    for (slong i = 0; i < m && inside; ++i) inside = arb_contains_interior(box.at(i, 0), y.at(i, 0));
    if (inside) return std::optional(Box{std::move(box), std::move(*q), std::move(y)});
  }
  return std::optional<Box>();
}

}  // namespace

rt::Result<std::optional<RiccatiEnclosure>> prove_stabilising_solution(const RiccatiBalls& o,
                                                                       const NewtonPoint& point, slong prec) {
  const Linearisation& at = point.at;
  OB_CHECK(charge_riccati_step(RiccatiStep::ProofStart, o.n, prec));
  OB_TRY(std::optional<Box> box, contracting_box(o, point, prec));
  if (!box) return std::optional<RiccatiEnclosure>();
  ArbMatrix P = at.P;
  arb_mat_add(P.get(), P.get(), symmetric_matrix(box->y, o.n).get(), prec);
  const ArbMatrix S = gain_functionals(o, at, prec);
  const ArbMatrix values = functional_values(S, ball_product(S, point.C, prec), at, box->x, box->q, prec);
  std::optional<Gains> gains = gains_at(o, at, values, prec);
  if (!gains || !gains_stabilise(o, gains->K, prec)) return std::optional<RiccatiEnclosure>();
  return std::optional(RiccatiEnclosure{std::move(P), std::move(gains->K), std::move(gains->update)});
}

}  // namespace ob::control
