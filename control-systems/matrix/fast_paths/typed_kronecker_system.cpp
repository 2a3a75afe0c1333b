#include "matrix/fast_paths/typed_kronecker_system.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "matrix/fast_paths/integer_kronecker_system.h"
#include "matrix/fast_paths/typed_linear_solve.h"
#include "matrix/fast_paths/typed_numbers.h"
#include "numerics/certified_work.h"
#include "runtime/work_meter.h"

namespace ob::control {
namespace {

using rt::Kind;
using rt::PyValue;

// Rows start from zeros; a negation changes no size.
template <class Number>
struct TypedRows {
  static bool start_row(std::size_t n, std::vector<Number>& row) {
    row.assign(n * n + 1, Number(0));
    return true;
  }
  static bool negate(Number& x) {
    x = -x;
    return true;
  }
};

// Fractions with each sum, difference and product held to the size bound.
struct ExactNumbers : FractionNumbers, TypedRows<rt::Rational> {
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
  static std::optional<PyValue> solve(std::vector<std::vector<Number>> rows, std::uint64_t steps) {
    return exact_solve_of_rows(std::move(rows), false, steps);
  }
};

struct FloatNumbers : DoubleNumbers, TypedRows<double> {
  static bool add(Number& x, Number y) {
    x = x + y;
    return true;
  }
  static bool subtract_product(Number& x, Number y, Number z) {
    x = x - y * z;
    return true;
  }
  static std::optional<PyValue> solve(std::vector<std::vector<Number>> rows, std::uint64_t steps) {
    return float_solve_of_rows(std::move(rows), false, steps);
  }
};

// The n x n entries of M, when it has n rows of n entries of the kind.
template <class Numbers>
std::optional<Square<Numbers>> square_entries(const PyValue& M, std::size_t n) {
  if (!M.is(Kind::List) || M.as_list().size() != n) return std::nullopt;
  Square<Numbers> entries(n);
  for (std::size_t i = 0; i < n; ++i) {
    const PyValue& row = M.as_list()[i];
    if (!row.is(Kind::List) || row.as_list().size() != n) return std::nullopt;
    for (const PyValue& x : row.as_list()) {
      if (!x.is(Numbers::kind)) return std::nullopt;
      entries[i].push_back(Numbers::read(x));
    }
  }
  return entries;
}

template <class Numbers>
std::optional<PyValue> typed_solution(const PyValue& A_value, const PyValue& Q_value, LyapunovForm form) {
  if (!A_value.is(Kind::List)) return std::nullopt;
  const std::size_t n = A_value.as_list().size();
  const auto A = square_entries<Numbers>(A_value, n);
  const auto Q = square_entries<Numbers>(Q_value, n);
  if (!A || !Q || n == 0) return std::nullopt;
  Numbers numbers;
  auto rows = kronecker_rows(numbers, *A, *Q, typename Numbers::Number(1), form);
  if (!rows) return std::nullopt;
  return Numbers::solve(std::move(*rows), kronecker_writing_steps(n, form));
}

}  // namespace

// Every equation starts from [zero] * (n * n): the product n * n and the repetition, two steps;
// then 2 n additions (continuous), or the 1 and n^2 products and differences (discrete).
std::uint64_t kronecker_writing_steps(std::size_t n, LyapunovForm form) {
  const std::uint64_t per_row = form == LyapunovForm::Continuous ? 2 + 2 * n : 2 + 1 + 2 * n * n;
  return n * n * per_row;
}

std::optional<rt::PyResult> symmetric_solution_on_integers(const PyValue& A, const PyValue& Q,
                                                           LyapunovForm form, EliminationWork work) {
  const FractionFreeNumerators solved = kronecker_numerators_on_integers(A, Q, form, work);
  const bool charged = work == EliminationWork::ChargedAsItRuns;
  if (solved.status == FractionFreeOutcome::Status::Refused) return rt::PyResult(solved.refusal);
  // Its work paid for, a singular system is refused here, not eliminated again.
  if (charged && solved.status == FractionFreeOutcome::Status::Singular)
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
  const std::uint64_t steps = kronecker_writing_steps(n, form) + solved.steps + 2 * n * n;
  if (charged) {
    // Its products paid for, the solve answers or is refused here, never run again.
    if (rt::Status paid = charge_certified_work(steps); !paid.ok()) return rt::PyResult(paid.error());
  } else if (!rt::charge_steps_within_limit(steps)) {
    return std::nullopt;
  }
  return rt::PyResult(rt::make_list(std::move(P)));
}

std::optional<PyValue> kronecker_solution_on_typed(const PyValue& A, const PyValue& Q, bool exact,
                                                   LyapunovForm form) {
  return exact ? typed_solution<ExactNumbers>(A, Q, form) : typed_solution<FloatNumbers>(A, Q, form);
}

}  // namespace ob::control
