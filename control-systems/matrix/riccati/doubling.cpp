#include "matrix/riccati/doubling.h"

#include <algorithm>
#include <utility>

#include "matrix/riccati/work.h"

namespace ob::control {
namespace {

// A closed-loop pole s maps to rho = (s + g) / (s - g): a pole 2^-k of g, or 2^k of it, leaves
// rho within about 2^-k of 1, which 2^k doublings take to their limit. Past the working bits no
// pole is told from the unit circle, so that many doublings, and a few more, reach every pole the
// precision resolves.
slong doublings_at(slong prec) {
  return prec + 16;
}

ArbMatrix product(const ArbMatrix& X, const ArbMatrix& Y, slong prec) {
  ArbMatrix Z(X.rows(), Y.cols());
  arb_mat_approx_mul(Z.get(), X.get(), Y.get(), prec);
  return Z;
}

// Y + X, or Y - X, on midpoints.
ArbMatrix added(const ArbMatrix& X, int sign, const ArbMatrix& Y, slong prec) {
  ArbMatrix Z(X.rows(), X.cols());
  for (slong i = 0; i < X.rows(); ++i)
    for (slong j = 0; j < X.cols(); ++j) {
      arf_srcptr x = arb_midref(X.at(i, j));
      arf_srcptr y = arb_midref(Y.at(i, j));
      if (sign > 0) {
        arf_add(arb_midref(Z.at(i, j)), y, x, prec, ARF_RND_NEAR);
      } else {
        arf_sub(arb_midref(Z.at(i, j)), y, x, prec, ARF_RND_NEAR);
      }
    }
  return Z;
}

ArbMatrix scaled(const ArbMatrix& X, const Arf& c, slong prec) {
  ArbMatrix Z(X.rows(), X.cols());
  for (slong i = 0; i < X.rows(); ++i)
    for (slong j = 0; j < X.cols(); ++j)
      arf_mul(arb_midref(Z.at(i, j)), arb_midref(X.at(i, j)), c.get(), prec, ARF_RND_NEAR);
  return Z;
}

ArbMatrix identity(slong n) {
  ArbMatrix I(n, n);
  arb_mat_one(I.get());
  return I;
}

// M^-1 Y on midpoints; nothing when M is singular to working precision.
std::optional<ArbMatrix> solved(const ArbMatrix& M, const ArbMatrix& Y, slong prec) {
  ArbMatrix X(Y.rows(), Y.cols());
  if (!arb_mat_approx_solve(X.get(), M.get(), Y.get(), prec)) return std::nullopt;
  return X;
}

ArbMatrix symmetrised(const ArbMatrix& X, slong prec) {
  ArbMatrix S(X.rows(), X.cols());
  for (slong i = 0; i < X.rows(); ++i)
    for (slong j = i; j < X.cols(); ++j) {
      arf_ptr s = arb_midref(S.at(i, j));
      arf_add(s, arb_midref(X.at(i, j)), arb_midref(X.at(j, i)), prec, ARF_RND_NEAR);
      arf_mul_2exp_si(s, s, -1);
      arf_set(arb_midref(S.at(j, i)), s);
    }
  return S;
}

struct Doubling {
  ArbMatrix E, G, H;
};

// The discrete form as it stands: E = A, G = B B^T / R, H = Q.
Doubling discrete_start(const RiccatiBalls& o, slong prec) {
  ArbMatrix G = product(o.B, ball_transpose(o.B), prec);
  arb_mat_scalar_div_arb(G.get(), G.get(), o.R.get(), prec);
  arb_mat_get_mid(G.get(), G.get());
  return {o.A, std::move(G), o.Q};
}

// |X|_inf of X's midpoints, rounded up.
Arf row_norm(const ArbMatrix& X, slong prec) {
  Arf norm, row, a;
  for (slong i = 0; i < X.rows(); ++i) {
    arf_zero(row.get());
    for (slong j = 0; j < X.cols(); ++j) {
      arf_abs(a.get(), arb_midref(X.at(i, j)));
      arf_add(row.get(), row.get(), a.get(), prec, ARF_RND_UP);
    }
    arf_max(norm.get(), norm.get(), row.get());
  }
  return norm;
}

// The continuous form taken to the discrete one by the Cayley transform with g = |A|_inf +
// sqrt(|G|_inf |Q|_inf), about the fastest closed-loop pole (|a| or sqrt(b^2 q / r) in one state):
// a shift of fixed size leaves every pole of a plant scaled by 1e-300 within 1e-300 of the unit
// circle. g exceeds every eigenvalue of A, so A - g I is invertible.
std::optional<Doubling> continuous_start(const RiccatiBalls& o, slong prec) {
  const slong n = o.n;
  const Doubling d = discrete_start(o, prec);
  Arf g = row_norm(o.A, prec);
  Arf weights = row_norm(d.G, prec), two_g;
  arf_mul(weights.get(), weights.get(), row_norm(d.H, prec).get(), prec, ARF_RND_UP);
  arf_sqrt(weights.get(), weights.get(), prec, ARF_RND_UP);
  arf_add(g.get(), g.get(), weights.get(), prec, ARF_RND_UP);
  arf_mul_2exp_si(two_g.get(), g.get(), 1);
  const ArbMatrix I = identity(n);
  ArbMatrix Ag = o.A;
  for (slong i = 0; i < n; ++i)
    arf_sub(arb_midref(Ag.at(i, i)), arb_midref(Ag.at(i, i)), g.get(), prec, ARF_RND_NEAR);
  std::optional<ArbMatrix> Ag_inverse = solved(Ag, I, prec);
  if (!Ag_inverse) return std::nullopt;
  const ArbMatrix W = added(product(d.H, product(*Ag_inverse, d.G, prec), prec), 1, ball_transpose(Ag), prec);
  const ArbMatrix V = added(product(d.G, product(ball_transpose(*Ag_inverse), d.H, prec), prec), 1, Ag, prec);
  std::optional<ArbMatrix> V_inverse = solved(V, I, prec);
  std::optional<ArbMatrix> W_inverse = solved(W, I, prec);
  std::optional<Doubling> out;
  if (V_inverse && W_inverse)
    out = Doubling{added(scaled(*V_inverse, two_g, prec), 1, I, prec),
                   scaled(product(*Ag_inverse, product(d.G, *W_inverse, prec), prec), two_g, prec),
                   scaled(product(*W_inverse, product(d.H, *Ag_inverse, prec), prec), two_g, prec)};
  return out;
}

}  // namespace

rt::Result<std::optional<ArbMatrix>> doubling_riccati_solution(const RiccatiBalls& o, slong prec) {
  std::optional<Doubling> d;
  if (o.form == RiccatiForm::Continuous) {
    OB_CHECK(charge_riccati_step(RiccatiStep::CayleyStart, o.n, prec));
    d = continuous_start(o, prec);
  } else {
    d = discrete_start(o, prec);
  }
  if (!d) return std::optional<ArbMatrix>();
  const ArbMatrix I = identity(o.n);
  std::optional<ArbMatrix> last;
  for (slong k = 0; k < doublings_at(prec); ++k) {
    OB_CHECK(charge_riccati_step(RiccatiStep::Doubling, o.n, prec));
    std::optional<ArbMatrix> W_inverse = solved(added(product(d->G, d->H, prec), 1, I, prec), I, prec);
    if (!W_inverse) return last;
    const ArbMatrix WE = product(*W_inverse, d->E, prec);
    const ArbMatrix ET = ball_transpose(d->E);
    ArbMatrix H = symmetrised(added(product(ET, product(d->H, WE, prec), prec), 1, d->H, prec), prec);
    const Arf change = largest_midpoint(added(d->H, -1, H, prec));
    Arf settled = largest_midpoint(H);
    if (!arf_is_finite(settled.get())) return last;
    last = H;
    arf_mul_2exp_si(settled.get(), settled.get(), 8 - prec);
    if (arf_cmp(change.get(), settled.get()) <= 0) return last;
    ArbMatrix E = product(d->E, WE, prec);
    ArbMatrix G = symmetrised(
        added(product(d->E, product(*W_inverse, product(d->G, ET, prec), prec), prec), 1, d->G, prec), prec);
    d = Doubling{std::move(E), std::move(G), std::move(H)};
  }
  return last;
}

}  // namespace ob::control
