#include "matrix/fast_paths/integer_kronecker_system.h"

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "matrix/fast_paths/scaled_integers.h"

namespace ob::control {
namespace {

using Row = std::vector<Int128>;

// A and Q on machine integers, n x n each.
struct ScaledOperands {
  MachineScaledIntegers A;
  MachineScaledIntegers Q;
  std::size_t n = 0;
};

std::optional<ScaledOperands> scaled_operands(const rt::PyValue& A, const rt::PyValue& Q) {
  const auto a = square_fractions(A);
  const auto q = square_fractions(Q);
  if (!a || !q || q->size() != a->size()) return std::nullopt;
  auto machine_a = on_machine_integers(scaled_to_integers(*a));
  auto machine_q = on_machine_integers(scaled_to_integers(*q));
  if (!machine_a || !machine_q) return std::nullopt;
  return ScaledOperands{std::move(*machine_a), std::move(*machine_q), A.as_list().size()};
}

bool add(Int128& x, Int128 y) {
  return !__builtin_add_overflow(x, y, &x);
}

// Every entry times `factor`.
bool scale_row(Row& row, Int128 factor) {
  if (factor == 1) return true;
  for (Int128& x : row) {
    if (!multiply(x, factor, x)) return false;
  }
  return true;
}

// Equation (i, j) times d e: X[k][j] gains Ab[k][i] and X[i][k] gains Ab[k][j], then every
// coefficient times e; the right-hand side -d Qb[i][j].
bool write_continuous(const ScaledOperands& s, std::size_t i, std::size_t j, Row& row) {
  const std::size_t n = s.n;
  const std::vector<Int128>& A = s.A.entries;
  for (std::size_t k = 0; k < n; ++k) {
    if (!add(row[k * n + j], A[k * n + i]) || !add(row[i * n + k], A[k * n + j])) return false;
  }
  Int128 rhs;
  if (!scale_row(row, s.Q.denominator) || !multiply(s.Q.entries[i * n + j], s.A.denominator, rhs) ||
      __builtin_sub_overflow(Int128{0}, rhs, &row[n * n]))
    return false;
  return true;
}

// Equation (i, j) times d^2 e: X[i][j] gains d^2, X[k][l] loses Ab[k][i] Ab[l][j], then every
// coefficient times e; the right-hand side d^2 Qb[i][j].
bool write_discrete(const ScaledOperands& s, Int128 d_squared, std::size_t i, std::size_t j, Row& row) {
  const std::size_t n = s.n;
  const std::vector<Int128>& A = s.A.entries;
  row[i * n + j] = d_squared;
  for (std::size_t k = 0; k < n; ++k) {
    for (std::size_t l = 0; l < n; ++l) {
      if (!subtract_product(row[k * n + l], A[k * n + i], A[l * n + j])) return false;
    }
  }
  return scale_row(row, s.Q.denominator) && multiply(s.Q.entries[i * n + j], d_squared, row[n * n]);
}

std::optional<MachineIntegerRows> written_rows(const ScaledOperands& s, LyapunovForm form) {
  const std::size_t n = s.n;
  Int128 d_squared, scale;
  if (!multiply(s.A.denominator, s.A.denominator, d_squared)) return std::nullopt;
  const Int128 d_power = form == LyapunovForm::Continuous ? s.A.denominator : d_squared;
  if (!multiply(d_power, s.Q.denominator, scale)) return std::nullopt;
  MachineIntegerRows system;
  system.rows.reserve(n * n);
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = 0; j < n; ++j) {
      Row row(n * n + 1, 0);
      const bool written = form == LyapunovForm::Continuous ? write_continuous(s, i, j, row)
                                                            : write_discrete(s, d_squared, i, j, row);
      if (!written) return std::nullopt;
      system.rows.push_back(std::move(row));
    }
  }
  system.scales.assign(n * n, scale);
  return system;
}

}  // namespace

FractionFreeOutcome kronecker_outcome_on_machine_integers(const rt::PyValue& A, const rt::PyValue& Q,
                                                          LyapunovForm form) {
  const std::optional<ScaledOperands> operands = scaled_operands(A, Q);
  if (!operands) return FractionFreeOutcome{};
  std::optional<MachineIntegerRows> system = written_rows(*operands, form);
  if (!system) return FractionFreeOutcome{};
  return fraction_free_solve_on_machine_integers(std::move(*system));
}

}  // namespace ob::control
