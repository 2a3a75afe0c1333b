#include "matrix/exact_char_poly.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "matrix/exact_size_bound.h"
#include "matrix/machine_integers.h"
#include "runtime/numeric_operands.h"
#include "runtime/work_meter.h"

namespace ob::control {
namespace {

using rt::Kind;
using rt::PyValue;
using rt::Rational;
using Square = std::vector<Int128>;  // n x n, row by row

// d A on integers with d the least common multiple of the denominators, when A is n x n of
// Fractions and every integer fits.
struct IntegerMatrix {
  Square entries;
  mpz_class denominator = 1;
};

std::optional<IntegerMatrix> scaled_to_integers(const PyValue& A, std::size_t n) {
  std::vector<const Rational*> fractions;
  for (const PyValue& row : A.as_list()) {
    if (!row.is(Kind::List) || row.as_list().size() != n) return std::nullopt;
    for (const PyValue& x : row.as_list()) {
      if (!x.is(Kind::Fraction)) return std::nullopt;
      fractions.push_back(&x.as_fraction());
    }
  }
  IntegerMatrix scaled;
  for (const Rational* x : fractions) mpz_lcm(scaled.denominator.get_mpz_t(), scaled.denominator.get_mpz_t(), x->get_den_mpz_t());
  mpz_class integer;
  for (const Rational* x : fractions) {
    mpz_divexact(integer.get_mpz_t(), scaled.denominator.get_mpz_t(), x->get_den_mpz_t());
    integer *= x->get_num();
    const std::optional<Int128> entry = machine_integer(integer);
    if (!entry) return std::nullopt;
    scaled.entries.push_back(*entry);
  }
  return scaled;
}

// The integer recursion: cb_0 ... cb_n and Mb_1 ... Mb_n.
struct IntegerRecursion {
  std::vector<Int128> coefficients;
  std::vector<Square> matrices;
};

// Ab M, each entry's sum formed term by term as the runtime path forms it.
bool product(const Square& Ab, const Square& M, std::size_t n, Square& out) {
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = 0; j < n; ++j) {
      Int128 total = 0;
      for (std::size_t k = 0; k < n; ++k) {
        if (!add_product(total, Ab[i * n + k], M[k * n + j])) return false;
      }
      out[i * n + j] = total;
    }
  }
  return true;
}

std::optional<IntegerRecursion> integer_recursion(const Square& Ab, std::size_t n) {
  IntegerRecursion recursion;
  recursion.coefficients.push_back(1);
  Square AM(n * n, 0);  // Ab Mb_0, Mb_0 being zero
  for (std::size_t k = 1; k <= n; ++k) {
    Square M = AM;
    for (std::size_t i = 0; i < n; ++i) {
      if (__builtin_add_overflow(M[i * n + i], recursion.coefficients.back(), &M[i * n + i])) return std::nullopt;
    }
    if (!product(Ab, M, n, AM)) return std::nullopt;
    Int128 trace = 0;
    for (std::size_t i = 0; i < n; ++i) {
      if (__builtin_add_overflow(trace, AM[i * n + i], &trace)) return std::nullopt;
    }
    Int128 coefficient;
    if (!divide_exactly(trace, -static_cast<Int128>(k), coefficient)) return std::nullopt;
    recursion.coefficients.push_back(coefficient);
    recursion.matrices.push_back(std::move(M));
  }
  return recursion;
}

// x / d^power as a Fraction.
PyValue fraction_over(Int128 x, const mpz_class& power) {
  Rational q(gmp_integer(x), power);
  if (power != 1) q.canonicalize();
  return rt::fraction_value(std::move(q));
}

PyValue matrix_over_power(const Square& M, std::size_t n, const mpz_class& power) {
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

}  // namespace

std::optional<PyValue> char_poly_on_machine_integers(const PyValue& A) {
  if (!A.is(Kind::List) || A.as_list().empty()) return std::nullopt;
  const std::size_t n = A.as_list().size();
  const std::optional<IntegerMatrix> scaled = scaled_to_integers(A, n);
  if (!scaled) return std::nullopt;
  std::vector<mpz_class> powers{1};  // d^0 ... d^n
  for (std::size_t k = 1; k <= n; ++k) powers.push_back(powers.back() * scaled->denominator);
  if (!within_exact_bound(Rational(powers.back()))) return std::nullopt;
  const std::optional<IntegerRecursion> recursion = integer_recursion(scaled->entries, n);
  if (!recursion || !rt::charge_steps_within_limit(runtime_steps(n))) return std::nullopt;
  rt::ValueList coefficients, matrices;
  for (std::size_t k = 0; k <= n; ++k) coefficients.push_back(fraction_over(recursion->coefficients[k], powers[k]));
  for (std::size_t k = 0; k < n; ++k) matrices.push_back(matrix_over_power(recursion->matrices[k], n, powers[k]));
  return rt::make_tuple({rt::make_list(std::move(coefficients)), rt::make_list(std::move(matrices))});
}

}  // namespace ob::control
