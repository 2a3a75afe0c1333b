/*
 * Reads runtime values into double operands sized by A's row count, and lifts those doubles to
 * rationals so a candidate solution can be tested for exact equality.
 */
#include "matrix/riccati/operands.h"

#include <utility>

#include "matrix/value_access.h"
#include "runtime/convert.h"

namespace ob::control {
namespace {

rt::Result<Vector> float_vector(const PyValue& v) {
  return map_items(v, rt::value_to_float);
}

rt::Result<Matrix> float_matrix(const PyValue& M) {
  return map_items(M, float_vector);
}

// Resizing also lengthens: with n = 2, a row {3} becomes {3, 0}, so the result is n x n whatever
// M's shape.
Matrix leading_block(Matrix M, std::size_t n) {
  M.resize(n);
  for (Vector& row : M) row.resize(n);
  return M;
}

}  // namespace

rt::Result<RiccatiOperands> read_riccati_operands(const PyValue& A, const PyValue& B, const PyValue& Q,
                                                  const PyValue& R) {
  RiccatiOperands o;
  OB_TRY(Matrix a, float_matrix(A));
  // Taken before a is moved from; B and Q are sized by it too.
  o.n = a.size();
  o.A = leading_block(std::move(a), o.n);
  OB_TRY(o.B, float_vector(B));
  o.B.resize(o.n);
  OB_TRY(Matrix q, float_matrix(Q));
  o.Q = leading_block(std::move(q), o.n);
  OB_TRY(o.R, rt::value_to_float(R));
  return o;
}

ExactRows exact_rows(const Matrix& M) {
  ExactRows out;
  for (const Vector& row : M) out.push_back(exact_column(row));
  return out;
}

// No rounding happens here: 0.1 becomes 3602879701896397/2^55, not 1/10.
ExactColumn exact_column(const Vector& v) {
  ExactColumn out;
  for (double x : v) out.emplace_back(x);
  return out;
}

}  // namespace ob::control
