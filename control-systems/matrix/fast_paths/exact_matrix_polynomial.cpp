#include "matrix/fast_paths/exact_matrix_polynomial.h"

#include <cstddef>
#include <utility>
#include <vector>

#include "matrix/fast_paths/exact_size_bound.h"
#include "matrix/fast_paths/machine_integers.h"
#include "runtime/numeric_operands.h"
#include "runtime/work_meter.h"

namespace ob::control {
namespace {

using rt::Kind;
using rt::PyValue;
using rt::Rational;

using RationalSquare = std::vector<Rational>;  // row by row

std::optional<RationalSquare> fraction_square(const PyValue& A, std::size_t n) {
  if (!A.is(Kind::List) || A.as_list().size() != n) return std::nullopt;
  RationalSquare entries;
  entries.reserve(n * n);
  for (const PyValue& row : A.as_list()) {
    if (!row.is(Kind::List) || row.as_list().size() != n) return std::nullopt;
    for (const PyValue& x : row.as_list()) {
      if (!x.is(Kind::Fraction)) return std::nullopt;
      entries.push_back(x.as_fraction());
    }
  }
  return entries;
}

// A M + c I: each product entry from 0 and its terms in order (a zero term leaves the sum, which
// fits), then c added on the diagonal; false at a value past the size bound.
bool horner_step(const RationalSquare& A, RationalSquare& M, const Rational& c, std::size_t n) {
  RationalSquare next(n * n);
  Rational term;
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = 0; j < n; ++j) {
      Rational& total = next[i * n + j];
      for (std::size_t k = 0; k < n; ++k) {
        const Rational& x = A[i * n + k];
        const Rational& y = M[k * n + j];
        if (sgn(x) == 0 || sgn(y) == 0) continue;
        mpq_mul(term.get_mpq_t(), x.get_mpq_t(), y.get_mpq_t());
        if (!within_exact_bound(term)) return false;
        total += term;
        if (!within_exact_bound(total)) return false;
      }
    }
    next[i * n + i] += c;
    if (!within_exact_bound(next[i * n + i])) return false;
  }
  M = std::move(next);
  return true;
}

using IntegerSquare = std::vector<Int128>;  // row by row

// The entries as machine integers when every one is an integer that fits.
std::optional<IntegerSquare> integer_entries(const RationalSquare& entries) {
  IntegerSquare integers;
  integers.reserve(entries.size());
  for (const Rational& x : entries) {
    const std::optional<Int128> value = machine_integer(x);
    if (!value) return std::nullopt;
    integers.push_back(*value);
  }
  return integers;
}

// The Horner step on machine integers; false at a value that does not fit. Every product and
// partial sum the runtime path forms is then one of these integers, far within the size bound.
bool horner_step(const IntegerSquare& A, IntegerSquare& M, Int128 c, std::size_t n) {
  IntegerSquare next(n * n, 0);
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = 0; j < n; ++j) {
      for (std::size_t k = 0; k < n; ++k) {
        if (!add_product(next[i * n + j], A[i * n + k], M[k * n + j])) return false;
      }
    }
    if (__builtin_add_overflow(next[i * n + i], c, &next[i * n + i])) return false;
  }
  M = std::move(next);
  return true;
}

// alpha(A) into M by Horner's scheme on either kind of number; false at a value that does not fit.
template <class Number>
bool horner_scheme(const std::vector<Number>& A, const std::vector<Number>& a, std::size_t n,
                   std::vector<Number>& M) {
  M.assign(n * n, Number(0));
  for (std::size_t i = 0; i < n; ++i) M[i * n + i] = 1;
  for (std::size_t k = 1; k <= n; ++k) {
    if (!horner_step(A, M, a[k], n)) return false;
  }
  return true;
}

// alpha(A) on machine integers when A and the coefficients are integers (integer plants, and
// targets with integer roots), else on GMP rationals; nothing at a value past the size bound.
std::optional<RationalSquare> matrix_polynomial(const RationalSquare& A, const RationalSquare& a,
                                                std::size_t n) {
  const std::optional<IntegerSquare> A_integers = integer_entries(A);
  const std::optional<IntegerSquare> a_integers = integer_entries(a);
  IntegerSquare integer_result;
  RationalSquare result(n * n);
  if (A_integers && a_integers && horner_scheme(*A_integers, *a_integers, n, integer_result)) {
    for (std::size_t i = 0; i < n * n; ++i) set_gmp_integer(result[i].get_num_mpz_t(), integer_result[i]);
    return result;
  }
  if (!horner_scheme(A, a, n, result)) return std::nullopt;
  return result;
}

PyValue fraction_rows(const RationalSquare& M, std::size_t n) {
  rt::ValueList rows;
  rows.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    rt::ValueList row;
    row.reserve(n);
    for (std::size_t j = 0; j < n; ++j) row.push_back(rt::fraction_value(M[i * n + j]));
    rows.push_back(rt::make_list(std::move(row)));
  }
  return rt::make_list(std::move(rows));
}

}  // namespace

std::optional<PyValue> polynomial_of_matrix_on_rationals(const PyValue& A_value, const rt::ValueList& a,
                                                         std::int64_t n_value) {
  if (n_value <= 0 || a.size() != static_cast<std::size_t>(n_value) + 1) return std::nullopt;
  const std::size_t n = static_cast<std::size_t>(n_value);
  const std::optional<RationalSquare> A = fraction_square(A_value, n);
  if (!A) return std::nullopt;
  RationalSquare coefficients;
  for (const PyValue& c : a) {
    if (!c.is(Kind::Fraction)) return std::nullopt;
    coefficients.push_back(c.as_fraction());
  }
  const std::optional<RationalSquare> M = matrix_polynomial(*A, coefficients, n);
  // Two identities (each 0 * 1 off the diagonal), then per step the product, the scaled
  // identity and the sum.
  const std::uint64_t steps = 2 * (n * n - n) + n * (n * n * (1 + 2 * n) + 2 * n * n);
  if (!M || !rt::charge_steps_within_limit(steps)) return std::nullopt;
  return fraction_rows(*M, n);
}

}  // namespace ob::control
