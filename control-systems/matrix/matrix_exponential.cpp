#include "matrix/matrix_exponential.h"

#include <cmath>
#include <optional>
#include <utility>

#include "framework/fast_paths.h"
#include "matrix/fast_paths/matrix_exponential_on_doubles.h"
#include "matrix/matrix_ops.h"
#include "matrix/realisations.h"
#include "matrix/value_access.h"
#include "runtime/arithmetic.h"
#include "runtime/compare.h"
#include "runtime/power.h"

namespace ob::control {
namespace {

// Terms of the series after the identity, at most; a finite scaled matrix needs 17.
constexpr std::int64_t kSeriesTerms = 29;

// The count of halvings that brings the norm to 0.5 or below. Halving an infinity never does,
// so it fails instead (a finite double needs at most about 1025 halvings).
rt::Result<std::int64_t> halvings(PyValue norm) {
  std::int64_t s = 0;
  for (;;) {
    if (norm.is(Kind::Float) && std::isinf(norm.as_float())) return rt::PyError::overflow();
    OB_TRY(bool above, rt::value_lt(float_value(0.5), norm));
    if (!above) return s;
    OB_TRY(norm, rt::value_truediv(norm, float_value(2.0)));
    ++s;
  }
}

// The Taylor sum of e^Ms, ended when a term is negligible against the sum.
PyResult taylor_sum(const PyValue& Ms, std::int64_t n) {
  OB_TRY(PyValue E, scaled_identity(int_value(n), float_value(1.0)));
  OB_TRY(PyValue T, scaled_identity(int_value(n), float_value(1.0)));
  for (std::int64_t k = 1; k <= kSeriesTerms; ++k) {
    OB_TRY(PyValue TMs, mat_mul(T, Ms));
    OB_TRY(PyValue reciprocal, rt::value_truediv(float_value(1.0), int_value(k)));
    OB_TRY(T, mat_scale(TMs, reciprocal));
    OB_TRY(E, mat_add(E, T));
    OB_TRY(PyValue term_norm, matrix_norm_inf(T));
    OB_TRY(PyValue sum_norm, matrix_norm_inf(E));
    OB_TRY(PyValue limit, rt::value_mul(float_value(1e-18), sum_norm));
    OB_TRY(bool negligible, rt::value_le(term_norm, limit));
    if (negligible) break;
  }
  return E;
}

}  // namespace

PyResult matrix_exp(const PyValue& M) {
  if (fast_paths_enabled()) {
    if (std::optional<PyValue> E = matrix_exp_on_doubles(M)) return std::move(*E);
  }
  OB_TRY(std::int64_t n, length(M));
  OB_TRY(PyValue norm, matrix_norm_inf(M));
  OB_TRY(std::int64_t s, halvings(norm));
  OB_TRY(PyValue power, rt::value_pow(float_value(2.0), int_value(s)));
  OB_TRY(PyValue scale, rt::value_truediv(float_value(1.0), power));
  OB_TRY(PyValue Ms, mat_scale(M, scale));
  OB_TRY(PyValue E, taylor_sum(Ms, n));
  for (std::int64_t k = 0; k < s; ++k) {
    OB_TRY(E, mat_mul(E, E));
  }
  return E;
}

rt::Result<StateSpace> c2d_zoh_core(const PyValue& num, const PyValue& den, const PyValue& T) {
  OB_TRY(StateSpace model, tf_to_ss(num, den));
  const PyValue& A = model.A;
  const PyValue& B = model.B;
  const ValueList& a_rows = A.as_list();
  const std::size_t n = a_rows.size();
  ValueList augmented;
  for (std::size_t i = 0; i < n; ++i) {
    ValueList row;
    for (std::size_t j = 0; j < n; ++j) {
      OB_TRY(PyValue x, rt::value_mul(a_rows[i].as_list()[j], T));
      row.push_back(std::move(x));
    }
    OB_TRY(PyValue b, rt::value_mul(B.as_list()[i], T));
    row.push_back(std::move(b));
    augmented.push_back(rt::make_list(std::move(row)));
  }
  augmented.push_back(rt::make_list(ValueList(n + 1, float_value(0.0))));
  OB_TRY(PyValue E, matrix_exp(rt::make_list(std::move(augmented))));
  ValueList phi;
  ValueList gamma;
  for (std::size_t i = 0; i < n; ++i) {
    const ValueList& e_row = E.as_list()[i].as_list();
    phi.push_back(rt::make_list(ValueList(e_row.begin(), e_row.begin() + static_cast<std::ptrdiff_t>(n))));
    gamma.push_back(e_row[n]);
  }
  return StateSpace{rt::make_list(std::move(phi)), rt::make_list(std::move(gamma)), model.C, model.D};
}

}  // namespace ob::control
