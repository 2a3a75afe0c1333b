#include "matrix/kronecker_work.h"

#include <gmpxx.h>

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "matrix/fast_paths/scaled_integers.h"
#include "numerics/certified_work.h"
#include "runtime/numeric_operands.h"

namespace ob::control {
namespace {

// The place of an integer's bits: its bit length (0 for zero) and its trailing zeros.
struct BitPlace {
  std::uint64_t top = 0;
  std::uint64_t low = 0;
  bool is_zero() const { return top == 0; }
};

BitPlace place_of(const mpz_class& x) {
  if (mpz_sgn(x.get_mpz_t()) == 0) return {};
  return {mpz_sizeinbase(x.get_mpz_t(), 2), mpz_scan1(x.get_mpz_t(), 0)};
}

// The one writer's operations on bounds of those places: a sum is at most one bit longer than
// its longer term and has no fewer trailing zeros than its terms; a product's bits are its
// factors' together.
struct BitPlaces {
  using Number = BitPlace;
  static bool start_row(std::size_t n, std::vector<Number>& row) {
    row.assign(n * n + 1, BitPlace{});
    return true;
  }
  static bool add(Number& x, Number y) {
    if (x.is_zero() || y.is_zero()) {
      if (x.is_zero()) x = y;
      return true;
    }
    x = {std::max(x.top, y.top) + 1, std::min(x.low, y.low)};
    return true;
  }
  static bool subtract_product(Number& x, Number y, Number z) {
    return add(x, y.is_zero() || z.is_zero() ? BitPlace{} : BitPlace{y.top + z.top, y.low + z.low});
  }
  static bool negate(Number&) { return true; }
};

// The n x n entries of M as integers over their common denominator, when M has n rows of n
// exact numbers.
std::optional<ScaledIntegers> exact_scaled(const rt::PyValue& M, std::size_t n) {
  if (!M.is(rt::Kind::List) || M.as_list().size() != n) return std::nullopt;
  std::vector<rt::Rational> entries;
  entries.reserve(n * n);
  for (const rt::PyValue& row : M.as_list()) {
    if (!row.is(rt::Kind::List) || row.as_list().size() != n) return std::nullopt;
    for (const rt::PyValue& x : row.as_list()) {
      if (!rt::is_exact_number(x)) return std::nullopt;
      entries.push_back(rt::to_rational(x));
    }
  }
  std::vector<const rt::Rational*> fractions;
  fractions.reserve(entries.size());
  for (const rt::Rational& x : entries) fractions.push_back(&x);
  return scaled_to_integers(fractions);
}

// The system written on integers as the integer solve writes it
// (fast_paths/integer_kronecker_system.h): every equation times A's common denominator d
// (continuous) or d^2 (discrete), its right-hand side times Q's denominator too; each value's
// place.
Square<BitPlaces> integer_places(const ScaledIntegers& a, const ScaledIntegers& q, std::size_t n,
                                 LyapunovForm form) {
  const mpz_class d_squared = a.denominator * a.denominator;
  const mpz_class& scale = form == LyapunovForm::Continuous ? a.denominator : d_squared;
  Square<BitPlaces> A(n, std::vector<BitPlace>(n)), Q(n, std::vector<BitPlace>(n));
  for (std::size_t k = 0; k < n * n; ++k) {
    A[k / n][k % n] = place_of(a.entries[k]);
    Q[k / n][k % n] = place_of(q.entries[k] * scale);
  }
  BitPlaces places;
  return *kronecker_rows(places, A, Q, place_of(d_squared), form);  // bounds never fail
}

// The spread of bits among these places: the bits of the largest after all are scaled by one
// power of two so that the lowest bit is the unit; 0 for none.
struct Spread {
  std::int64_t top = INT64_MIN;
  std::int64_t low = INT64_MAX;
  void add(const BitPlace& x, std::int64_t shift) {
    if (x.is_zero()) return;
    top = std::max(top, static_cast<std::int64_t>(x.top) - shift);
    low = std::min(low, static_cast<std::int64_t>(x.low) - shift);
  }
  std::uint64_t bits() const { return low == INT64_MAX ? 0 : static_cast<std::uint64_t>(top - low); }
  std::int64_t lowest() const { return low == INT64_MAX ? 0 : low; }
};

// What the elimination's cost depends on: scaling a row or a column by a power of two leaves
// every minor's odd part, and so the work on it, as it was (the integers' factors of two are kept
// apart, fast_paths/dyadic_integer.h). Each row of coefficients scaled by its lowest bit holds
// integers of its span's bits, and so does each column; the right-hand sides, as the rows' scaling
// leaves them, or as one column.
struct EliminationLengths {
  std::vector<std::vector<bool>> nonzero;  // each row's entries that are not zero, its right-hand side last
  std::vector<std::uint64_t> row_spans;
  std::vector<std::uint64_t> column_spans;
  std::uint64_t scaled_right_hand_bits = 0;
  std::uint64_t right_hand_bits = 0;
};

EliminationLengths elimination_lengths(const Square<BitPlaces>& rows) {
  const std::size_t unknowns = rows.size();
  EliminationLengths lengths;
  std::vector<Spread> columns(unknowns);
  Spread right_hand, scaled_right_hand;
  for (const std::vector<BitPlace>& row : rows) {
    Spread coefficients;
    for (std::size_t k = 0; k < unknowns; ++k) {
      coefficients.add(row[k], 0);
      columns[k].add(row[k], 0);
    }
    lengths.row_spans.push_back(coefficients.bits());
    std::vector<bool>& nonzero = lengths.nonzero.emplace_back(row.size());
    for (std::size_t k = 0; k < row.size(); ++k) nonzero[k] = !row[k].is_zero();
    right_hand.add(row[unknowns], 0);
    scaled_right_hand.add(row[unknowns], coefficients.lowest());
  }
  for (const Spread& column : columns) lengths.column_spans.push_back(column.bits());
  lengths.right_hand_bits = right_hand.bits();
  lengths.scaled_right_hand_bits = scaled_right_hand.bits();
  return lengths;
}

// An update of the fraction-free elimination: two products of minors and the exact division of
// their difference by the previous pivot, a product's work of one minor's length each, at about
// the rate of the certified routines' products (certified_work.h). A request pays for it four
// times: its answer is solved and re-solved by the check, and its figures solve it once more with
// their check, so each update is priced at four of those rates and a request and its figures keep
// within the budget's second between them.
constexpr std::uint64_t kPricedUpdates = 4;

// Hadamard's bound on the odd part of a minor of each order k + 1, from the k + 1 longest spans
// with half log2(width) bits more each.
std::vector<std::uint64_t> minor_bounds(std::vector<std::uint64_t> spans, std::uint64_t width) {
  std::ranges::sort(spans, std::greater<>());
  const std::uint64_t half_log_width = (std::bit_width(width) + 1) / 2;
  std::uint64_t bits = 0;
  for (std::uint64_t& span : spans) {
    bits += span + half_log_width;
    span = bits;
  }
  return spans;
}

// The rows that step c of the elimination operates on, the pivot row's entries not zero in
// column c, at most: the rows whose entry in column c may not be zero. Every one of them may be
// the pivot, so each takes the union of their entries; rows with a zero there are left as they are.
// Afterwards, the column is done with.
std::uint64_t operated_rows(std::vector<std::vector<bool>>& nonzero, std::size_t c) {
  std::vector<bool> union_of_candidates(nonzero[0].size());
  std::uint64_t count = 0;
  for (const std::vector<bool>& row : nonzero) {
    if (!row[c]) continue;
    ++count;
    for (std::size_t j = 0; j < row.size(); ++j) union_of_candidates[j] = union_of_candidates[j] || row[j];
  }
  for (std::vector<bool>& row : nonzero) {
    if (row[c]) row = union_of_candidates;
  }
  return count == 0 ? 0 : count - 1;
}

// The fraction-free elimination of the n^2 equations and their right-hand side: step c updates
// the entries after column c of the rows it operates on, each with minors of order c + 1, whose
// odd parts Hadamard's bound holds by rows and by columns; one with the right-hand side's column
// holds its bits more.
std::uint64_t elimination_steps(EliminationLengths lengths) {
  const std::uint64_t rows = lengths.row_spans.size();
  const std::vector<std::uint64_t> by_rows = minor_bounds(lengths.row_spans, rows + 1);
  const std::vector<std::uint64_t> by_columns = minor_bounds(lengths.column_spans, rows);
  std::uint64_t steps = 0;
  for (std::uint64_t c = 0; c < rows; ++c) {
    const std::uint64_t operated = operated_rows(lengths.nonzero, c);
    const std::uint64_t minor_bits = std::min(by_rows[c], by_columns[c]);
    const std::uint64_t right_hand_bits =
        std::min(by_rows[c] + lengths.scaled_right_hand_bits, by_columns[c] + lengths.right_hand_bits);
    steps += kPricedUpdates * operated * (rows - c - 1) * product_steps(static_cast<long>(minor_bits));
    steps += kPricedUpdates * operated * product_steps(static_cast<long>(right_hand_bits));
  }
  return steps;
}

}  // namespace

rt::Status charge_exact_kronecker_solve(const rt::PyValue& A, const rt::PyValue& Q, LyapunovForm form) {
  if (!A.is(rt::Kind::List) || A.as_list().empty()) return rt::Ok{};
  const std::size_t n = A.as_list().size();
  const std::optional<ScaledIntegers> a = exact_scaled(A, n);
  const std::optional<ScaledIntegers> q = exact_scaled(Q, n);
  if (!a || !q) return rt::Ok{};
  return charge_certified_work(elimination_steps(elimination_lengths(integer_places(*a, *q, n, form))));
}

}  // namespace ob::control
