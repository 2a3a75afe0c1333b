/*
 * Dense arithmetic on plain doubles for both Riccati equations. Operands are converted from
 * runtime values and cut to the order of A, and a caller puts its solution in P before asking for
 * the divisor, the terms or the residual. The discrete divisor depends on P, so it has to be
 * formed again whenever P changes.
 */
#include "matrix/riccati_doubles.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "matrix/value_access.h"
#include "runtime/convert.h"

namespace ob::control {
namespace {

rt::Result<Vector> float_vector(const PyValue& v) {
  return map_items(v, rt::value_to_float);
}

// Extra rows and columns are dropped, so a 2 x 3 matrix cut to n = 2 keeps its first two columns;
// resize would fill a short row with zeros.
Matrix leading_block(Matrix M, std::size_t n) {
  M.resize(n);
  for (Vector& row : M) row.resize(n);
  return M;
}

// u u^T / divisor.
Matrix outer_square(const Vector& u, double divisor) {
  // Entries (i, j) and (j, i) multiply the same two numbers, so Z is exactly symmetric. The
  // divisor must not be 0.
  const std::size_t n = u.size();
  Matrix Z = zeros(n);
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = 0; j < n; ++j) Z[i][j] = u[i] * u[j] / divisor;
  return Z;
}

}  // namespace

rt::Result<Matrix> float_matrix(const PyValue& M) {
  return map_items(M, float_vector);
}

rt::Result<RiccatiOperands> read_riccati_operands(const PyValue& A, const PyValue& B, const PyValue& Q,
                                                  const PyValue& R) {
  RiccatiOperands o;
  OB_TRY(Matrix a, float_matrix(A));
  // The row count of A sets the order, so A is read before the operands that are cut to it.
  o.n = a.size();
  o.A = leading_block(std::move(a), o.n);
  OB_TRY(o.B, float_vector(B));
  o.B.resize(o.n);
  OB_TRY(Matrix q, float_matrix(Q));
  o.Q = leading_block(std::move(q), o.n);
  OB_TRY(o.R, rt::value_to_float(R));
  o.P = zeros(o.n);
  return o;
}

Matrix zeros(std::size_t n) {
  return Matrix(n, Vector(n, 0.0));
}

Matrix product(const Matrix& X, const Matrix& Y, bool transpose_first) {
  // The order comes from Y alone, so X needs at least n rows and n columns.
  const std::size_t n = Y.size();
  Matrix Z = zeros(n);
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = 0; j < n; ++j)
      for (std::size_t k = 0; k < n; ++k) Z[i][j] += (transpose_first ? X[k][i] : X[i][k]) * Y[k][j];
  return Z;
}

Vector apply(const Matrix& X, const Vector& v, bool transpose) {
  // Here the order is that of v, and X must cover it in both directions.
  const std::size_t n = v.size();
  Vector w(n, 0.0);
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t k = 0; k < n; ++k) w[i] += (transpose ? X[k][i] : X[i][k]) * v[k];
  return w;
}

double largest_entry(const Matrix& X) {
  // Starting from 0 gives an empty matrix the size 0.
  double m = 0.0;
  for (const Vector& row : X)
    for (double x : row) m = std::max(m, std::fabs(x));
  return m;
}

double quadratic_divisor(const RiccatiOperands& o, RiccatiForm form) {
  if (form == RiccatiForm::Continuous) return o.R;
  const Vector PB = apply(o.P, o.B, false);
  double s = o.R;
  for (std::size_t i = 0; i < o.n; ++i) s += o.B[i] * PB[i];
  return s;
}

// A^T P + P A - P B B^T P / R + Q, or A^T P A - P - (A^T P B)(A^T P B)^T / s + Q; P is
// symmetric, so B^T P A is the transpose of A^T P B.
std::vector<Term> riccati_terms(const RiccatiOperands& o, double divisor, RiccatiForm form) {
  // The terms stay apart so that a caller can see the sizes that cancel in their sum.
  if (form == RiccatiForm::Continuous) {
    return {{1.0, product(o.A, o.P, true)},
            {1.0, product(o.P, o.A, false)},
            {-1.0, outer_square(apply(o.P, o.B, false), divisor)},
            {1.0, o.Q}};
  }
  // With A = 2, B = Q = R = 1 and P = 4 the divisor is 5 and the terms are 16, -4, -64 / 5 and 1,
  // a residual of 0.2.
  return {{1.0, product(o.A, product(o.P, o.A, false), true)},
          {-1.0, o.P},
          {-1.0, outer_square(apply(o.A, apply(o.P, o.B, false), true), divisor)},
          {1.0, o.Q}};
}

Matrix riccati_residual(const RiccatiOperands& o, RiccatiForm form) {
  // The divisor is taken at the same o.P as the terms; one from an earlier P would give the
  // residual of another equation.
  Matrix residual = zeros(o.n);
  for (const Term& t : riccati_terms(o, quadratic_divisor(o, form), form))
    for (std::size_t i = 0; i < o.n; ++i)
      for (std::size_t j = 0; j < o.n; ++j) residual[i][j] += t.sign * t.value[i][j];
  return residual;
}

}  // namespace ob::control
