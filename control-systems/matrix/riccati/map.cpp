/*
 * Evaluates the Riccati map F and its exact expansion about a symmetric P in ball arithmetic: F(P
 * + X) = F(P) + J x - q(X), where x holds the entries of X on and above the diagonal. The gains at
 * P come first, since the residual, the closed loop Acl and J are built from them. The remainder
 * and the gains at P + X then start from that linearisation, so they need the same operands and
 * form it was made with. Symmetric matrices are packed row by row through one index, which the
 * rows and columns of J share.
 */
#include "matrix/riccati/map.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace ob::control {
namespace {

ArbMatrix exact_matrix(const Matrix& M, slong n) {
  ArbMatrix out(n, n);
  for (slong i = 0; i < n; ++i)
    for (slong j = 0; j < n; ++j) arb_set_d(out.at(i, j), M[i][j]);
  return out;
}

// The index of entry (i, j), i <= j, among the symmetric entries.
slong symmetric_index(slong i, slong j, slong n) {
  // Row i starts after the n, n - 1, ... entries of the rows above it. For n = 3, (1, 2) gives 3 -
  // 0 + 1 = 4 and (2, 2) gives 6 - 1 + 0 = 5, the last of six. With i > j the index would name
  // another entry, so callers keep i <= j.
  return i * n - i * (i - 1) / 2 + (j - i);
}

// u^T v.
void dot(arb_t out, const ArbMatrix& u, const ArbMatrix& v, slong prec) {
  arb_zero(out);
  for (slong i = 0; i < u.rows(); ++i) arb_addmul(out, u.at(i, 0), v.at(i, 0), prec);
}

// The residual F(P), whole, from P's gains.
ArbMatrix residual_of(const RiccatiBalls& o, const ArbMatrix& P, const SolutionGains& g, slong prec) {
  const ArbMatrix At = ball_transpose(o.A);
  ArbMatrix F(o.n, o.n);
  // As P is symmetric, B^T P is the transpose of P B, so the quadratic term is u u^T over the
  // divisor and one vector is enough.
  ArbMatrix u = g.PB;  // P B, or A^T P B
  if (o.form == RiccatiForm::Continuous) {
    arb_mat_add(F.get(), ball_product(At, P, prec).get(), ball_product(P, o.A, prec).get(), prec);
  } else {
    arb_mat_sub(F.get(), ball_product(At, ball_product(P, o.A, prec), prec).get(), P.get(), prec);
    u = ball_product(At, g.PB, prec);
  }
  Arb t;
  for (slong i = 0; i < o.n; ++i)
    for (slong j = 0; j < o.n; ++j) {
      arb_mul(t.get(), u.at(i, 0), u.at(j, 0), prec);
      arb_div(t.get(), t.get(), g.divisor.get(), prec);
      arb_sub(F.at(i, j), F.at(i, j), t.get(), prec);
      arb_add(F.at(i, j), F.at(i, j), o.Q.at(i, j), prec);
    }
  return F;
}

// Column (k, l) of J: the operator at E = e_k e_l^T + e_l e_k^T (e_k e_k^T when k = l).
void operator_column(ArbMatrix& J, const RiccatiBalls& o, const ArbMatrix& Acl, slong k, slong l,
                     slong prec) {
  // The column is read off E's one or two nonzero entries instead of multiplying matrices. The
  // tests k != l keep a diagonal E = e_k e_k^T from being counted twice.
  const slong n = o.n;
  const slong column = symmetric_index(k, l, n);
  Arb t;
  for (slong i = 0; i < n; ++i)
    for (slong j = i; j < n; ++j) {
      arb_ptr out = J.at(symmetric_index(i, j, n), column);
      arb_zero(out);
      if (o.form == RiccatiForm::Continuous) {
        // (Acl^T E + E Acl)_ij
        if (j == l) arb_add(out, out, Acl.at(k, i), prec);
        if (j == k && k != l) arb_add(out, out, Acl.at(l, i), prec);
        if (i == k) arb_add(out, out, Acl.at(l, j), prec);
        if (i == l && k != l) arb_add(out, out, Acl.at(k, j), prec);
      } else {
        // (Acl^T E Acl - E)_ij
        arb_mul(out, Acl.at(k, i), Acl.at(l, j), prec);
        if (k != l) arb_addmul(out, Acl.at(l, i), Acl.at(k, j), prec);
        // With i <= j and k <= l, E has its single 1 of the upper triangle at (k, l), so no
        // mirrored case is needed.
        if (i == k && j == l) arb_sub_ui(out, out, 1, prec);
      }
    }
}

}  // namespace

Arf largest_midpoint(const ArbMatrix& X) {
  Arf largest, a;
  for (slong i = 0; i < X.rows(); ++i)
    for (slong j = 0; j < X.cols(); ++j) {
      arf_abs(a.get(), arb_midref(X.at(i, j)));
      // A NaN is returned at once, so a caller's finiteness test sees it instead of a maximum
      // taken over the other entries. An infinite entry comes through as the maximum.
      if (arf_is_nan(a.get())) return a;
      arf_max(largest.get(), largest.get(), a.get());
    }
  return largest;
}

RiccatiBalls riccati_balls(const RiccatiOperands& o, RiccatiForm form) {
  const auto n = static_cast<slong>(o.n);
  // Doubles convert to balls of radius 0, so the operands add no uncertainty of their own; radii
  // come only from later operations.
  RiccatiBalls balls{exact_matrix(o.A, n), ArbMatrix(n, 1), exact_matrix(o.Q, n), Arb(), form, n};
  for (slong i = 0; i < n; ++i) arb_set_d(balls.B.at(i, 0), o.B[i]);
  arb_set_d(balls.R.get(), o.R);
  return balls;
}

slong symmetric_count(slong n) {
  return n * (n + 1) / 2;
}

ArbMatrix symmetric_entries(const ArbMatrix& X) {
  const slong n = X.rows();
  ArbMatrix x(symmetric_count(n), 1);
  for (slong i = 0; i < n; ++i)
    for (slong j = i; j < n; ++j) arb_set(x.at(symmetric_index(i, j, n), 0), X.at(i, j));
  return x;
}

ArbMatrix symmetric_matrix(const ArbMatrix& x, slong n) {
  ArbMatrix X(n, n);
  for (slong i = 0; i < n; ++i)
    for (slong j = i; j < n; ++j) {
      arb_set(X.at(i, j), x.at(symmetric_index(i, j, n), 0));
      arb_set(X.at(j, i), X.at(i, j));
    }
  return X;
}

SolutionGains solution_gains(const RiccatiBalls& o, const ArbMatrix& P, slong prec) {
  const slong n = o.n;
  // P B is formed once and kept, since the residual needs it as well as both gains. K and the
  // update gain are stored as columns, not rows.
  SolutionGains g{Arb(), ball_product(P, o.B, prec), ArbMatrix(n, 1), ArbMatrix(n, 1)};
  arb_set(g.divisor.get(), o.R.get());
  if (o.form == RiccatiForm::Continuous) {
    arb_mat_scalar_div_arb(g.K.get(), g.PB.get(), g.divisor.get(), prec);
    g.update = g.K;
    return g;
  }
  Arb BPB;
  dot(BPB.get(), o.B, g.PB, prec);
  // The divisor becomes s = R + B^T P B before either gain is divided by it. In one state with A =
  // 2, B = R = 1 and P = 4, s = 5, the update gain is 4 / 5 = 0.8 and K = 8 / 5 = 1.6.
  arb_add(g.divisor.get(), g.divisor.get(), BPB.get(), prec);
  arb_mat_scalar_div_arb(g.update.get(), g.PB.get(), g.divisor.get(), prec);
  arb_mat_scalar_div_arb(g.K.get(), ball_product(ball_transpose(o.A), g.PB, prec).get(), g.divisor.get(),
                         prec);
  return g;
}

ArbMatrix riccati_residual(const RiccatiBalls& o, const ArbMatrix& P, slong prec) {
  return symmetric_entries(residual_of(o, P, solution_gains(o, P, prec), prec));
}

Linearisation linearise(const RiccatiBalls& o, const ArbMatrix& P, slong prec) {
  const slong n = o.n;
  const slong m = symmetric_count(n);
  SolutionGains g = solution_gains(o, P, prec);
  Linearisation at{P,
                   g.divisor,
                   g.K,
                   g.update,
                   ArbMatrix(n, n),
                   symmetric_entries(residual_of(o, P, g, prec)),
                   ArbMatrix(m, m)};
  // K is a column, so B K^T is the n x n feedback term. Acl must be complete before the loop
  // below, which builds every column of J from it.
  arb_mat_sub(at.Acl.get(), o.A.get(), ball_product(o.B, ball_transpose(at.K), prec).get(), prec);
  for (slong k = 0; k < n; ++k)
    for (slong l = k; l < n; ++l) operator_column(at.J, o, at.Acl, k, l, prec);
  return at;
}

std::optional<ArbMatrix> quadratic_remainder(const RiccatiBalls& o, const Linearisation& at,
                                             const ArbMatrix& X, slong prec) {
  // This is the exact remainder, not a bound on higher orders: w w^T / s with w = X B and s = R,
  // or w = Acl^T X B and s = R + B^T (P + X) B. It is subtracted in the expansion of F.
  const slong n = o.n;
  const ArbMatrix XB = ball_product(X, o.B, prec);
  ArbMatrix w = XB;
  Arb divisor;
  arb_set(divisor.get(), at.divisor.get());
  if (o.form == RiccatiForm::Discrete) {
    w = ball_product(ball_transpose(at.Acl), XB, prec);
    Arb BXB;
    dot(BXB.get(), o.B, XB, prec);
    arb_add(divisor.get(), divisor.get(), BXB.get(), prec);
    // Unless the whole ball is above 0, the quotient below could divide by zero or by a negative
    // value, so no remainder is given.
    if (!arb_is_positive(divisor.get())) return std::nullopt;
  }
  ArbMatrix q(symmetric_count(n), 1);
  for (slong i = 0; i < n; ++i)
    for (slong j = i; j < n; ++j) {
      arb_ptr out = q.at(symmetric_index(i, j, n), 0);
      arb_mul(out, w.at(i, 0), w.at(j, 0), prec);
      arb_div(out, out, divisor.get(), prec);
    }
  return q;
}

ArbMatrix gain_functionals(const RiccatiBalls& o, const Linearisation& at, slong prec) {
  const slong n = o.n;
  // Each row is linear in x, so one product of this matrix with x gives all the values gains_at
  // reads, in the same row order. For n = 2 the discrete matrix is 5 x 3: Acl^T X B in rows 0 and
  // 1, X B in rows 2 and 3, B^T X B in row 4.
  const bool discrete = o.form == RiccatiForm::Discrete;
  // Rows 0 .. n-1: X B, or Acl^T X B; then (discrete) X B and B^T X B.
  ArbMatrix S(discrete ? 2 * n + 1 : n, symmetric_count(n));
  for (slong k = 0; k < n; ++k)
    for (slong l = k; l < n; ++l) {
      const slong column = symmetric_index(k, l, n);
      arb_srcptr Bk = o.B.at(k, 0);
      arb_srcptr Bl = o.B.at(l, 0);
      for (slong i = 0; i < n; ++i) {
        // (E B)_i and (Acl^T E B)_i
        arb_ptr xb = S.at(discrete ? n + i : i, column);
        if (i == k) arb_add(xb, xb, Bl, prec);
        if (i == l && k != l) arb_add(xb, xb, Bk, prec);
        if (discrete) {
          arb_ptr axb = S.at(i, column);
          arb_mul(axb, at.Acl.at(k, i), Bl, prec);
          if (k != l) arb_addmul(axb, at.Acl.at(l, i), Bk, prec);
        }
      }
      if (discrete) {
        arb_ptr bxb = S.at(2 * n, column);
        arb_mul(bxb, Bk, Bl, prec);
        // Off the diagonal, E has two ones, and B^T E B = 2 B_k B_l.
        if (k != l) arb_mul_2exp_si(bxb, bxb, 1);
      }
    }
  return S;
}

std::optional<Gains> gains_at(const RiccatiBalls& o, const Linearisation& at, const ArbMatrix& values,
                              slong prec) {
  // The gains at P + X are the gains at P plus a correction proportional to X, so a narrow X
  // widens them little. With s = 5, K = 1.6, Acl = 0.4 and X B = B^T X B = 0.1, K gains 0.04 /
  // 5.1, which gives 8.2 / 5.1, the same as forming it from P + X directly.
  const slong n = o.n;
  Gains g{at.K, at.update};
  Arb divisor, t;
  arb_set(divisor.get(), at.divisor.get());
  if (o.form == RiccatiForm::Discrete) {
    arb_add(divisor.get(), divisor.get(), values.at(2 * n, 0), prec);
    if (!arb_is_positive(divisor.get())) return std::nullopt;
  }
  for (slong i = 0; i < n; ++i) {
    arb_div(t.get(), values.at(i, 0), divisor.get(), prec);
    arb_add(g.K.at(i, 0), g.K.at(i, 0), t.get(), prec);
    if (o.form == RiccatiForm::Continuous) continue;
    // (X B - U B^T X B) / (s + B^T X B)
    arb_set(t.get(), values.at(n + i, 0));
    // The divisor moves along with P B, so U B^T X B is taken off: in the same example (0.1 - 0.8
    // * 0.1) / 5.1 added to 0.8 is 4.1 / 5.1.
    arb_submul(t.get(), at.update.at(i, 0), values.at(2 * n, 0), prec);
    arb_div(t.get(), t.get(), divisor.get(), prec);
    arb_add(g.update.at(i, 0), g.update.at(i, 0), t.get(), prec);
  }
  // The copy waits until the loop has corrected every entry of K; in the continuous form both
  // gains are the same.
  if (o.form == RiccatiForm::Continuous) g.update = g.K;
  return g;
}

}  // namespace ob::control
