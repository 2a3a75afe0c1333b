#include "matrix/matrix_exponential.h"

#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "framework/fast_paths.h"
#include "matrix/fast_paths/float_square.h"
#include "matrix/fast_paths/matrix_exponential_on_doubles.h"
#include "matrix/matrix_balancing.h"
#include "matrix/matrix_ops.h"
#include "matrix/value_access.h"
#include "runtime/arithmetic.h"
#include "runtime/compare.h"
#include "runtime/convert.h"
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

// e^M by scaling and squaring, the halvings set by M's own norm.
PyResult unbalanced_exp(const PyValue& M) {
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

// The entries of a square list of lists of numbers that each convert to a double, row by row.
std::optional<std::vector<double>> square_entries(const PyValue& M) {
  if (!M.is(Kind::List)) return std::nullopt;
  const std::size_t n = M.as_list().size();
  std::vector<double> entries;
  for (const PyValue& row : M.as_list()) {
    if (!row.is(Kind::List) || row.as_list().size() != n) return std::nullopt;
    for (const PyValue& x : row.as_list()) {
      const rt::Result<double> value = rt::value_to_float(x);
      if (!value.ok()) return std::nullopt;
      entries.push_back(value.value());
    }
  }
  return entries;
}

// [[x_ij 2^(sign (e_i - e_j))]] of a square matrix of doubles.
PyValue similarity_scaled(const std::vector<double>& entries, const std::vector<int>& e, int sign) {
  const std::size_t n = e.size();
  ValueList rows;
  for (std::size_t i = 0; i < n; ++i) {
    ValueList row;
    for (std::size_t j = 0; j < n; ++j)
      row.push_back(float_value(std::ldexp(entries[i * n + j], sign * (e[i] - e[j]))));
    rows.push_back(rt::make_list(std::move(row)));
  }
  return rt::make_list(std::move(rows));
}

}  // namespace

PyResult matrix_exp(const PyValue& M) {
  const std::optional<std::vector<double>> entries = square_entries(M);
  const std::optional<std::vector<int>> e =
      entries && !entries->empty() ? balancing_exponents(*entries, M.as_list().size()) : std::nullopt;
  if (!e) return unbalanced_exp(M);
  OB_TRY(PyValue E, unbalanced_exp(similarity_scaled(*entries, *e, -1)));
  // The series and squarings of floats give floats.
  const std::optional<FloatSquare> exponential = read_float_square(E);
  if (!exponential) return unbalanced_exp(M);
  return similarity_scaled(exponential->entries, *e, 1);
}

}  // namespace ob::control
