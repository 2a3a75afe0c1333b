#include "matrix/exact_matrix_polynomial.h"

#include <cstddef>
#include <utility>
#include <vector>

#include "matrix/exact_size_bound.h"
#include "runtime/numeric_operands.h"
#include "runtime/work_meter.h"

namespace ob::control {
namespace {

using rt::Kind;
using rt::PyValue;
using rt::Rational;

using Square = std::vector<Rational>;  // row by row

std::optional<Square> fraction_square(const PyValue& A, std::size_t n) {
  if (!A.is(Kind::List) || A.as_list().size() != n) return std::nullopt;
  Square entries;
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
bool horner_step(const Square& A, Square& M, const Rational& c, std::size_t n) {
  Square next(n * n);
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

PyValue fraction_rows(const Square& M, std::size_t n) {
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
  const std::optional<Square> A = fraction_square(A_value, n);
  if (!A) return std::nullopt;
  for (const PyValue& c : a) {
    if (!c.is(Kind::Fraction)) return std::nullopt;
  }
  Square M(n * n);
  for (std::size_t i = 0; i < n; ++i) M[i * n + i] = 1;
  // Two identities (each 0 * 1 off the diagonal), then per step the product, the scaled
  // identity and the sum.
  std::uint64_t steps = 2 * (n * n - n);
  for (std::size_t k = 1; k <= n; ++k) {
    if (!horner_step(*A, M, a[k].as_fraction(), n)) return std::nullopt;
    steps += n * n * (1 + 2 * n) + 2 * n * n;
  }
  if (!rt::charge_steps_within_limit(steps)) return std::nullopt;
  return fraction_rows(M, n);
}

}  // namespace ob::control
