/*
 * Converts between transfer functions and state-space models. The two directions compute
 * differently: tf_to_ss works in exact rationals throughout, while ss_to_tf runs on runtime values
 * and so keeps the arithmetic of the entries' own kind. char_poly supplies ss_to_tf with both the
 * denominator and the matrices its numerator is built from. Where fast paths are enabled they are
 * tried first, and an empty optional from one falls through to the general steps.
 */
#include "matrix/realisations.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/fast_paths.h"
#include "matrix/fast_paths/exact_char_poly.h"
#include "matrix/fast_paths/float_char_poly.h"
#include "matrix/fast_paths/float_transfer_function.h"
#include "matrix/matrix_ops.h"
#include "matrix/value_access.h"
#include "numerics/coefficients.h"
#include "runtime/arithmetic.h"
#include "runtime/convert.h"
#include "runtime/items.h"
#include "runtime/iteration_builtins.h"
#include "runtime/numeric_operands.h"

namespace ob::control {
namespace {

// n x n, every entry a separate 0 * one.
PyResult zero_matrix(std::int64_t n, const PyValue& one) {
  return matrix_over(n, n, [&](std::int64_t, std::int64_t) { return rt::value_mul(int_value(0), one); });
}

// A numerator longer than n + 1 would be cut silently into a different system.
constexpr std::string_view kImproper =
    "the transfer function must be proper (numerator degree at most the denominator's)";

// The exact values of a trimmed coefficient list, each divided by `lead`.
rt::Result<std::vector<rt::Rational>> exact_divided(const PyValue& coefficients, const rt::Rational& lead) {
  // The entries are read as floats and turned into their exact ratios before dividing, so the
  // quotients carry no rounding.
  std::vector<rt::Rational> out;
  for (const PyValue& x : coefficients.as_list()) {
    OB_TRY(rt::Rational exact, rt::float_as_integer_ratio(x.as_float()));
    out.push_back(exact / lead);
  }
  return out;
}

PyValue fraction_values(const std::vector<rt::Rational>& values) {
  ValueList out;
  for (const rt::Rational& x : values) out.push_back(rt::fraction_value(x));
  return rt::make_list(std::move(out));
}

}  // namespace

PyResult char_poly(const PyValue& A) {
  if (fast_paths_enabled()) {
    if (std::optional<PyValue> exact = char_poly_on_integers(A)) return std::move(*exact);
    if (std::optional<PyValue> floats = char_poly_on_doubles(A)) return std::move(*floats);
  }
  OB_TRY(std::int64_t n, length(A));
  OB_TRY(PyValue a00, entry(A, 0, 0));
  // Multiplying an entry by 0 and adding 1 gives a one of the entries' kind, which then seeds the
  // identity, the zero matrix and the leading coefficient.
  OB_TRY(PyValue zero, rt::value_mul(int_value(0), a00));
  OB_TRY(PyValue one, rt::value_add(int_value(1), zero));
  OB_TRY(PyValue I, scaled_identity(int_value(n), one));
  // Starting from zero makes the first round's A M vanish, so M_1 comes out as the identity.
  OB_TRY(PyValue M, zero_matrix(n, one));
  ValueList coefficients{one};
  ValueList matrices;
  for (std::int64_t k = 1; k <= n; ++k) {
    OB_TRY(PyValue AM, mat_mul(A, M));
    OB_TRY(PyValue cI, mat_scale(I, coefficients.back()));
    OB_TRY(M, mat_add(AM, cI));
    matrices.push_back(M);
    OB_TRY(PyValue AMk, mat_mul(A, M));
    OB_TRY(PyValue t, mat_trace(AMk));
    OB_TRY(PyValue minus_t, rt::value_neg(t));
    OB_TRY(PyValue c, rt::value_truediv(minus_t, int_value(k)));
    coefficients.push_back(std::move(c));
  }
  return rt::make_tuple({rt::make_list(std::move(coefficients)), rt::make_list(std::move(matrices))});
}

PyResult char_poly_coefficients(const PyValue& A) {
  if (fast_paths_enabled()) {
    if (std::optional<PyValue> exact = char_poly_coefficients_on_integers(A)) return std::move(*exact);
  }
  // The general route still builds the recursion matrices and drops them here; it also reaches the
  // doubles path, which this function does not try itself.
  OB_TRY(PyValue pair, char_poly(A));
  return pair.as_tuple()[0];
}

rt::Result<StateSpace> tf_to_ss(const PyValue& num_in, const PyValue& den_in) {
  OB_TRY(PyValue den_trimmed, coef_trim(den_in));
  OB_TRY(PyValue num_trimmed, coef_trim(num_in));
  // A constant denominator would leave a model with no states, and B[0] below needs n to be at
  // least 1.
  if (den_trimmed.as_list().size() < 2) return rt::PyError::index();
  const std::size_t n = den_trimmed.as_list().size() - 1;
  // This check must come before the padding below, where n + 1 - num.size() is unsigned and would
  // wrap.
  if (num_trimmed.as_list().size() > n + 1) return rt::PyError::value(std::string(kImproper));
  OB_TRY(const rt::Rational lead, rt::float_as_integer_ratio(den_trimmed.as_list()[0].as_float()));
  OB_TRY(const std::vector<rt::Rational> den, exact_divided(den_trimmed, lead));
  OB_TRY(std::vector<rt::Rational> num, exact_divided(num_trimmed, lead));
  // Leading zeros line num up with den, so index i means the same power of s in both.
  num.insert(num.begin(), n + 1 - num.size(), rt::Rational(0));
  // D refers into num, so num must not be resized from here on.
  const rt::Rational& D = num[0];
  std::vector<rt::Rational> C, first_row;
  for (std::size_t i = 1; i <= n; ++i) {
    // For (s + 3) / (2s + 4), division by 2 gives num = [1/2, 3/2] and den = [1, 2], so D = 1/2, C
    // = 3/2 - 1/2 * 2 = 1/2 and the first row is -2.
    C.push_back(num[i] - D * den[i]);
    first_row.push_back(-den[i]);
  }
  ValueList rows{fraction_values(first_row)};
  for (std::size_t i = 1; i < n; ++i) {
    std::vector<rt::Rational> row(n, rt::Rational(0));
    row[i - 1] = 1;
    rows.push_back(fraction_values(row));
  }
  std::vector<rt::Rational> B(n, rt::Rational(0));
  B[0] = 1;
  return StateSpace{rt::make_list(std::move(rows)), fraction_values(B), fraction_values(C),
                    rt::fraction_value(D)};
}

rt::Result<TransferFunction> ss_to_tf(const StateSpace& model) {
  if (fast_paths_enabled()) {
    if (std::optional<TransferFunction> on_doubles = ss_to_tf_on_doubles(model))
      return std::move(*on_doubles);
  }
  const auto& [A, B, C, D] = model;
  OB_TRY(std::int64_t n, length(A));
  OB_TRY(PyValue recursion, char_poly(A));
  const auto [den, matrices] = unpack_pair(recursion);
  OB_TRY(PyValue lead, item(den, 0));
  OB_TRY(PyValue first, rt::value_mul(D, lead));
  ValueList num{first};
  for (std::int64_t k = 0; k < n; ++k) {
    // The list counts from 0, so item k is M_(k+1) and pairs with den[k + 1].
    OB_TRY(PyValue Mk, item(matrices, k));
    OB_TRY(PyValue v, mat_vec_mul(Mk, B));
    OB_TRY(PyValue s, vec_dot(C, v));
    OB_TRY(PyValue next, item(den, k + 1));
    OB_TRY(PyValue Dd, rt::value_mul(D, next));
    OB_TRY(PyValue coefficient, rt::value_add(s, Dd));
    num.push_back(std::move(coefficient));
  }
  return TransferFunction{rt::make_list(std::move(num)), den};
}

}  // namespace ob::control
