#include "matrix/riccati/entry_forms.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "numerics/arb_handles.h"

namespace ob::control {
namespace {

using Rows = ExactRows;

// A linear form in y as its coefficients.
using LinearForm = std::vector<rt::Rational>;

QuadraticForm zero_form(std::size_t dim) {
  return QuadraticForm{dim, std::vector<rt::Rational>(dim * dim)};
}

void add_monomial(QuadraticForm& f, std::size_t a, std::size_t b, const rt::Rational& c) {
  f.c[std::min(a, b) * f.dim + std::max(a, b)] += c;
}

// f += scale g.
void add_scaled(QuadraticForm& f, const QuadraticForm& g, const rt::Rational& scale) {
  if (scale == 0) return;
  for (std::size_t i = 0; i < f.c.size(); ++i)
    if (g.c[i] != 0) f.c[i] += scale * g.c[i];
}

// The linear form as a quadratic one: y_0 is 1.
QuadraticForm of_linear(const LinearForm& l) {
  QuadraticForm f = zero_form(l.size());
  for (std::size_t a = 0; a < l.size(); ++a) add_monomial(f, 0, a, l[a]);
  return f;
}

QuadraticForm product(const LinearForm& l, const LinearForm& m, const rt::Rational& scale) {
  QuadraticForm f = zero_form(l.size());
  for (std::size_t a = 0; a < l.size(); ++a)
    for (std::size_t b = 0; b < m.size(); ++b)
      if (l[a] != 0 && m[b] != 0) add_monomial(f, a, b, scale * l[a] * m[b]);
  return f;
}

QuadraticForm monomial(std::size_t dim, std::size_t a, std::size_t b, const rt::Rational& c) {
  QuadraticForm f = zero_form(dim);
  add_monomial(f, a, b, c);
  return f;
}

Rows times(const Rows& X, const Rows& Y) {
  Rows out(X.size(), std::vector<rt::Rational>(Y[0].size()));
  for (std::size_t i = 0; i < X.size(); ++i)
    for (std::size_t k = 0; k < Y.size(); ++k)
      if (X[i][k] != 0)
        for (std::size_t j = 0; j < Y[0].size(); ++j) out[i][j] += X[i][k] * Y[k][j];
  return out;
}

void set_entry(fmpq* entry, const rt::Rational& x) {
  fmpq_set_mpq(entry, x.get_mpq_t());
}

rt::Rational entry_of(const fmpq* entry) {
  rt::Rational out;
  fmpq_get_mpq(out.get_mpq_t(), entry);
  return out;
}

// K_i as a linear form in y, by Ackermann: K = w A^n + sum_j d_j w A^j, w the last row of the
// controllability matrix's inverse; nothing where that matrix is singular.
std::optional<std::vector<LinearForm>> gain_forms(const Rows& A, const std::vector<rt::Rational>& B) {
  const std::size_t n = A.size();
  const auto size = static_cast<slong>(n);
  // Wc^T w^T = e_n: row j of Wc^T is (A^j B)^T.
  FmpqMatrix WcT(size, size), w(size, 1), last(size, 1);
  std::vector<rt::Rational> column = B;
  for (std::size_t j = 0; j < n; ++j) {
    for (std::size_t i = 0; i < n; ++i)
      set_entry(WcT.at(static_cast<slong>(j), static_cast<slong>(i)), column[i]);
    std::vector<rt::Rational> next(n);
    for (std::size_t i = 0; i < n; ++i)
      for (std::size_t k = 0; k < n; ++k) next[i] += A[i][k] * column[k];
    column = std::move(next);
  }
  fmpq_one(last.at(size - 1, 0));
  if (!fmpq_mat_solve_fraction_free(w.get(), WcT.get(), last.get())) return std::nullopt;
  // w A^j for j = 0 .. n, one row each.
  Rows row(1, std::vector<rt::Rational>(n));
  for (std::size_t i = 0; i < n; ++i) row[0][i] = entry_of(w.at(static_cast<slong>(i), 0));
  std::vector<LinearForm> forms(n, LinearForm(n + 1));
  for (std::size_t j = 0; j <= n; ++j) {
    for (std::size_t i = 0; i < n; ++i) forms[i][j == n ? 0 : j + 1] = row[0][i];
    row = times(row, A);
  }
  return forms;
}

// The equations' matrix on the unknowns P_ab, a <= b, row by row, and their right sides.
struct LinearSystem {
  std::vector<std::vector<rt::Rational>> rows;
  std::vector<QuadraticForm> sides;
};

std::size_t unknown(std::size_t a, std::size_t b, std::size_t n) {
  const std::size_t i = std::min(a, b), j = std::max(a, b);
  return i * n - i * (i - 1) / 2 + (j - i);
}

// One equation sum_kl X[k][l] P_kl = side, P symmetric.
void add_equation(LinearSystem& system, const Rows& X, QuadraticForm side) {
  const std::size_t n = X.size();
  std::vector<rt::Rational> row(n * (n + 1) / 2);
  for (std::size_t k = 0; k < n; ++k)
    for (std::size_t l = 0; l < n; ++l)
      if (X[k][l] != 0) row[unknown(k, l, n)] += X[k][l];
  system.rows.push_back(std::move(row));
  system.sides.push_back(std::move(side));
}

// The coefficient matrix of u^T P v: X[k][l] = u_k v_l.
Rows outer(const std::vector<rt::Rational>& u, const std::vector<rt::Rational>& v) {
  Rows X(u.size(), std::vector<rt::Rational>(v.size()));
  for (std::size_t k = 0; k < u.size(); ++k)
    for (std::size_t l = 0; l < v.size(); ++l) X[k][l] = u[k] * v[l];
  return X;
}

std::vector<rt::Rational> column_of(const Rows& A, std::size_t j) {
  std::vector<rt::Rational> out(A.size());
  for (std::size_t i = 0; i < A.size(); ++i) out[i] = A[i][j];
  return out;
}

std::vector<rt::Rational> unit(std::size_t n, std::size_t i) {
  std::vector<rt::Rational> out(n);
  out[i] = 1;
  return out;
}

Rows sum(Rows X, const Rows& Y, const rt::Rational& scale) {
  for (std::size_t i = 0; i < X.size(); ++i)
    for (std::size_t j = 0; j < X.size(); ++j) X[i][j] += scale * Y[i][j];
  return X;
}

// The coefficients' forms: the data a system needs besides A and B.
struct Sides {
  const std::vector<LinearForm>& K;
  rt::Rational scale;      // R, or rho
  QuadraticForm constant;  // 1, or d_k: what Q and R are multiplied by
};

LinearSystem solution_system(const Rows& A, const std::vector<rt::Rational>& B, const Rows& Q,
                             const rt::Rational& R, RiccatiForm form, const Sides& sides) {
  const std::size_t n = A.size();
  LinearSystem system;
  for (std::size_t a = 0; a < n; ++a)
    for (std::size_t b = a; b < n; ++b) {
      const std::vector<rt::Rational> Aa = column_of(A, a), Ab = column_of(A, b);
      // (A^T P + P A)_ab = Aa^T P e_b + e_a^T P Ab, or (A^T P A - P)_ab = Aa^T P Ab - e_a^T P e_b.
      const Rows X = form == RiccatiForm::Continuous ? sum(outer(Aa, unit(n, b)), outer(unit(n, a), Ab), 1)
                                                     : sum(outer(Aa, Ab), outer(unit(n, a), unit(n, b)), -1);
      QuadraticForm side = product(sides.K[a], sides.K[b], sides.scale);
      add_scaled(side, sides.constant, -Q[a][b]);
      add_equation(system, X, std::move(side));
    }
  for (std::size_t i = 0; i < n; ++i) {
    // B^T P e_i = R K_i, or B^T P A e_i = rho K_i.
    const std::vector<rt::Rational> right = form == RiccatiForm::Continuous ? unit(n, i) : column_of(A, i);
    QuadraticForm side = zero_form(n + 1);
    add_scaled(side, of_linear(sides.K[i]), sides.scale);
    add_equation(system, outer(B, right), std::move(side));
  }
  if (form == RiccatiForm::Discrete) {
    // B^T P B = rho - R d_k.
    QuadraticForm side = monomial(n + 1, 0, 0, sides.scale);
    add_scaled(side, sides.constant, -R);
    add_equation(system, outer(B, B), std::move(side));
  }
  return system;
}

// The equations, in order, each kept where it is independent of those kept before: as many as
// there are unknowns, since the solution is unique.
std::vector<std::size_t> independent_rows(const LinearSystem& system) {
  const auto unknowns = static_cast<slong>(system.rows[0].size());
  std::vector<std::size_t> kept;
  for (std::size_t r = 0; r < system.rows.size() && static_cast<slong>(kept.size()) < unknowns; ++r) {
    FmpqMatrix M(static_cast<slong>(kept.size()) + 1, unknowns);
    kept.push_back(r);
    for (std::size_t k = 0; k < kept.size(); ++k)
      for (slong u = 0; u < unknowns; ++u)
        set_entry(M.at(static_cast<slong>(k), u), system.rows[kept[k]][static_cast<std::size_t>(u)]);
    FmpqMatrix reduced(M.rows(), unknowns);
    if (fmpq_mat_rref(reduced.get(), M.get()) < static_cast<slong>(kept.size())) kept.pop_back();
  }
  return kept;
}

// The forms of the unknowns: the inverse of a square system of independent equations applied to
// their sides (the normal equations would square the denominators, and the conjugates' bound
// grows with them); nothing where too few equations are independent.
std::optional<std::vector<QuadraticForm>> solved_forms(const LinearSystem& system, std::size_t dim) {
  const auto unknowns = static_cast<slong>(system.rows[0].size());
  const std::vector<std::size_t> rows = independent_rows(system);
  if (static_cast<slong>(rows.size()) < unknowns) return std::nullopt;
  FmpqMatrix M(unknowns, unknowns), I(unknowns, unknowns), X(unknowns, unknowns);
  for (slong r = 0; r < unknowns; ++r)
    for (slong u = 0; u < unknowns; ++u)
      set_entry(M.at(r, u), system.rows[rows[static_cast<std::size_t>(r)]][static_cast<std::size_t>(u)]);
  fmpq_mat_one(I.get());
  if (!fmpq_mat_solve_fraction_free(X.get(), M.get(), I.get())) return std::nullopt;
  std::vector<QuadraticForm> forms(static_cast<std::size_t>(unknowns), zero_form(dim));
  for (slong u = 0; u < unknowns; ++u)
    for (slong r = 0; r < unknowns; ++r)
      add_scaled(forms[static_cast<std::size_t>(u)], system.sides[rows[static_cast<std::size_t>(r)]],
                 entry_of(X.at(u, r)));
  return forms;
}

}  // namespace

std::optional<std::vector<EntryForm>> entry_forms(const RiccatiOperands& o, RiccatiForm form,
                                                  const ExactPolynomial& return_difference) {
  const std::size_t n = o.n, dim = n + 1;
  const Rows A = exact_rows(o.A), Q = exact_rows(o.Q);
  const std::vector<rt::Rational> B = exact_column(o.B);
  const rt::Rational R(o.R);
  const std::optional<std::vector<LinearForm>> K = gain_forms(A, B);
  if (!K) return std::nullopt;
  const bool continuous = form == RiccatiForm::Continuous;
  const QuadraticForm one = monomial(dim, 0, 0, 1);
  // d_k, the lowest coefficient of chi not 0, is y_(k+1).
  const auto k = static_cast<std::size_t>(return_difference.zero_roots());
  const QuadraticForm lowest = continuous ? one : monomial(dim, 0, k + 1, 1);
  const rt::Rational rho = return_difference.coefficient(return_difference.degree());
  const Sides sides{*K, continuous ? R : rho, lowest};
  const std::optional<std::vector<QuadraticForm>> P =
      solved_forms(solution_system(A, B, Q, R, form, sides), dim);
  if (!P) return std::nullopt;
  std::vector<EntryForm> out;
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = 0; j < n; ++j) out.push_back({(*P)[unknown(i, j, n)], lowest});
  for (std::size_t i = 0; i < n; ++i) out.push_back({of_linear((*K)[i]), one});
  for (std::size_t i = 0; i < n; ++i) {
    if (continuous) {
      out.push_back({of_linear((*K)[i]), one});
      continue;
    }
    // (P B)_i / s = sum_j (d_k P_ij) B_j / rho.
    QuadraticForm update = zero_form(dim);
    for (std::size_t j = 0; j < n; ++j) add_scaled(update, (*P)[unknown(i, j, n)], B[j] / rho);
    out.push_back({std::move(update), one});
  }
  return out;
}

}  // namespace ob::control
