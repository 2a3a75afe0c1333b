#include "matrix/exact_matrix_product.h"

#include <cstddef>
#include <cstdint>
#include <vector>

#include "matrix/exact_size_bound.h"
#include "runtime/numeric_operands.h"
#include "runtime/work_meter.h"

namespace ob::control {
namespace {

using rt::Kind;
using rt::PyValue;
using rt::Rational;

// The Fractions of a list of rows, every row `width` long, row by row; they stay owned by the
// list.
std::optional<std::vector<const Rational*>> fraction_rows_of_width(const PyValue& M, std::size_t width) {
  if (!M.is(Kind::List)) return std::nullopt;
  std::vector<const Rational*> entries;
  entries.reserve(M.as_list().size() * width);
  for (const PyValue& row : M.as_list()) {
    if (!row.is(Kind::List) || row.as_list().size() != width) return std::nullopt;
    for (const PyValue& x : row.as_list()) {
      if (!x.is(Kind::Fraction)) return std::nullopt;
      entries.push_back(&x.as_fraction());
    }
  }
  return entries;
}

}  // namespace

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

}  // namespace ob::control
