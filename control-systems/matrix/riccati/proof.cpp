#include "matrix/riccati/proof.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "matrix/riccati/stable_gain.h"
#include "matrix/riccati/work.h"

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
// entry, or of P's largest entry far below it where that entry is 0; none for an entry fixed at 0.
std::vector<Arb> rounding_margins(const ArbMatrix& P, const std::vector<bool>& fixed, slong prec) {
  const ArbMatrix p = symmetric_entries(P);
  Arb largest, t;
  for (slong i = 0; i < p.rows(); ++i) {
    arb_abs(t.get(), p.at(i, 0));
    arb_max(largest.get(), largest.get(), t.get(), prec);
  }
  arb_mul_2exp_si(largest.get(), largest.get(), -2 * prec);
  std::vector<Arb> margins(static_cast<std::size_t>(p.rows()));
  for (slong i = 0; i < p.rows(); ++i) {
    if (fixed[static_cast<std::size_t>(i)]) continue;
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

// M with the rows and columns of the fixed entries 0: the operator of the equations and unknowns
// that are left.
ArbMatrix without_fixed(ArbMatrix M, const std::vector<bool>& fixed) {
  for (std::size_t i = 0; i < fixed.size(); ++i) {
    if (!fixed[i]) continue;
    const auto k = static_cast<slong>(i);
    for (slong j = 0; j < M.rows(); ++j) {
      arb_zero(M.at(k, j));
      arb_zero(M.at(j, k));
    }
  }
  return M;
}

struct Box {
  ArbMatrix x;  // the box
  ArbMatrix q;  // q over it
  ArbMatrix y;  // T(box), inside it
};

// A box that T takes into its interior, by inflation from T's centre step; the fixed entries of
// x are 0 throughout, and only the other equations' rows of T are asked of (on the fixed entries
// T is 0).
rt::Result<std::optional<Box>> contracting_box(const RiccatiBalls& o, const Linearisation& at,
                                               const ArbMatrix& C, const std::vector<bool>& fixed,
                                               slong prec) {
  const slong m = at.J.rows();
  const ArbMatrix Cr = without_fixed(C, fixed);
  ArbMatrix N(m, m);
  arb_mat_one(N.get());
  arb_mat_sub(N.get(), N.get(), ball_product(Cr, without_fixed(at.J, fixed), prec).get(), prec);
  ArbMatrix centre = ball_product(Cr, at.residual, prec);
  arb_mat_neg(centre.get(), centre.get());
  const std::vector<Arb> margins = rounding_margins(at.P, fixed, prec);
  std::vector<Arb> radii = margins;
  ArbMatrix y = centre;
  for (int inflation = 0; inflation < kInflations; ++inflation) {
    OB_CHECK(charge_riccati_step(RiccatiStep::Inflation, o.n, prec));
    for (std::size_t i = 0; i < radii.size(); ++i) {
      if (fixed[i]) continue;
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
    arb_mat_add(y.get(), y.get(), ball_product(Cr, *q, prec).get(), prec);
    bool inside = true;
    for (slong i = 0; i < m && inside; ++i)
      inside = fixed[static_cast<std::size_t>(i)] || arb_contains_interior(box.at(i, 0), y.at(i, 0));
    if (inside) return std::optional(Box{std::move(box), std::move(*q), std::move(y)});
  }
  return std::optional<Box>();
}

// The gains read through the functionals, each narrowed to its value formed from P's balls
// directly: both hold the gain, and the direct one is an exact 0 where P's exact zeros and the
// operands make it one. Nothing where the two miss each other (no gain lies in both) or a divisor
// is not proven positive.
std::optional<Gains> gains_in(const RiccatiBalls& o, const Linearisation& at, const ArbMatrix& C,
                              const Box& box, const ArbMatrix& P, slong prec) {
  const ArbMatrix S = gain_functionals(o, at, prec);
  const ArbMatrix values = functional_values(S, ball_product(S, C, prec), at, box.x, box.q, prec);
  std::optional<Gains> gains = gains_at(o, at, values, prec);
  if (!gains) return std::nullopt;
  const SolutionGains direct = solution_gains(o, P, prec);
  if (o.form == RiccatiForm::Discrete && !arb_is_positive(direct.divisor.get())) return std::nullopt;
  for (slong i = 0; i < o.n; ++i) {
    if (!arb_intersection(gains->K.at(i, 0), gains->K.at(i, 0), direct.K.at(i, 0), prec) ||
        !arb_intersection(gains->update.at(i, 0), gains->update.at(i, 0), direct.update.at(i, 0), prec))
      return std::nullopt;
  }
  return gains;
}

// The enclosure around the centre of `at` whose fixed entries are 0, when its box contracts; the
// gains' stability is not yet asked.
rt::Result<std::optional<RiccatiEnclosure>> enclosure_at(const RiccatiBalls& o, const Linearisation& at,
                                                         const ArbMatrix& C, const std::vector<bool>& fixed,
                                                         slong prec) {
  OB_TRY(std::optional<Box> box, contracting_box(o, at, C, fixed, prec));
  if (!box) return std::optional<RiccatiEnclosure>();
  ArbMatrix P = at.P;
  arb_mat_add(P.get(), P.get(), symmetric_matrix(box->y, o.n).get(), prec);
  std::optional<Gains> gains = gains_in(o, at, C, *box, P, prec);
  if (!gains) return std::optional<RiccatiEnclosure>();
  return std::optional(RiccatiEnclosure{std::move(P), std::move(gains->K), std::move(gains->update)});
}

// The symmetric entries whose balls hold 0.
std::vector<bool> entries_holding_zero(const ArbMatrix& P) {
  const ArbMatrix p = symmetric_entries(P);
  std::vector<bool> zero(static_cast<std::size_t>(p.rows()));
  for (slong i = 0; i < p.rows(); ++i) zero[static_cast<std::size_t>(i)] = arb_contains_zero(p.at(i, 0)) != 0;
  return zero;
}

// An entry whose ball holds 0 may be an exact 0 that no ball, however narrow, shows as one. The
// entries `fixed` are exactly 0 in the stabilising solution when the equation keeps them 0: the
// box around the centre with those entries 0 contracts in the other equations, and at every
// point of its image the fixed entries' equations are exactly 0 on balls (operands' and P's zeros
// meeting in every product), so its fixed point solves all of them. An entry whose equation is
// not exactly 0 there is let go, and the rest tried again. Nothing where no entry stays fixed or
// a box does not contract.
rt::Result<std::optional<RiccatiEnclosure>> enclosure_with_zeros(const RiccatiBalls& o,
                                                                 const NewtonPoint& point,
                                                                 std::vector<bool> fixed, slong prec) {
  while (std::ranges::find(fixed, true) != fixed.end()) {
    OB_CHECK(charge_riccati_step(RiccatiStep::Newton, o.n, prec));
    ArbMatrix centre = symmetric_entries(point.at.P);
    for (std::size_t i = 0; i < fixed.size(); ++i)
      if (fixed[i]) arb_zero(centre.at(static_cast<slong>(i), 0));
    const Linearisation at = linearise(o, symmetric_matrix(centre, o.n), prec);
    OB_TRY(std::optional<RiccatiEnclosure> enclosure, enclosure_at(o, at, point.C, fixed, prec));
    if (!enclosure) return std::optional<RiccatiEnclosure>();
    const ArbMatrix F = riccati_residual(o, enclosure->P, prec);
    bool kept = true;
    for (std::size_t i = 0; i < fixed.size(); ++i) {
      if (fixed[i] && !arb_is_zero(F.at(static_cast<slong>(i), 0))) {
        fixed[i] = false;
        kept = false;
      }
    }
    if (kept) return enclosure;
  }
  return std::optional<RiccatiEnclosure>();
}

}  // namespace

rt::Result<std::optional<RiccatiEnclosure>> prove_stabilising_solution(const RiccatiBalls& o,
                                                                       const NewtonPoint& point, slong prec) {
  OB_CHECK(charge_riccati_step(RiccatiStep::ProofStart, o.n, prec));
  const std::vector<bool> none(static_cast<std::size_t>(point.at.J.rows()), false);
  OB_TRY(std::optional<RiccatiEnclosure> enclosure, enclosure_at(o, point.at, point.C, none, prec));
  if (!enclosure) return std::optional<RiccatiEnclosure>();
  const std::vector<bool> zeros = entries_holding_zero(enclosure->P);
  if (std::ranges::find(zeros, true) != zeros.end()) {
    OB_TRY(std::optional<RiccatiEnclosure> with_zeros, enclosure_with_zeros(o, point, zeros, prec));
    if (with_zeros) enclosure = std::move(with_zeros);
  }
  if (!gains_stabilise(o, enclosure->K, prec)) return std::optional<RiccatiEnclosure>();
  return enclosure;
}

}  // namespace ob::control
