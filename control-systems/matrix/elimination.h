#pragma once
// Gauss-Jordan elimination, written once for every number kind that solves a dense system: runtime
// values (linear_solve.cpp), and on typed numbers Fractions and doubles
// (fast_paths/typed_linear_solve). Each kind supplies its steps; the order of the
// steps, and so every pivot, bit and counted work step, is the one below.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace ob::control {

// The one elimination of every number kind: Gauss-Jordan elimination with the largest pivot on
// the augmented rows [M | b], the first of equal pivots kept, then each unknown its right-hand
// side over its pivot. `Entries` takes each step at its place in the rows A, as its number kind
// computes it, and answers false (or nothing) where the step stops the solve: a singular pivot,
// an exact value past its size bound, or a runtime error that the entries keep for their caller.
//   take_scale(A)                     what the singularity test needs of the matrix, first of all
//   magnitude_below(A, p, r, c)       |A[p][c]| < |A[r][c]|
//   usable_pivot(A, p, c)             whether A[p][c] is no singular pivot
//   is_zero(A, r, c)                  A[r][c] == 0
//   subtract_pivot_multiple(A, r, c)  row r less A[r][c] / A[c][c] times row c
//   quotient(A, i, j)                 A[i][j] / A[i][i]
// The right-hand sides are the columns from n to the width of the first row. Typed numbers take
// their steps by TypedEntries below, runtime values by linear_solve.cpp's.
template <class Entries>
class Elimination {
 public:
  using Number = typename Entries::Number;
  using Row = std::vector<Number>;

  explicit Elimination(std::vector<Row> rows, Entries entries = {})
      : A_(std::move(rows)), width_(A_.empty() ? 0 : A_[0].size()), entries_(std::move(entries)) {}

  bool eliminate() {
    const std::size_t n = A_.size();
    if (!entries_.take_scale(A_)) return false;
    for (std::size_t c = 0; c < n; ++c) {
      const std::optional<std::size_t> p = pivot_row(c);
      if (!p || !entries_.usable_pivot(A_, *p, c)) return false;
      std::swap(A_[c], A_[*p]);
      for (std::size_t r = 0; r < n; ++r) {
        if (r != c && !clear_entry(r, c)) return false;
      }
    }
    return divide_by_pivots();
  }

  // The unknowns that eliminate() found, a row of them for each row of A, handed over once.
  std::vector<Row> solution() { return std::move(x_); }
  // The work steps the entries counted (typed numbers; runtime values charge the meter themselves).
  std::uint64_t steps() const { return entries_.steps(); }
  const Entries& entries() const { return entries_; }

 private:
  // The row from c on with the largest |A[r][c]|, the first of equals.
  std::optional<std::size_t> pivot_row(std::size_t c) {
    std::size_t p = c;
    for (std::size_t r = c + 1; r < A_.size(); ++r) {
      const std::optional<bool> larger = entries_.magnitude_below(A_, p, r, c);
      if (!larger) return std::nullopt;
      if (*larger) p = r;
    }
    return p;
  }

  // Row r without its entry in pivot column c, unless that is zero.
  bool clear_entry(std::size_t r, std::size_t c) {
    const std::optional<bool> zero = entries_.is_zero(A_, r, c);
    return zero && (*zero || entries_.subtract_pivot_multiple(A_, r, c));
  }

  bool divide_by_pivots() {
    const std::size_t n = A_.size();
    x_.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
      for (std::size_t j = n; j < width_; ++j) {
        std::optional<Number> x = entries_.quotient(A_, i, j);
        if (!x) return false;
        x_[i].push_back(std::move(*x));
      }
    }
    return true;
  }

  std::vector<Row> A_;
  std::size_t width_;
  Entries entries_;
  std::vector<Row> x_;
};

// A typed number kind as the elimination's entries, its rows all of one width. `Numbers` gives
// the number type, its magnitude comparison, its singularity test (with the scale it needs and
// the steps it takes), the row update and the size bound of exact values. Each step counts the
// runtime's work steps for it, which the typed solves charge at once.
template <class Numbers>
class TypedEntries {
 public:
  using Number = typename Numbers::Number;
  using Rows = std::vector<std::vector<Number>>;

  bool take_scale(const Rows& A) {
    steps_ += numbers_.scale_steps(A, A.size());
    return true;
  }
  // One comparison.
  std::optional<bool> magnitude_below(const Rows& A, std::size_t p, std::size_t r, std::size_t c) {
    ++steps_;
    return Numbers::magnitude_below(A[p][c], A[r][c]);
  }
  bool usable_pivot(const Rows& A, std::size_t p, std::size_t c) {
    const auto [singular, test_steps] = numbers_.singular(A[p][c]);
    steps_ += test_steps;
    return !singular;
  }
  std::optional<bool> is_zero(const Rows& A, std::size_t r, std::size_t c) const { return A[r][c] == 0; }
  // The factor's division, then a product and a difference for each entry.
  bool subtract_pivot_multiple(Rows& A, std::size_t r, std::size_t c) {
    const Number f = A[r][c] / A[c][c];
    if (!Numbers::fits(f) || !Numbers::subtract_multiple(A[r], f, A[c])) return false;
    steps_ += 1 + 2 * A[r].size();
    return true;
  }
  // One division.
  std::optional<Number> quotient(const Rows& A, std::size_t i, std::size_t j) {
    ++steps_;
    return A[i][j] / A[i][i];
  }
  std::uint64_t steps() const { return steps_; }

 private:
  Numbers numbers_;
  std::uint64_t steps_ = 0;
};

template <class Numbers>
using TypedElimination = Elimination<TypedEntries<Numbers>>;

}  // namespace ob::control
