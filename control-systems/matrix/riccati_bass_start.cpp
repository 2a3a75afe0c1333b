#include "matrix/riccati_bass_start.h"

#include <algorithm>
#include <utility>

#include "matrix/closed_loop_poles.h"
#include "matrix/linear_solve.h"
#include "matrix/lyapunov.h"
#include "matrix/value_access.h"
#include "runtime/arithmetic.h"

namespace ob::control {
namespace {

// 1 + max(0, -min Re eig(A)): the shift that moves every eigenvalue of A + b I to Re >= 1.
PyResult pole_shift(const PyValue& A, const PyValue& B, std::int64_t n) {
  const PyValue zero_gain = rt::make_list(ValueList(static_cast<std::size_t>(n), float_value(0.0)));
  OB_TRY(PyValue eigenvalues, closed_loop_poles(A, B, zero_gain));
  double leftmost = 0.0;
  for (const PyValue& e : eigenvalues.as_list())
    leftmost = std::min(leftmost, e.is(Kind::Complex) ? e.real() : e.as_float());
  return float_value(1.0 - leftmost);
}

}  // namespace

PyResult bass_start_gain(const PyValue& A, const PyValue& B) {
  OB_TRY(std::int64_t n, length(A));
  OB_TRY(PyValue shift, pole_shift(A, B, n));
  // solve_lyapunov(X, W) solves X^T Z + Z X + W = 0, so it is given (A + b I)^T and -2 B B^T.
  OB_TRY(PyValue shifted_transpose, matrix_over(n, n, [&](std::int64_t i, std::int64_t j) -> PyResult {
           OB_TRY(PyValue a, entry(A, j, i));
           return i == j ? rt::value_add(a, shift) : PyResult(a);
         }));
  OB_TRY(PyValue weight, matrix_over(n, n, [&](std::int64_t i, std::int64_t j) -> PyResult {
           OB_TRY(PyValue bi, item(B, i));
           OB_TRY(PyValue bj, item(B, j));
           OB_TRY(PyValue twice, rt::value_mul(float_value(-2.0), bi));
           return rt::value_mul(twice, bj);
         }));
  OB_TRY(PyValue Z, solve_lyapunov(shifted_transpose, weight, PyValue::from_bool(false)));
  // Z is symmetric, so B^T Z^-1 is the solution of Z k = B.
  return matrix_solve(Z, B, PyValue::from_bool(false));
}

}  // namespace ob::control
