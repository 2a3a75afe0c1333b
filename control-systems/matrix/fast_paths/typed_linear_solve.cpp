#include "matrix/fast_paths/typed_linear_solve.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "matrix/elimination.h"
#include "matrix/fast_paths/fraction_free_solve.h"
#include "matrix/fast_paths/typed_numbers.h"
#include "runtime/numeric_operands.h"
#include "runtime/work_meter.h"

namespace ob::control {
namespace {

using rt::Kind;
using rt::PyValue;

// Fractions as GMP rationals, bounded in size as the runtime's Fraction arithmetic bounds them;
// the pivot is singular when it is zero.
struct ExactSolveNumbers : FractionNumbers {
  static bool magnitude_below(const Number& x, const Number& y) { return cmp(abs(x), abs(y)) < 0; }

  // The exact solve takes no scale and no steps for its zero test.
  std::uint64_t scale_steps(const std::vector<std::vector<Number>>&, std::size_t) { return 0; }
  std::pair<bool, std::uint64_t> singular(const Number& pivot) const { return {sgn(pivot) == 0, 0}; }

  // row[j] = row[j] - f * pivot[j] for every j; false at the first value past the size bound.
  static bool subtract_multiple(std::vector<Number>& row, const Number& f, const std::vector<Number>& pivot) {
    Number product;
    for (std::size_t j = 0; j < row.size(); ++j) {
      product = f * pivot[j];
      if (!fits(product)) return false;
      row[j] = row[j] - product;
      if (!fits(row[j])) return false;
    }
    return true;
  }
};

// Floats as doubles; the pivot is singular when |pivot| <= 1e-13 * max(scale, 1e-300), the
// scale being the largest |entry| of the matrix.
struct FloatSolveNumbers : DoubleNumbers {
  static bool magnitude_below(Number x, Number y) { return std::fabs(x) < std::fabs(y); }

  // max(abs(x) for row in M for x in row): one comparison per entry after the first.
  std::uint64_t scale_steps(const std::vector<std::vector<Number>>& rows, std::size_t n) {
    scale = std::fabs(rows[0][0]);
    for (std::size_t i = 0; i < rows.size(); ++i) {
      for (std::size_t j = (i == 0 ? 1 : 0); j < n; ++j) {
        if (scale < std::fabs(rows[i][j])) scale = std::fabs(rows[i][j]);
      }
    }
    return rows.size() * n - 1;
  }
  // max(scale, 1e-300), its product with 1e-13 and the comparison: three steps.
  std::pair<bool, std::uint64_t> singular(Number pivot) const {
    const double floor = scale < 1e-300 ? 1e-300 : scale;
    return {std::fabs(pivot) <= 1e-13 * floor, 3};
  }

  // The same on doubles, two entries per instruction: each lane's product and difference round
  // exactly as one entry at a time (no fused multiply-add in this build).
  static bool subtract_multiple(std::vector<Number>& row, Number f, const std::vector<Number>& pivot) {
    using Pair = double __attribute__((vector_size(16)));
    const Pair factor = {f, f};
    const std::size_t width = row.size();
    std::size_t j = 0;
    for (; j + 2 <= width; j += 2) {
      Pair x, y;
      std::memcpy(&x, &row[j], sizeof x);
      std::memcpy(&y, &pivot[j], sizeof y);
      x = x - factor * y;
      std::memcpy(&row[j], &x, sizeof x);
    }
    for (; j < width; ++j) row[j] = row[j] - f * pivot[j];
    return true;
  }

  double scale = 0.0;
};

// The rows of M, each followed by its right-hand side entry or row, when every row of M has n
// entries of the kind and every augmented row the same width.
template <class Numbers>
std::optional<std::vector<std::vector<typename Numbers::Number>>> augmented_rows(const PyValue& M,
                                                                                 const PyValue& b,
                                                                                 bool matrix_form) {
  using Row = std::vector<typename Numbers::Number>;
  const auto append = [](const PyValue& list, Row& row) {
    if (!list.is(Kind::List)) return false;
    for (const PyValue& x : list.as_list()) {
      if (!x.is(Numbers::kind)) return false;
      row.push_back(Numbers::read(x));
    }
    return true;
  };
  if (!M.is(Kind::List) || M.as_list().empty() || b.as_list().size() != M.as_list().size())
    return std::nullopt;
  const std::size_t n = M.as_list().size();
  std::vector<Row> rows;
  rows.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    Row row;
    if (!append(M.as_list()[i], row) || row.size() != n) return std::nullopt;
    const PyValue& rhs = b.as_list()[i];
    if (matrix_form) {
      if (!append(rhs, row)) return std::nullopt;
    } else {
      if (!rhs.is(Numbers::kind)) return std::nullopt;
      row.push_back(Numbers::read(rhs));
    }
    if (!rows.empty() && row.size() != rows[0].size()) return std::nullopt;
    rows.push_back(std::move(row));
  }
  return rows;
}

// The solution as a list of rows (matrix form) or of each row's one entry; nothing when an entry
// is past the size bound, or the steps would pass the work limit.
template <class Numbers>
std::optional<PyValue> solution_value(std::vector<std::vector<typename Numbers::Number>> x, bool matrix_form,
                                      std::uint64_t steps) {
  rt::ValueList solution;
  solution.reserve(x.size());
  for (auto& row : x) {
    rt::ValueList entries;
    for (auto& entry : row) {
      if (!Numbers::fits(entry)) return std::nullopt;
      entries.push_back(Numbers::value(std::move(entry)));
    }
    solution.push_back(matrix_form ? rt::make_list(std::move(entries)) : entries.at(0));
  }
  if (!rt::charge_steps_within_limit(steps)) return std::nullopt;
  return rt::make_list(std::move(solution));
}

template <class Numbers>
std::optional<PyValue> eliminated_solution(std::vector<std::vector<typename Numbers::Number>> rows,
                                           bool matrix_form, std::uint64_t building_steps) {
  TypedElimination<Numbers> elimination(std::move(rows));
  if (!elimination.eliminate()) return std::nullopt;
  auto x = elimination.solution();
  return solution_value<Numbers>(std::move(x), matrix_form, building_steps + elimination.steps());
}

// Whether b is a non-empty list, and whether its first item makes it the matrix form.
std::optional<bool> right_hand_side_form(const PyValue& b) {
  if (!b.is(Kind::List) || b.as_list().empty()) return std::nullopt;
  return b.as_list()[0].is(Kind::List);
}

}  // namespace

std::optional<PyValue> exact_solve_of_rows(RationalRows rows, bool matrix_form,
                                           std::uint64_t building_steps) {
  FractionFreeOutcome outcome = fraction_free_solve(rows);
  switch (outcome.status) {
    case FractionFreeOutcome::Status::Solved:
      return solution_value<ExactSolveNumbers>(std::move(outcome.x), matrix_form,
                                               building_steps + outcome.steps);
    case FractionFreeOutcome::Status::Singular: return std::nullopt;
    case FractionFreeOutcome::Status::Undecided:
    case FractionFreeOutcome::Status::Refused: break;  // never refused: this solve charges no products
  }
  return eliminated_solution<ExactSolveNumbers>(std::move(rows), matrix_form, building_steps);
}

std::optional<PyValue> exact_solve_on_rationals(const PyValue& M, const PyValue& b) {
  const std::optional<bool> matrix_form = right_hand_side_form(b);
  if (!matrix_form) return std::nullopt;
  auto rows = augmented_rows<ExactSolveNumbers>(M, b, *matrix_form);
  if (!rows) return std::nullopt;
  return exact_solve_of_rows(std::move(*rows), *matrix_form, 0);
}

std::optional<PyValue> float_solve_on_doubles(const PyValue& M, const PyValue& b) {
  const std::optional<bool> matrix_form = right_hand_side_form(b);
  if (!matrix_form) return std::nullopt;
  auto rows = augmented_rows<FloatSolveNumbers>(M, b, *matrix_form);
  if (!rows) return std::nullopt;
  return eliminated_solution<FloatSolveNumbers>(std::move(*rows), *matrix_form, 0);
}

}  // namespace ob::control
