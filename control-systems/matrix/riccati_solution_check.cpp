#include "matrix/riccati_solution_check.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

#include "matrix/ackermann.h"
#include "matrix/matrix_ops.h"
#include "matrix/realisations.h"
#include "matrix/riccati_iteration.h"
#include "matrix/value_access.h"
#include "numerics/routh.h"
#include "runtime/arithmetic.h"
#include "runtime/compare.h"
#include "runtime/convert.h"
#include "runtime/number_builtins.h"

namespace ob::control {
namespace {

// The residual is a plain float check of a result already computed, so it runs on doubles.
using Vector = std::vector<double>;
using Matrix = std::vector<Vector>;

rt::Result<Vector> float_vector(const PyValue& v) {
  return map_items(v, rt::value_to_float);
}

rt::Result<Matrix> float_matrix(const PyValue& M) {
  return map_items(M, float_vector);
}

// The operands of both equations: A, B, Q and R as given, P of the solution, each cut to the
// order n = len(A) as the solvers read them (by position; longer rows or vectors are allowed).
struct Operands {
  Matrix A, Q, P;
  Vector B;
  double R = 0.0;
  std::size_t n = 0;
};

Matrix leading_block(Matrix M, std::size_t n) {
  M.resize(n);
  for (Vector& row : M) row.resize(n);
  return M;
}

rt::Result<Operands> read_operands(const PyValue& A, const PyValue& B, const PyValue& Q, const PyValue& R,
                                   const PyValue& solution) {
  Operands o;
  OB_TRY(Matrix a, float_matrix(A));
  o.n = a.size();
  o.A = leading_block(std::move(a), o.n);
  OB_TRY(o.B, float_vector(B));
  o.B.resize(o.n);
  OB_TRY(Matrix q, float_matrix(Q));
  o.Q = leading_block(std::move(q), o.n);
  OB_TRY(o.R, rt::value_to_float(R));
  OB_TRY(Matrix p, float_matrix(solution.as_tuple()[0]));
  o.P = leading_block(std::move(p), o.n);
  return o;
}

Matrix zeros(std::size_t n) {
  return Matrix(n, Vector(n, 0.0));
}

// X Y, or X^T Y when the first factor is to be transposed.
Matrix product(const Matrix& X, const Matrix& Y, bool transpose_first) {
  const std::size_t n = Y.size();
  Matrix Z = zeros(n);
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = 0; j < n; ++j)
      for (std::size_t k = 0; k < n; ++k) Z[i][j] += (transpose_first ? X[k][i] : X[i][k]) * Y[k][j];
  return Z;
}

// X v, or X^T v.
Vector apply(const Matrix& X, const Vector& v, bool transpose) {
  const std::size_t n = v.size();
  Vector w(n, 0.0);
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t k = 0; k < n; ++k) w[i] += (transpose ? X[k][i] : X[i][k]) * v[k];
  return w;
}

// u u^T / divisor.
Matrix outer_square(const Vector& u, double divisor) {
  const std::size_t n = u.size();
  Matrix Z = zeros(n);
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = 0; j < n; ++j) Z[i][j] = u[i] * u[j] / divisor;
  return Z;
}

double largest_entry(const Matrix& X) {
  double m = 0.0;
  for (const Vector& row : X)
    for (double x : row) m = std::max(m, std::fabs(x));
  return m;
}

// The operands with every entry replaced by its magnitude.
Operands magnitudes(Operands o) {
  for (Matrix* M : {&o.A, &o.Q, &o.P})
    for (Vector& row : *M)
      for (double& x : row) x = std::fabs(x);
  for (double& x : o.B) x = std::fabs(x);
  return o;
}

struct Term {
  double sign;
  Matrix value;
};
// The terms of an equation whose sum is its residual; `divisor` is the scalar that divides its
// quadratic term.
using TermBuilder = std::vector<Term> (*)(const Operands& o, double divisor);

// Whether the residual is negligible against the size of the terms, each term sized by the same
// products taken over magnitudes (so cancellation inside a product cannot make a sound solution
// look inexact). Any entry that is not finite fails.
bool residual_is_small(const Operands& o, double divisor, TermBuilder terms) {
  Matrix residual = zeros(o.n);
  bool finite = std::isfinite(divisor);
  for (const Term& t : terms(o, divisor))
    for (std::size_t i = 0; i < o.n; ++i)
      for (std::size_t j = 0; j < o.n; ++j) {
        residual[i][j] += t.sign * t.value[i][j];
        finite = finite && std::isfinite(t.value[i][j]);
      }
  double size = 0.0;
  for (const Term& t : terms(magnitudes(o), divisor)) size += largest_entry(t.value);
  return finite && largest_entry(residual) <= kRiccatiResidualTolerance * size;
}

// A^T P + P A - P B B^T P / R + Q.
std::vector<Term> care_terms(const Operands& o, double R) {
  return {{1.0, product(o.A, o.P, true)},
          {1.0, product(o.P, o.A, false)},
          {-1.0, outer_square(apply(o.P, o.B, false), R)},
          {1.0, o.Q}};
}

// A^T P A - P - (A^T P B)(A^T P B)^T / (R + B^T P B) + Q; P is symmetric, so B^T P A is the
// transpose of A^T P B.
std::vector<Term> dare_terms(const Operands& o, double s) {
  return {{1.0, product(o.A, product(o.P, o.A, false), true)},
          {-1.0, o.P},
          {-1.0, outer_square(apply(o.A, apply(o.P, o.B, false), true), s)},
          {1.0, o.Q}};
}

bool care_residual_is_small(const Operands& o) {
  return residual_is_small(o, o.R, care_terms);
}

bool dare_residual_is_small(const Operands& o) {
  const Vector PB = apply(o.P, o.B, false);
  double s = o.R;
  for (std::size_t i = 0; i < o.n; ++i) s += o.B[i] * PB[i];
  return residual_is_small(o, s, dare_terms);
}

// det(sI - (A - B K)) in exact fractions of the float entries, highest power first.
PyResult exact_closed_loop_polynomial(const PyValue& A, const PyValue& B, const PyValue& K) {
  OB_TRY(PyValue exact_A, to_fraction_matrix(A));
  OB_TRY(PyValue exact_B, to_fraction_matrix(B));
  OB_TRY(PyValue exact_K, to_fraction_matrix(K));
  OB_TRY(PyValue Acl, closed_loop_matrix(exact_A, exact_B, exact_K));
  OB_TRY(PyValue pair, char_poly(Acl));
  return pair.as_tuple()[0];
}

// Whether every root of the exact polynomial p lies in the open left half-plane, by the Routh
// test, which has no tolerance. It reads its coefficients as floats, so they are first divided
// by the largest of them: none can then overflow, and each is only rounded relatively.
rt::Result<bool> is_hurwitz_polynomial(const ValueList& p) {
  ValueList sizes;
  for (const PyValue& c : p) {
    OB_TRY(PyValue size, rt::builtin_abs(c));
    sizes.push_back(std::move(size));
  }
  OB_TRY(PyValue largest, max_of(std::move(sizes)));
  ValueList scaled;
  for (const PyValue& c : p) {
    OB_TRY(PyValue x, rt::value_truediv(c, largest));
    scaled.push_back(std::move(x));
  }
  OB_TRY(PyValue stable, routh_stable(rt::make_list(std::move(scaled))));
  return rt::value_truthy(stable);
}

// The exact product of two polynomials, highest power first.
rt::Result<ValueList> exact_product(const ValueList& p, const ValueList& q) {
  ValueList out(p.size() + q.size() - 1, int_value(0));
  for (std::size_t i = 0; i < p.size(); ++i)
    for (std::size_t j = 0; j < q.size(); ++j) {
      OB_TRY(PyValue term, rt::value_mul(p[i], q[j]));
      OB_TRY(out[i + j], rt::value_add(out[i + j], term));
    }
  return out;
}

// (1 - s)^n p((1 + s) / (1 - s)): the map z = (1 + s) / (1 - s) takes the open unit disc onto
// the open left half-plane, and a root of p at z = -1 to a missing leading power.
rt::Result<ValueList> bilinear_image(const ValueList& p) {
  const std::size_t n = p.size() - 1;
  const ValueList one_plus_s{int_value(1), int_value(1)};
  const ValueList one_minus_s{int_value(-1), int_value(1)};
  ValueList q(n + 1, int_value(0));
  for (std::size_t k = 0; k <= n; ++k) {
    ValueList term{int_value(1)};
    for (std::size_t m = 0; m < n - k; ++m) {
      OB_TRY(term, exact_product(term, one_plus_s));
    }
    for (std::size_t m = 0; m < k; ++m) {
      OB_TRY(term, exact_product(term, one_minus_s));
    }
    for (std::size_t j = 0; j <= n; ++j) {
      OB_TRY(PyValue part, rt::value_mul(p[k], term[j]));
      OB_TRY(q[j], rt::value_add(q[j], part));
    }
  }
  return q;
}

// Whether every root of the exact polynomial p lies inside the unit circle.
rt::Result<bool> is_schur_polynomial(const ValueList& p) {
  OB_TRY(ValueList q, bilinear_image(p));
  if (is_zero(q[0])) return false;
  return is_hurwitz_polynomial(q);
}

using StabilityTest = rt::Result<bool> (*)(const ValueList& p);
using ResidualTest = bool (*)(const Operands& o);

rt::Status check_solution(const PyValue& A, const PyValue& B, const PyValue& Q, const PyValue& R,
                          const PyValue& solution, ResidualTest residual_is_small, StabilityTest is_stable) {
  OB_TRY(Operands o, read_operands(A, B, Q, R, solution));
  if (!residual_is_small(o)) return riccati_unsolved("the residual is too large");
  OB_TRY(PyValue p, exact_closed_loop_polynomial(A, B, solution.as_tuple()[1]));
  OB_TRY(bool stable, is_stable(p.as_list()));
  if (!stable) return riccati_unsolved("the closed loop is not stable");
  return rt::Ok{};
}

}  // namespace

rt::Status check_care_solution(const PyValue& A, const PyValue& B, const PyValue& Q, const PyValue& R,
                               const PyValue& solution) {
  return check_solution(A, B, Q, R, solution, care_residual_is_small, is_hurwitz_polynomial);
}

rt::Status check_dare_solution(const PyValue& A, const PyValue& B, const PyValue& Q, const PyValue& R,
                               const PyValue& solution) {
  return check_solution(A, B, Q, R, solution, dare_residual_is_small, is_schur_polynomial);
}

}  // namespace ob::control
