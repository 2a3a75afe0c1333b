#include "matrix/exact_solve_on_rationals.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "runtime/numeric_operands.h"
#include "runtime/work_meter.h"

namespace ob::control {
namespace {

using rt::Kind;
using rt::PyValue;
using rt::Rational;

using RationalRow = std::vector<Rational>;

// Appends the Fractions of a list to `row`; false when it is no list or an item is no Fraction.
bool append_fractions(const PyValue& list, RationalRow& row) {
  if (!list.is(Kind::List)) return false;
  for (const PyValue& x : list.as_list()) {
    if (!x.is(Kind::Fraction)) return false;
    row.push_back(x.as_fraction());
  }
  return true;
}

// The rows of M, each followed by its right-hand side entry or row, when every row of M has n
// Fractions and every right-hand side row the same width.
std::optional<std::vector<RationalRow>> augmented_rows(const PyValue& M, const PyValue& b, bool matrix_form) {
  if (!M.is(Kind::List) || !b.is(Kind::List) || b.as_list().size() != M.as_list().size()) return std::nullopt;
  const std::size_t n = M.as_list().size();
  std::vector<RationalRow> rows;
  rows.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    RationalRow row;
    if (!append_fractions(M.as_list()[i], row) || row.size() != n) return std::nullopt;
    const PyValue& rhs = b.as_list()[i];
    if (matrix_form) {
      if (!append_fractions(rhs, row)) return std::nullopt;
    } else {
      if (!rhs.is(Kind::Fraction)) return std::nullopt;
      row.push_back(rhs.as_fraction());
    }
    if (!rows.empty() && row.size() != rows[0].size()) return std::nullopt;
    rows.push_back(std::move(row));
  }
  return rows;
}

// The elimination, counting the runtime's work steps; false where the runtime's Fraction
// arithmetic would refuse an entry past its size bound, or the matrix is singular.
class RationalElimination {
 public:
  explicit RationalElimination(std::vector<RationalRow> rows) : A_(std::move(rows)) {}

  bool eliminate() {
    const std::size_t n = A_.size();
    for (std::size_t c = 0; c < n; ++c) {
      const std::size_t p = pivot_row(c);
      if (sgn(A_[p][c]) == 0) return false;
      std::swap(A_[c], A_[p]);
      for (std::size_t r = 0; r < n; ++r) {
        if (r != c && sgn(A_[r][c]) != 0 && !subtract_pivot_multiple(r, c)) return false;
      }
    }
    return true;
  }

  // Each unknown: its right-hand side over its pivot, as a list (matrix form) or alone.
  std::optional<PyValue> solution(bool matrix_form) {
    const std::size_t n = A_.size();
    rt::ValueList solution;
    solution.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
      rt::ValueList x;
      for (std::size_t j = n; j < A_[i].size(); ++j) {
        Rational q = A_[i][j] / A_[i][i];
        if (!fits(q)) return std::nullopt;
        x.push_back(rt::fraction_value(std::move(q)));
        ++steps_;
      }
      solution.push_back(matrix_form ? rt::make_list(std::move(x)) : x.at(0));
    }
    return rt::make_list(std::move(solution));
  }

  std::uint64_t steps() const { return steps_; }

 private:
  static bool fits(const Rational& q) {
    return !rt::exceeds_exact_bits(q.get_num_mpz_t()) && !rt::exceeds_exact_bits(q.get_den_mpz_t());
  }

  // The row from c on with the largest |A[r][c]|, the first of equals: one comparison each.
  std::size_t pivot_row(std::size_t c) {
    std::size_t p = c;
    for (std::size_t r = c + 1; r < A_.size(); ++r) {
      if (cmp(abs(A_[p][c]), abs(A_[r][c])) < 0) p = r;
      ++steps_;
    }
    return p;
  }

  // Row r becomes [x - f * y for x, y in zip(A[r], A[c])] with f = A[r][c] / A[c][c].
  bool subtract_pivot_multiple(std::size_t r, std::size_t c) {
    const Rational f = A_[r][c] / A_[c][c];
    if (!fits(f)) return false;
    RationalRow& row = A_[r];
    const RationalRow& pivot = A_[c];
    Rational product;
    for (std::size_t j = 0; j < row.size(); ++j) {
      product = f * pivot[j];
      if (!fits(product)) return false;
      row[j] -= product;
      if (!fits(row[j])) return false;
    }
    steps_ += 1 + 2 * row.size();
    return true;
  }

  std::vector<RationalRow> A_;
  std::uint64_t steps_ = 0;
};

}  // namespace

std::optional<PyValue> exact_solve_on_rationals(const PyValue& M, const PyValue& b) {
  if (!b.is(Kind::List) || b.as_list().empty()) return std::nullopt;
  const bool matrix_form = b.as_list()[0].is(Kind::List);
  std::optional<std::vector<RationalRow>> rows = augmented_rows(M, b, matrix_form);
  if (!rows) return std::nullopt;
  RationalElimination elimination(std::move(*rows));
  if (!elimination.eliminate()) return std::nullopt;
  std::optional<PyValue> solution = elimination.solution(matrix_form);
  if (!solution || !rt::charge_steps_within_limit(elimination.steps())) return std::nullopt;
  return solution;
}

}  // namespace ob::control
