#include "matrix/fast_paths/exact_char_poly.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "matrix/fast_paths/exact_size_bound.h"
#include "matrix/fast_paths/machine_integers.h"
#include "matrix/fast_paths/scaled_integers.h"
#include "runtime/numeric_operands.h"
#include "runtime/work_meter.h"

namespace ob::control {
namespace {

using rt::PyValue;
using rt::Rational;
template <class Integer>
using Square = std::vector<Integer>;  // n x n, row by row

// The checked operations on GMP integers: each value held within the exact-size bound (a product
// by the sum of its factors' lengths), so nothing the runtime path forms can pass it.
bool fits(const mpz_class& x) {
  return within_exact_bits(x.get_mpz_t());
}
bool add_product(mpz_class& x, const mpz_class& a, const mpz_class& b) {
  const bool short_factors =
      (mpz_size(a.get_mpz_t()) + mpz_size(b.get_mpz_t())) * GMP_NUMB_BITS <= rt::kMaxExactIntegerBits;
  if (!short_factors &&
      mpz_sizeinbase(a.get_mpz_t(), 2) + mpz_sizeinbase(b.get_mpz_t(), 2) > rt::kMaxExactIntegerBits)
    return false;
  mpz_addmul(x.get_mpz_t(), a.get_mpz_t(), b.get_mpz_t());
  return fits(x);
}
bool add(mpz_class& x, const mpz_class& y) {
  x += y;
  return fits(x);
}
bool divide_exactly(const mpz_class& a, const mpz_class& b, mpz_class& x) {
  if (!mpz_divisible_p(a.get_mpz_t(), b.get_mpz_t())) return false;
  mpz_divexact(x.get_mpz_t(), a.get_mpz_t(), b.get_mpz_t());
  return true;
}

// The same on machine integers.
using ob::control::add_product;
using ob::control::divide_exactly;
bool add(Int128& x, Int128 y) {
  return !__builtin_add_overflow(x, y, &x);
}
void set_gmp(mpz_ptr out, const mpz_class& x) {
  mpz_set(out, x.get_mpz_t());
}
void set_gmp(mpz_ptr out, Int128 x) {
  set_gmp_integer(out, x);
}

// The integer recursion: cb_0 ... cb_n and Mb_1 ... Mb_n.
template <class Integer>
struct IntegerRecursion {
  std::vector<Integer> coefficients;
  std::vector<Square<Integer>> matrices;
};

// Ab M, each entry's sum formed term by term as the runtime path forms it.
template <class Integer>
bool product(const Square<Integer>& Ab, const Square<Integer>& M, std::size_t n, Square<Integer>& out) {
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = 0; j < n; ++j) {
      Integer total = 0;
      for (std::size_t k = 0; k < n; ++k) {
        if (!add_product(total, Ab[i * n + k], M[k * n + j])) return false;
      }
      out[i * n + j] = total;
    }
  }
  return true;
}

// The recursion on Ab = d A; the matrices are kept only when `keep_matrices`.
template <class Integer>
std::optional<IntegerRecursion<Integer>> integer_recursion(const Square<Integer>& Ab, std::size_t n,
                                                           bool keep_matrices) {
  IntegerRecursion<Integer> recursion;
  recursion.coefficients.push_back(1);
  Square<Integer> AM(n * n, 0);  // Ab Mb_0, Mb_0 being zero
  for (std::size_t k = 1; k <= n; ++k) {
    Square<Integer> M = AM;
    for (std::size_t i = 0; i < n; ++i) {
      if (!add(M[i * n + i], recursion.coefficients.back())) return std::nullopt;
    }
    if (!product(Ab, M, n, AM)) return std::nullopt;
    Integer trace = 0;
    for (std::size_t i = 0; i < n; ++i) {
      if (!add(trace, AM[i * n + i])) return std::nullopt;
    }
    Integer coefficient;
    if (!divide_exactly(trace, Integer(-static_cast<long>(k)), coefficient)) return std::nullopt;
    recursion.coefficients.push_back(coefficient);
    if (keep_matrices) recursion.matrices.push_back(std::move(M));
  }
  return recursion;
}

// x / d^power, reduced.
template <class Integer>
Rational rational_over(const Integer& x, const mpz_class& power) {
  Rational q;
  set_gmp(q.get_num_mpz_t(), x);
  if (power != 1) {
    mpz_set(q.get_den_mpz_t(), power.get_mpz_t());
    q.canonicalize();
  }
  return q;
}

template <class Integer>
PyValue fraction_over(const Integer& x, const mpz_class& power) {
  return rt::fraction_value(rational_over(x, power));
}

// d^0 ... d^n, nothing where d^n is past the exact-size bound.
std::optional<std::vector<mpz_class>> denominator_powers(const mpz_class& d, std::size_t n) {
  std::vector<mpz_class> powers{1};
  for (std::size_t k = 1; k <= n; ++k) powers.push_back(powers.back() * d);
  if (!fits(powers.back())) return std::nullopt;
  return powers;
}

template <class Integer>
PyValue matrix_over_power(const Square<Integer>& M, std::size_t n, const mpz_class& power) {
  rt::ValueList rows;
  rows.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    rt::ValueList row;
    row.reserve(n);
    for (std::size_t j = 0; j < n; ++j) row.push_back(fraction_over(M[i * n + j], power));
    rows.push_back(rt::make_list(std::move(row)));
  }
  return rt::make_list(std::move(rows));
}

// The runtime path's steps: 0 * A[0][0] and 1 + it; the identity's n^2 - n off-diagonal products
// and the zero matrix's n^2; then per coefficient two products of n^2 (1 + 2 n) steps, the
// scaling and the sum of n^2 each, the trace's n additions and the division.
std::uint64_t runtime_steps(std::uint64_t n) {
  const std::uint64_t per_coefficient = 2 * n * n * (1 + 2 * n) + 2 * n * n + n + 1;
  return 2 + (n * n - n) + n * n + n * per_coefficient;
}

// cb_n / d^n ... cb_0 / d^0, by ascending power.
template <class Integer>
std::vector<Rational> ascending_coefficients(const IntegerRecursion<Integer>& recursion,
                                             const std::vector<mpz_class>& powers, std::size_t n) {
  std::vector<Rational> p(n + 1);
  for (std::size_t k = 0; k <= n; ++k) p[n - k] = rational_over(recursion.coefficients[k], powers[k]);
  return p;
}

// The coefficients as Fractions cb_k / d^k, and with `with_matrices` the tuple of them and the
// matrices Mb_k / d^(k-1).
template <class Integer>
PyValue recursion_value(const IntegerRecursion<Integer>& recursion, const std::vector<mpz_class>& powers,
                        std::size_t n, bool with_matrices) {
  rt::ValueList coefficients, matrices;
  for (std::size_t k = 0; k <= n; ++k)
    coefficients.push_back(fraction_over(recursion.coefficients[k], powers[k]));
  if (!with_matrices) return rt::make_list(std::move(coefficients));
  for (std::size_t k = 0; k < n; ++k)
    matrices.push_back(matrix_over_power(recursion.matrices[k], n, powers[k]));
  return rt::make_tuple({rt::make_list(std::move(coefficients)), rt::make_list(std::move(matrices))});
}

std::optional<PyValue> recursion_on_integers(const PyValue& A, bool with_matrices) {
  const auto fractions = square_fractions(A);
  if (!fractions) return std::nullopt;
  const std::size_t n = A.as_list().size();
  const ScaledIntegers scaled = scaled_to_integers(*fractions);
  const std::optional<std::vector<mpz_class>> powers = denominator_powers(scaled.denominator, n);
  if (!powers) return std::nullopt;
  std::optional<PyValue> value;
  const std::optional<MachineScaledIntegers> machine = on_machine_integers(scaled);
  if (const auto recursion = machine ? integer_recursion(machine->entries, n, with_matrices) : std::nullopt) {
    value = recursion_value(*recursion, *powers, n, with_matrices);
  } else if (const auto long_recursion = integer_recursion(scaled.entries, n, with_matrices)) {
    value = recursion_value(*long_recursion, *powers, n, with_matrices);
  }
  if (!value || !rt::charge_steps_within_limit(runtime_steps(n))) return std::nullopt;
  return value;
}

}  // namespace

std::optional<PyValue> char_poly_on_integers(const PyValue& A) {
  return recursion_on_integers(A, true);
}

std::optional<PyValue> char_poly_coefficients_on_integers(const PyValue& A) {
  return recursion_on_integers(A, false);
}

std::optional<std::vector<Rational>> char_poly_of_scaled(const ScaledIntegers& A, std::size_t n) {
  const std::optional<std::vector<mpz_class>> powers = denominator_powers(A.denominator, n);
  if (!powers) return std::nullopt;
  const std::optional<MachineScaledIntegers> machine = on_machine_integers(A);
  if (const auto recursion = machine ? integer_recursion(machine->entries, n, false) : std::nullopt)
    return ascending_coefficients(*recursion, *powers, n);
  if (const auto long_recursion = integer_recursion(A.entries, n, false))
    return ascending_coefficients(*long_recursion, *powers, n);
  return std::nullopt;
}

}  // namespace ob::control
