#include "matrix/fast_paths/integer_kronecker_system.h"

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "matrix/fast_paths/scaled_integers.h"
#include "runtime/numeric_operands.h"

namespace ob::control {
namespace {

// The writer's operations on machine integers, each checked for overflow, and on GMP integers,
// which always succeed.
using control::multiply;
using control::subtract_product;

bool add(Int128& x, Int128 y) {
  return !__builtin_add_overflow(x, y, &x);
}
bool negate(Int128& x) {
  return !__builtin_sub_overflow(Int128{0}, x, &x);
}
bool add(mpz_class& x, const mpz_class& y) {
  x += y;
  return true;
}
bool negate(mpz_class& x) {
  mpz_neg(x.get_mpz_t(), x.get_mpz_t());
  return true;
}
bool multiply(const mpz_class& a, const mpz_class& b, mpz_class& x) {
  mpz_mul(x.get_mpz_t(), a.get_mpz_t(), b.get_mpz_t());
  return true;
}
bool subtract_product(mpz_class& x, const mpz_class& a, const mpz_class& b) {
  mpz_submul(x.get_mpz_t(), a.get_mpz_t(), b.get_mpz_t());
  return true;
}

// A = Ab / d and Q = Qb / e on integers of one kind, n x n each, with d^2.
template <class Integer>
struct ScaledOperands {
  std::vector<Integer> A;
  std::vector<Integer> Q;
  Integer d;
  Integer d_squared;
  std::size_t n = 0;
};

template <class Integer>
using Row = std::vector<Integer>;

// Equation (i, j) times d, its right-hand side times d e: X[k][j] gains Ab[k][i] and X[i][k]
// gains Ab[k][j]; the right-hand side -d Qb[i][j].
template <class Integer>
bool write_continuous(const ScaledOperands<Integer>& s, std::size_t i, std::size_t j, Row<Integer>& row) {
  const std::size_t n = s.n;
  for (std::size_t k = 0; k < n; ++k) {
    if (!add(row[k * n + j], s.A[k * n + i]) || !add(row[i * n + k], s.A[k * n + j])) return false;
  }
  return multiply(s.Q[i * n + j], s.d, row[n * n]) && negate(row[n * n]);
}

// Equation (i, j) times d^2, its right-hand side times d^2 e: X[i][j] gains d^2, X[k][l] loses
// Ab[k][i] Ab[l][j]; the right-hand side d^2 Qb[i][j].
template <class Integer>
bool write_discrete(const ScaledOperands<Integer>& s, std::size_t i, std::size_t j, Row<Integer>& row) {
  const std::size_t n = s.n;
  row[i * n + j] = s.d_squared;
  for (std::size_t k = 0; k < n; ++k) {
    for (std::size_t l = 0; l < n; ++l) {
      if (!subtract_product(row[k * n + l], s.A[k * n + i], s.A[l * n + j])) return false;
    }
  }
  return multiply(s.Q[i * n + j], s.d_squared, row[n * n]);
}

// The n^2 rows, each with the common scale d or d^2; nothing where a value does not fit.
template <class Integer, class Rows>
std::optional<Rows> written_rows(const ScaledOperands<Integer>& s, LyapunovForm form) {
  const std::size_t n = s.n;
  Rows system;
  system.rows.reserve(n * n);
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = 0; j < n; ++j) {
      Row<Integer> row(n * n + 1, Integer(0));
      const bool written =
          form == LyapunovForm::Continuous ? write_continuous(s, i, j, row) : write_discrete(s, i, j, row);
      if (!written) return std::nullopt;
      system.rows.push_back(std::move(row));
    }
  }
  system.scales.assign(n * n, form == LyapunovForm::Continuous ? s.d : s.d_squared);
  return system;
}

// The same operands on machine integers, when every one fits.
std::optional<ScaledOperands<Int128>> machine_operands(const ScaledOperands<mpz_class>& s) {
  ScaledOperands<Int128> machine{{}, {}, 0, 0, s.n};
  for (const auto& [from, to] : {std::pair(&s.A, &machine.A), std::pair(&s.Q, &machine.Q)}) {
    for (const mpz_class& x : *from) {
      const std::optional<Int128> value = machine_integer(x);
      if (!value) return std::nullopt;
      to->push_back(*value);
    }
  }
  const std::optional<Int128> d = machine_integer(s.d);
  const std::optional<Int128> d_squared = machine_integer(s.d_squared);
  if (!d || !d_squared) return std::nullopt;
  machine.d = *d;
  machine.d_squared = *d_squared;
  return machine;
}

// Operands this short leave the runtime writer's coefficients (sums of two entries of A over d,
// or 1 less sums of products of two over d^2) far within the exact-size bound.
bool short_enough(const ScaledIntegers& x) {
  const std::uint64_t limit = rt::kMaxExactIntegerBits / 8;
  if (mpz_sizeinbase(x.denominator.get_mpz_t(), 2) > limit) return false;
  for (const mpz_class& entry : x.entries) {
    if (mpz_sizeinbase(entry.get_mpz_t(), 2) > limit) return false;
  }
  return true;
}

}  // namespace

FractionFreeNumerators kronecker_numerators_on_integers(const rt::PyValue& A, const rt::PyValue& Q,
                                                        LyapunovForm form) {
  const auto a = square_fractions(A);
  const auto q = square_fractions(Q);
  if (!a || !q || q->size() != a->size()) return FractionFreeNumerators{};
  ScaledIntegers scaled_a = scaled_to_integers(*a);
  ScaledIntegers scaled_q = scaled_to_integers(*q);
  if (!short_enough(scaled_a) || !short_enough(scaled_q)) return FractionFreeNumerators{};
  const ScaledOperands<mpz_class> operands{std::move(scaled_a.entries), std::move(scaled_q.entries),
                                           scaled_a.denominator, scaled_a.denominator * scaled_a.denominator,
                                           A.as_list().size()};
  FractionFreeNumerators solved;
  if (const std::optional<ScaledOperands<Int128>> machine = machine_operands(operands)) {
    if (auto system = written_rows<Int128, MachineIntegerRows>(*machine, form)) {
      solved = fraction_free_numerators(std::move(*system));
    }
  }
  if (solved.status == FractionFreeOutcome::Status::Undecided) {
    solved = fraction_free_numerators(*written_rows<mpz_class, GmpIntegerRows>(operands, form));
  }
  // The right-hand sides were written e times too large.
  solved.determinant *= scaled_q.denominator;
  return solved;
}

}  // namespace ob::control
