#include "matrix/fast_paths/typed_kronecker_system.h"

#include <gmpxx.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "matrix/fast_paths/fraction_free_solve.h"
#include "matrix/fast_paths/integer_kronecker_system.h"
#include "matrix/fast_paths/typed_linear_solve.h"
#include "matrix/fast_paths/typed_numbers.h"
#include "matrix/kronecker_rows.h"
#include "numerics/certified_work.h"
#include "runtime/value.h"

namespace ob::control {
namespace {

using rt::Kind;
using rt::PyValue;

// Fractions with each sum, difference and product held to the size bound; rows start from
// zeros, and a negation changes no size.
struct ExactNumbers : FractionNumbers {
  static bool start_row(std::size_t n, std::vector<Number>& row) {
    row.assign(n * n + 1, Number(0));
    return true;
  }
  static bool add(Number& x, const Number& y) {
    x += y;
    return fits(x);
  }
  static bool subtract_product(Number& x, const Number& y, const Number& z) {
    Number product = y * z;
    if (!fits(product)) return false;
    x -= product;
    return fits(x);
  }
  static bool negate(Number& x) {
    x = -x;
    return true;
  }
};

// The n x n entries of M, when it has n rows of n Fractions.
std::optional<Square<ExactNumbers>> square_entries(const PyValue& M, std::size_t n) {
  if (!M.is(Kind::List) || M.as_list().size() != n) return std::nullopt;
  Square<ExactNumbers> entries(n);
  for (std::size_t i = 0; i < n; ++i) {
    const PyValue& row = M.as_list()[i];
    if (!row.is(Kind::List) || row.as_list().size() != n) return std::nullopt;
    for (const PyValue& x : row.as_list()) {
      if (!x.is(ExactNumbers::kind)) return std::nullopt;
      entries[i].push_back(ExactNumbers::read(x));
    }
  }
  return entries;
}

// The work steps of writing the n^2 equations, as the runtime-value writer takes them: every
// equation starts from [zero] * (n * n), the product n * n and the repetition, two
// steps; then 2 n additions (continuous), or the 1 and n^2 products and differences (discrete).
std::uint64_t kronecker_writing_steps(std::size_t n, LyapunovForm form) {
  const std::uint64_t per_row = form == LyapunovForm::Continuous ? 2 + 2 * n : 2 + 1 + 2 * n * n;
  return n * n * per_row;
}

}  // namespace

std::optional<rt::PyResult> symmetric_solution_on_integers(const PyValue& A, const PyValue& Q,
                                                           LyapunovForm form) {
  const FractionFreeNumerators solved = kronecker_numerators_on_integers(A, Q, form);
  if (solved.status == FractionFreeOutcome::Status::Refused) return rt::PyResult(solved.refusal);
  // Its work paid for, a singular system is refused here, not eliminated again.
  if (solved.status == FractionFreeOutcome::Status::Singular)
    return rt::PyResult(rt::PyError::value(kKroneckerBreakdown));
  if (solved.status != FractionFreeOutcome::Status::Solved) return std::nullopt;
  const std::size_t n = A.as_list().size();
  // X[i][j] = x_ij / det, so (X[i][j] + X[j][i]) / 2 = (x_ij + x_ji) / (2 det), reduced once.
  std::vector<PyValue> entries(n * n);
  rt::Rational half_sum;
  mpz_class twice_determinant = solved.determinant;
  mpz_mul_2exp(twice_determinant.get_mpz_t(), twice_determinant.get_mpz_t(), 1);
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = i; j < n; ++j) {
      mpz_add(half_sum.get_num_mpz_t(), solved.numerators[i * n + j].get_mpz_t(),
              solved.numerators[j * n + i].get_mpz_t());
      half_sum.get_den() = twice_determinant;
      half_sum.canonicalize();
      entries[i * n + j] = rt::fraction_value(half_sum);
      entries[j * n + i] = entries[i * n + j];
    }
  }
  rt::ValueList P;
  P.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    P.push_back(rt::make_list(rt::ValueList(entries.begin() + i * n, entries.begin() + (i + 1) * n)));
  }
  // Its products paid for, the solve answers or is refused here, never run again.
  const std::uint64_t steps = kronecker_writing_steps(n, form) + solved.steps + 2 * n * n;
  if (rt::Status paid = charge_certified_work(steps); !paid.ok()) return rt::PyResult(paid.error());
  return rt::PyResult(rt::make_list(std::move(P)));
}

std::optional<PyValue> kronecker_solution_on_typed(const PyValue& A_value, const PyValue& Q_value,
                                                   LyapunovForm form) {
  if (!A_value.is(Kind::List)) return std::nullopt;
  const std::size_t n = A_value.as_list().size();
  const auto A = square_entries(A_value, n);
  const auto Q = square_entries(Q_value, n);
  if (!A || !Q || n == 0) return std::nullopt;
  ExactNumbers numbers;
  auto rows = kronecker_rows(numbers, *A, *Q, rt::Rational(1), form);
  if (!rows) return std::nullopt;
  return exact_solve_of_rows(std::move(*rows), false, kronecker_writing_steps(n, form));
}

}  // namespace ob::control
