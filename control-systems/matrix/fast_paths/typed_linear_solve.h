#pragma once
// The linear solve computed on typed numbers in place: exact rationals when every entry is a
// Fraction, plain doubles when every entry is a float. The float solve follows the
// runtime-value solve (linear_solve.cpp) operation for operation: the same pivots, the same
// singularity test, the same row operations in the same order, so the same bits. The exact
// solve is fraction-free (fraction_free_solve.h) where that is proven to give the runtime
// path's answer, refusals and steps, and otherwise the runtime path's elimination on GMP
// rationals. Either charges the work meter the runtime path's steps at once. They save a
// runtime value and a dispatch per entry operation, which is most of the time of the large
// systems of the Lyapunov, Gramian and Riccati capabilities.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "runtime/value.h"

namespace ob::control {

// The solution of M x = b (b a vector or a matrix of rows) when M is a square list of rows of
// Fractions and b holds Fractions. Nothing, and the meter untouched, for other operands, a
// singular matrix, an entry past the exact-size bound or the work limit: the runtime-value
// solve then runs and answers or fails where it should.
std::optional<rt::PyValue> exact_solve_on_rationals(const rt::PyValue& M, const rt::PyValue& b);

// The same with floats throughout, and the floating-point singularity test.
std::optional<rt::PyValue> float_solve_on_doubles(const rt::PyValue& M, const rt::PyValue& b);

// The same solves of augmented rows [M | b] already typed (n rows, each n entries followed by the
// right-hand side: one in the vector form), for a caller that built them on typed numbers: its
// `building_steps` are charged with the solve's, all or nothing.
using RationalRows = std::vector<std::vector<rt::Rational>>;
using FloatRows = std::vector<std::vector<double>>;
std::optional<rt::PyValue> exact_solve_of_rows(RationalRows rows, bool matrix_form,
                                               std::uint64_t building_steps);
std::optional<rt::PyValue> float_solve_of_rows(FloatRows rows, bool matrix_form,
                                               std::uint64_t building_steps);
// The one elimination of every number kind, specialised by its `Entries`: the number type, its
// magnitude comparison, its singularity test (with the scale it needs and the steps it takes),
// the row update and the size bound of exact values. Gauss-Jordan elimination with the largest
// pivot, counting the runtime's work steps; false where the runtime would refuse an entry past
// its size bound, or the matrix is singular.
template <class Entries>
class TypedElimination {
 public:
  using Number = typename Entries::Number;
  using Row = std::vector<Number>;

  explicit TypedElimination(std::vector<Row> rows) : A_(std::move(rows)) {}

  bool eliminate() {
    const std::size_t n = A_.size();
    steps_ += entries_.scale_steps(A_, n);
    for (std::size_t c = 0; c < n; ++c) {
      const std::size_t p = pivot_row(c);
      const auto [singular, test_steps] = entries_.singular(A_[p][c]);
      steps_ += test_steps;
      if (singular) return false;
      std::swap(A_[c], A_[p]);
      for (std::size_t r = 0; r < n; ++r) {
        if (r != c && A_[r][c] != 0 && !subtract_pivot_multiple(r, c)) return false;
      }
    }
    return true;
  }

  // Each unknown: its right-hand side over its pivot.
  std::vector<Row> solution() {
    const std::size_t n = A_.size();
    std::vector<Row> x(n);
    for (std::size_t i = 0; i < n; ++i) {
      for (std::size_t j = n; j < A_[i].size(); ++j) {
        x[i].push_back(A_[i][j] / A_[i][i]);
        ++steps_;
      }
    }
    return x;
  }

  std::uint64_t steps() const { return steps_; }

 private:
  // The row from c on with the largest |A[r][c]|, the first of equals: one comparison each.
  std::size_t pivot_row(std::size_t c) {
    std::size_t p = c;
    for (std::size_t r = c + 1; r < A_.size(); ++r) {
      if (Entries::magnitude_below(A_[p][c], A_[r][c])) p = r;
      ++steps_;
    }
    return p;
  }

  // Row r becomes [x - f * y for x, y in zip(A[r], A[c])] with f = A[r][c] / A[c][c].
  bool subtract_pivot_multiple(std::size_t r, std::size_t c) {
    const Number f = A_[r][c] / A_[c][c];
    if (!Entries::fits(f)) return false;
    if (!Entries::subtract_multiple(A_[r], f, A_[c])) return false;
    steps_ += 1 + 2 * A_[r].size();
    return true;
  }

  std::vector<Row> A_;
  Entries entries_;
  std::uint64_t steps_ = 0;
};

}  // namespace ob::control
