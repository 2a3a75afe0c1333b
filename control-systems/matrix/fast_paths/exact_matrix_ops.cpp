#include "matrix/fast_paths/exact_matrix_ops.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <numeric>
#include <utility>
#include <vector>

#include "matrix/fast_paths/exact_size_bound.h"
#include "matrix/fast_paths/integer_determinant.h"
#include "matrix/fast_paths/machine_integers.h"
#include "matrix/fast_paths/scaled_integers.h"
#include "runtime/numeric_operands.h"
#include "runtime/work_meter.h"

namespace ob::control {
namespace {

using rt::Kind;
using rt::PyValue;
using rt::Rational;

// The Fractions of a list, owned by it.
std::optional<std::vector<const Rational*>> fraction_items(const PyValue& list) {
  if (!list.is(Kind::List)) return std::nullopt;
  std::vector<const Rational*> entries;
  entries.reserve(list.as_list().size());
  for (const PyValue& x : list.as_list()) {
    if (!x.is(Kind::Fraction)) return std::nullopt;
    entries.push_back(&x.as_fraction());
  }
  return entries;
}

// total = sum of x[k] y[k] for k < count, each product and partial sum held to the size bound in
// the runtime's order; false at a value past it.
bool dot_within_bound(const Rational* const* x, const Rational* const* y, std::size_t count,
                      Rational& total) {
  Rational term;
  total = 0;
  for (std::size_t k = 0; k < count; ++k) {
    mpq_mul(term.get_mpq_t(), x[k]->get_mpq_t(), y[k]->get_mpq_t());
    if (!within_exact_bound(term)) return false;
    total += term;
    if (!within_exact_bound(total)) return false;
  }
  return true;
}

// The Fractions of a list of rows of any widths.
std::optional<std::vector<std::vector<const Rational*>>> fraction_rows(const PyValue& M) {
  if (!M.is(Kind::List)) return std::nullopt;
  std::vector<std::vector<const Rational*>> rows;
  rows.reserve(M.as_list().size());
  for (const PyValue& row : M.as_list()) {
    auto items = fraction_items(row);
    if (!items) return std::nullopt;
    rows.push_back(std::move(*items));
  }
  return rows;
}

// The same, every row `width` long, row by row.
std::optional<std::vector<const Rational*>> fraction_rows_of_width(const PyValue& M, std::size_t width) {
  const auto rows = fraction_rows(M);
  if (!rows) return std::nullopt;
  std::vector<const Rational*> entries;
  entries.reserve(rows->size() * width);
  for (const auto& row : *rows) {
    if (row.size() != width) return std::nullopt;
    entries.insert(entries.end(), row.begin(), row.end());
  }
  return entries;
}

// Each row of the result a list of the values `entry(i, j)` gives for j < width(i); nothing
// when one is past the size bound or the steps (one per entry) would pass the work limit.
template <class Width, class Entry>
std::optional<PyValue> entrywise(std::size_t rows, Width width, Entry entry) {
  rt::ValueList result;
  result.reserve(rows);
  std::uint64_t steps = 0;
  for (std::size_t i = 0; i < rows; ++i) {
    rt::ValueList row;
    row.reserve(width(i));
    for (std::size_t j = 0; j < width(i); ++j) {
      Rational x = entry(i, j);
      if (!within_exact_bound(x)) return std::nullopt;
      row.push_back(rt::fraction_value(std::move(x)));
    }
    steps += width(i);
    result.push_back(rt::make_list(std::move(row)));
  }
  if (!rt::charge_steps_within_limit(steps)) return std::nullopt;
  return rt::make_list(std::move(result));
}

// Gaussian elimination below the first non-zero pivot, counting the runtime path's steps; false
// where a value passes the size bound.
class ExactDeterminant {
 public:
  ExactDeterminant(const std::vector<const Rational*>& entries, std::size_t n) : n_(n), A_(n) {
    for (std::size_t r = 0; r < n; ++r) {
      for (std::size_t c = 0; c < n; ++c) A_[r].push_back(*entries[r * n + c]);
    }
  }

  // det = 1 + 0 * A[0][0]; each column: its pivot's product, or 0 * det and the end.
  bool compute() {
    steps_ += 2;
    for (std::size_t c = 0; c < n_; ++c) {
      std::size_t p = c;
      while (p < n_ && sgn(A_[p][c]) == 0) ++p;
      if (p == n_) {
        det_ = 0;
        ++steps_;
        return true;
      }
      if (p != c) {
        std::swap(A_[c], A_[p]);
        det_ = -det_;
      }
      det_ *= A_[c][c];
      ++steps_;
      if (!within_exact_bound(det_)) return false;
      for (std::size_t r = c + 1; r < n_; ++r) {
        if (sgn(A_[r][c]) != 0 && !subtract_pivot_multiple(r, c)) return false;
      }
    }
    return true;
  }

  Rational& det() { return det_; }
  std::uint64_t steps() const { return steps_; }

 private:
  // Row r becomes [x - f * y for x, y in zip(A[r], A[c])] with f = A[r][c] / A[c][c].
  bool subtract_pivot_multiple(std::size_t r, std::size_t c) {
    const Rational f = A_[r][c] / A_[c][c];
    if (!within_exact_bound(f)) return false;
    for (std::size_t k = 0; k < n_; ++k) {
      product_ = f * A_[c][k];
      if (!within_exact_bound(product_)) return false;
      A_[r][k] -= product_;
      if (!within_exact_bound(A_[r][k])) return false;
    }
    steps_ += 1 + 2 * n_;
    return true;
  }

  std::size_t n_;
  std::vector<std::vector<Rational>> A_;
  Rational det_ = 1;
  Rational product_;
  std::uint64_t steps_ = 0;
};

// row r -= (A[r][c] / A[p][c]) * row p over the width, a zero entry of row p leaving its entry
// as it is; false where a value passes the size bound.
bool eliminate_entry(std::vector<std::vector<Rational>>& A, std::size_t r, std::size_t p, std::size_t c) {
  const Rational f = A[r][c] / A[p][c];
  if (!within_exact_bound(f)) return false;
  Rational product;
  for (std::size_t k = 0; k < A[r].size(); ++k) {
    if (sgn(A[p][k]) == 0) continue;
    product = f * A[p][k];
    if (!within_exact_bound(product)) return false;
    A[r][k] -= product;
    if (!within_exact_bound(A[r][k])) return false;
  }
  return true;
}

// The greatest common divisor of two magnitudes, on 64 bits while they fit there.
unsigned __int128 common_divisor(unsigned __int128 a, unsigned __int128 b) {
  while (b != 0) {
    if (a <= UINT64_MAX && b <= UINT64_MAX)
      return std::gcd(static_cast<std::uint64_t>(a), static_cast<std::uint64_t>(b));
    const unsigned __int128 r = a % b;
    a = b;
    b = r;
  }
  return a;
}

using IntegerRow = std::vector<Int128>;

// row = pivot_row[c] row - row[c] pivot_row, then divided by the common divisor of its entries:
// a non-zero multiple of the rational elimination's row, so the same entries are zero. False
// when a value does not fit.
bool eliminate_on_integers(IntegerRow& row, const IntegerRow& pivot_row, std::size_t c) {
  const Int128 a = pivot_row[c], b = row[c];
  unsigned __int128 divisor = 0;
  for (std::size_t k = 0; k < row.size(); ++k) {
    Int128 x;
    if (!multiply(a, row[k], x) || !subtract_product(x, b, pivot_row[k])) return false;
    row[k] = x;
    divisor = common_divisor(divisor, magnitude(x));
  }
  // A row of zeros stays as it is; a divisor of 2^127 would not fit, and dividing is not needed.
  if (divisor > 1 && divisor <= static_cast<unsigned __int128>(~kMostNegative)) {
    for (Int128& x : row) x /= static_cast<Int128>(divisor);
  }
  return true;
}

struct RankAndSteps {
  std::size_t rank;
  std::uint64_t steps;
};

bool is_zero_entry(const Rational& x) {
  return sgn(x) == 0;
}
bool is_zero_entry(Int128 x) {
  return x == 0;
}
bool is_zero_entry(const mpz_class& x) {
  return sgn(x) == 0;
}

// The rank's Gauss-Jordan elimination, each column's pivot the first non-zero entry from the rows
// not yet used, with `eliminate(r, p, c)` clearing A[r][c] by row p; nothing when it fails.
template <class Row, class Eliminate>
std::optional<RankAndSteps> gauss_jordan_rank(std::vector<Row>& A, std::size_t m, Eliminate eliminate) {
  const std::size_t n = A.size();
  RankAndSteps count{0, 0};
  for (std::size_t c = 0; c < m && count.rank < n; ++c) {
    std::size_t p = count.rank;
    while (p < n && is_zero_entry(A[p][c])) ++p;
    if (p == n) continue;
    std::swap(A[count.rank], A[p]);
    for (std::size_t r = 0; r < n; ++r) {
      if (r == count.rank || is_zero_entry(A[r][c])) continue;
      if (!eliminate(r, count.rank, c)) return std::nullopt;
      count.steps += 1 + 2 * m;
    }
    ++count.rank;
  }
  return count;
}

// The elimination on machine integers for a matrix of integers, each row a non-zero multiple of
// the rational elimination's: the same entries are zero, so the same pivots are taken and the
// same steps counted. Every value the rational elimination forms is then a quotient of minors of
// the matrix, far within the size bound for the sizes taken here (at most 64 rows and columns of
// 128-bit integers). Nothing for other matrices or a value that does not fit.
std::optional<RankAndSteps> rank_on_integers(const std::vector<const Rational*>& entries, std::size_t n,
                                             std::size_t m) {
  constexpr std::size_t kLargest = 64;
  if (n > kLargest || m > kLargest) return std::nullopt;
  std::vector<IntegerRow> A(n, IntegerRow(m));
  for (std::size_t r = 0; r < n; ++r) {
    for (std::size_t c = 0; c < m; ++c) {
      const std::optional<Int128> x = machine_integer(*entries[r * m + c]);
      if (!x) return std::nullopt;
      A[r][c] = *x;
    }
  }
  return gauss_jordan_rank(A, m, [&](std::size_t r, std::size_t p, std::size_t c) {
    return eliminate_on_integers(A[r], A[p], c);
  });
}

// The same elimination on GMP integers, each row scaled to integers by the least common multiple
// of its denominators (the rows of decimal entries made exact, whose denominators are powers of
// two). Scaled entries of at most kShortBits bits keep every minor of at most 64 rows, and every
// quotient of three of them, far within the size bound. Nothing for longer entries.
std::optional<RankAndSteps> rank_on_gmp_integers(const std::vector<const Rational*>& entries, std::size_t n,
                                                 std::size_t m) {
  constexpr std::size_t kLargest = 64;
  constexpr std::size_t kShortBits = 1024;
  if (n > kLargest || m > kLargest) return std::nullopt;
  std::vector<std::vector<mpz_class>> A(n, std::vector<mpz_class>(m));
  mpz_class scale;
  for (std::size_t r = 0; r < n; ++r) {
    scale = 1;
    for (std::size_t c = 0; c < m; ++c)
      mpz_lcm(scale.get_mpz_t(), scale.get_mpz_t(), entries[r * m + c]->get_den_mpz_t());
    if (mpz_sizeinbase(scale.get_mpz_t(), 2) > kShortBits) return std::nullopt;
    for (std::size_t c = 0; c < m; ++c) {
      mpz_class& x = A[r][c];
      mpz_divexact(x.get_mpz_t(), scale.get_mpz_t(), entries[r * m + c]->get_den_mpz_t());
      x *= entries[r * m + c]->get_num();
      if (mpz_sizeinbase(x.get_mpz_t(), 2) > kShortBits) return std::nullopt;
    }
  }
  mpz_class divisor;
  return gauss_jordan_rank(A, m, [&](std::size_t r, std::size_t p, std::size_t c) {
    std::vector<mpz_class>& row = A[r];
    const mpz_class a = A[p][c], b = row[c];
    divisor = 0;
    for (std::size_t k = 0; k < m; ++k) {
      row[k] *= a;
      mpz_submul(row[k].get_mpz_t(), b.get_mpz_t(), A[p][k].get_mpz_t());
      mpz_gcd(divisor.get_mpz_t(), divisor.get_mpz_t(), row[k].get_mpz_t());
    }
    if (divisor > 1) {
      for (mpz_class& x : row) mpz_divexact(x.get_mpz_t(), x.get_mpz_t(), divisor.get_mpz_t());
    }
    return true;
  });
}

// The columns b, A b, ..., A^(n-1) b, each entry a row of A dotted with the column before.
using Columns = std::vector<std::vector<Rational>>;

// On GMP rationals, each value held to the size bound; nothing at a value past it.
std::optional<Columns> controllability_columns(const std::vector<const Rational*>& a,
                                               const std::vector<const Rational*>& b, std::size_t n) {
  Columns columns(n, std::vector<Rational>(n));
  for (std::size_t i = 0; i < n; ++i) columns[0][i] = *b[i];
  std::vector<const Rational*> previous(n);
  for (std::size_t j = 1; j < n; ++j) {
    for (std::size_t k = 0; k < n; ++k) previous[k] = &columns[j - 1][k];
    for (std::size_t i = 0; i < n; ++i) {
      if (!dot_within_bound(a.data() + i * n, previous.data(), n, columns[j][i])) return std::nullopt;
    }
  }
  return columns;
}

// On machine integers when A and b are integers (far within the size bound); nothing when one is
// not or a value does not fit.
std::optional<Columns> controllability_columns_on_integers(const std::vector<const Rational*>& a,
                                                           const std::vector<const Rational*>& b,
                                                           std::size_t n) {
  std::vector<Int128> A(n * n), column(n), next(n);
  for (std::size_t e = 0; e < n * n; ++e) {
    const std::optional<Int128> x = machine_integer(*a[e]);
    if (!x) return std::nullopt;
    A[e] = *x;
  }
  Columns columns(n, std::vector<Rational>(n));
  for (std::size_t i = 0; i < n; ++i) {
    const std::optional<Int128> x = machine_integer(*b[i]);
    if (!x) return std::nullopt;
    column[i] = *x;
    columns[0][i] = *b[i];
  }
  for (std::size_t j = 1; j < n; ++j) {
    for (std::size_t i = 0; i < n; ++i) {
      next[i] = 0;
      for (std::size_t k = 0; k < n; ++k) {
        if (!add_product(next[i], A[i * n + k], column[k])) return std::nullopt;
      }
      set_gmp_integer(columns[j][i].get_num_mpz_t(), next[i]);
    }
    std::swap(column, next);
  }
  return columns;
}

// On GMP integers for the other short entries (decimals made exact): with A = Ab / d and
// b = bb / e, the column A^j b is Ab^j bb / (d^j e), each entry reduced once. Every partial sum
// the rational dot products form is then far within the size bound. Nothing for longer entries.
std::optional<Columns> controllability_columns_on_gmp_integers(const std::vector<const Rational*>& a,
                                                               const std::vector<const Rational*>& b,
                                                               std::size_t n) {
  constexpr std::size_t kShortBits = 1024;
  const ScaledIntegers A = scaled_to_integers(a);
  const ScaledIntegers column_zero = scaled_to_integers(b);
  for (const ScaledIntegers* scaled : {&A, &column_zero}) {
    if (mpz_sizeinbase(scaled->denominator.get_mpz_t(), 2) > kShortBits) return std::nullopt;
    for (const mpz_class& x : scaled->entries) {
      if (mpz_sizeinbase(x.get_mpz_t(), 2) > kShortBits) return std::nullopt;
    }
  }
  Columns columns(n, std::vector<Rational>(n));
  for (std::size_t i = 0; i < n; ++i) columns[0][i] = *b[i];
  std::vector<mpz_class> column = column_zero.entries, next(n);
  mpz_class denominator = column_zero.denominator;
  for (std::size_t j = 1; j < n; ++j) {
    denominator *= A.denominator;
    for (std::size_t i = 0; i < n; ++i) {
      next[i] = 0;
      for (std::size_t k = 0; k < n; ++k) {
        mpz_addmul(next[i].get_mpz_t(), A.entries[i * n + k].get_mpz_t(), column[k].get_mpz_t());
      }
      columns[j][i] = Rational(next[i], denominator);
      columns[j][i].canonicalize();
    }
    std::swap(column, next);
  }
  return columns;
}

}  // namespace

std::optional<PyValue> mat_rank_on_rationals(const PyValue& M) {
  if (!M.is(Kind::List) || M.as_list().empty() || !M.as_list()[0].is(Kind::List)) return std::nullopt;
  const std::size_t n = M.as_list().size();
  const std::size_t m = M.as_list()[0].as_list().size();
  const auto entries = fraction_rows_of_width(M, m);
  if (!entries) return std::nullopt;
  std::optional<RankAndSteps> count = rank_on_integers(*entries, n, m);
  if (!count) count = rank_on_gmp_integers(*entries, n, m);
  if (!count) {
    std::vector<std::vector<Rational>> A(n);
    for (std::size_t r = 0; r < n; ++r) {
      for (std::size_t c = 0; c < m; ++c) A[r].push_back(*(*entries)[r * m + c]);
    }
    count = gauss_jordan_rank(
        A, m, [&](std::size_t r, std::size_t p, std::size_t c) { return eliminate_entry(A, r, p, c); });
  }
  if (!count || !rt::charge_steps_within_limit(count->steps)) return std::nullopt;
  return PyValue::from_int(static_cast<std::int64_t>(count->rank));
}

std::optional<PyValue> mat_det_on_rationals(const PyValue& M) {
  if (!M.is(Kind::List) || M.as_list().empty()) return std::nullopt;
  const std::size_t n = M.as_list().size();
  const auto entries = fraction_rows_of_width(M, n);
  if (!entries) return std::nullopt;
  if (std::optional<ExactDeterminantValue> value = exact_determinant_on_integers(*entries, n)) {
    if (!rt::charge_steps_within_limit(value->steps)) return std::nullopt;
    return rt::fraction_value(std::move(value->det));
  }
  ExactDeterminant determinant(*entries, n);
  if (!determinant.compute() || !rt::charge_steps_within_limit(determinant.steps())) return std::nullopt;
  return rt::fraction_value(std::move(determinant.det()));
}

std::optional<PyValue> mat_add_on_rationals(const PyValue& X, const PyValue& Y) {
  const auto x = fraction_rows(X);
  const auto y = fraction_rows(Y);
  if (!x || !y) return std::nullopt;
  return entrywise(
      std::min(x->size(), y->size()), [&](std::size_t i) { return std::min((*x)[i].size(), (*y)[i].size()); },
      [&](std::size_t i, std::size_t j) { return Rational(*(*x)[i][j] + *(*y)[i][j]); });
}

std::optional<PyValue> mat_scale_on_rationals(const PyValue& M, const PyValue& c) {
  const auto m = fraction_rows(M);
  if (!m || !c.is(Kind::Fraction)) return std::nullopt;
  const Rational& scale = c.as_fraction();
  return entrywise(
      m->size(), [&](std::size_t i) { return (*m)[i].size(); },
      [&](std::size_t i, std::size_t j) { return Rational(scale * *(*m)[i][j]); });
}

std::optional<PyValue> mat_mul_on_rationals(const PyValue& A, const PyValue& B) {
  if (!B.is(Kind::List) || B.as_list().empty() || !B.as_list()[0].is(Kind::List)) return std::nullopt;
  const std::size_t m = B.as_list().size();
  const std::size_t p = B.as_list()[0].as_list().size();
  const auto a = fraction_rows_of_width(A, m);
  const auto b = fraction_rows_of_width(B, p);
  if (!a || a->empty() || !b) return std::nullopt;
  const std::size_t n = a->size() / m;
  // Each entry: 0 * A[0][0] (the Fraction 0) to start, then a product and a sum per term.
  Rational total, term;
  rt::ValueList rows;
  rows.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    rt::ValueList row;
    row.reserve(p);
    for (std::size_t j = 0; j < p; ++j) {
      total = 0;
      for (std::size_t k = 0; k < m; ++k) {
        const Rational& x = *(*a)[i * m + k];
        const Rational& y = *(*b)[k * p + j];
        // A zero term leaves the sum as it is, and fits.
        if (sgn(x) == 0 || sgn(y) == 0) continue;
        mpq_mul(term.get_mpq_t(), x.get_mpq_t(), y.get_mpq_t());
        if (!within_exact_bound(term)) return std::nullopt;
        total += term;
        if (!within_exact_bound(total)) return std::nullopt;
      }
      row.push_back(rt::fraction_value(total));
    }
    rows.push_back(rt::make_list(std::move(row)));
  }
  if (!rt::charge_steps_within_limit(n * p * (1 + 2 * static_cast<std::uint64_t>(m)))) return std::nullopt;
  return rt::make_list(std::move(rows));
}

std::optional<PyValue> vec_dot_on_rationals(const PyValue& x, const PyValue& y) {
  const auto a = fraction_items(x);
  const auto b = fraction_items(y);
  if (!a || !b) return std::nullopt;
  const std::size_t count = std::min(a->size(), b->size());
  // sum() of no products is the int 0; of Fractions, the int 0 plus each in turn.
  if (count == 0) return std::nullopt;
  Rational total;
  if (!dot_within_bound(a->data(), b->data(), count, total)) return std::nullopt;
  if (!rt::charge_steps_within_limit(2 * static_cast<std::uint64_t>(count))) return std::nullopt;
  return rt::fraction_value(std::move(total));
}

std::optional<PyValue> closed_loop_matrix_on_rationals(const PyValue& A, const PyValue& B, const PyValue& K) {
  if (!A.is(Kind::List)) return std::nullopt;
  const std::size_t n = A.as_list().size();
  const auto a = fraction_rows_of_width(A, n);
  const auto b = fraction_items(B);
  const auto k = fraction_items(K);
  if (!a || !b || !k || b->size() < n || k->size() < n) return std::nullopt;
  rt::ValueList rows;
  rows.reserve(n);
  Rational product, difference;
  for (std::size_t i = 0; i < n; ++i) {
    rt::ValueList row;
    row.reserve(n);
    for (std::size_t j = 0; j < n; ++j) {
      mpq_mul(product.get_mpq_t(), (*b)[i]->get_mpq_t(), (*k)[j]->get_mpq_t());
      if (!within_exact_bound(product)) return std::nullopt;
      mpq_sub(difference.get_mpq_t(), (*a)[i * n + j]->get_mpq_t(), product.get_mpq_t());
      if (!within_exact_bound(difference)) return std::nullopt;
      row.push_back(rt::fraction_value(difference));
    }
    rows.push_back(rt::make_list(std::move(row)));
  }
  // A product and a difference per entry.
  if (!rt::charge_steps_within_limit(2 * static_cast<std::uint64_t>(n) * n)) return std::nullopt;
  return rt::make_list(std::move(rows));
}

std::optional<PyValue> ctrb_matrix_on_rationals(const PyValue& A, const PyValue& B) {
  if (!A.is(Kind::List) || A.as_list().empty()) return std::nullopt;
  const std::size_t n = A.as_list().size();
  const auto a = fraction_rows_of_width(A, n);
  const auto b = fraction_items(B);
  if (!a || !b || b->size() != n) return std::nullopt;
  std::optional<Columns> columns = controllability_columns_on_integers(*a, *b, n);
  if (!columns) columns = controllability_columns_on_gmp_integers(*a, *b, n);
  if (!columns) columns = controllability_columns(*a, *b, n);
  // len(A) - 1, then n dot products of n terms (a product and a sum each) per column after b.
  const std::uint64_t steps = 1 + 2 * static_cast<std::uint64_t>(n) * n * (n - 1);
  if (!columns || !rt::charge_steps_within_limit(steps)) return std::nullopt;
  rt::ValueList rows;
  rows.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    rt::ValueList row;
    row.reserve(n);
    for (std::size_t j = 0; j < n; ++j) row.push_back(rt::fraction_value((*columns)[j][i]));
    rows.push_back(rt::make_list(std::move(row)));
  }
  return rt::make_list(std::move(rows));
}

}  // namespace ob::control
