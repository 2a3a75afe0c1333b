#include "matrix/float_matrix_product.h"

#include <cstddef>
#include <cstdint>
#include <vector>

#include "runtime/work_meter.h"

namespace ob::control {
namespace {

// The entries of a list of rows of floats, row by row, when every row has `width` of them.
std::optional<std::vector<double>> float_rows(const rt::PyValue& M, std::size_t width) {
  if (!M.is(rt::Kind::List)) return std::nullopt;
  std::vector<double> entries;
  entries.reserve(M.as_list().size() * width);
  for (const rt::PyValue& row : M.as_list()) {
    if (!row.is(rt::Kind::List) || row.as_list().size() != width) return std::nullopt;
    for (const rt::PyValue& x : row.as_list()) {
      if (!x.is(rt::Kind::Float)) return std::nullopt;
      entries.push_back(x.as_float());
    }
  }
  return entries;
}

// The width of a list's first row; nothing for an empty list or a first item that is no list.
std::optional<std::size_t> first_row_width(const rt::PyValue& M) {
  if (!M.is(rt::Kind::List) || M.as_list().empty() || !M.as_list()[0].is(rt::Kind::List)) return std::nullopt;
  return M.as_list()[0].as_list().size();
}

bool meter_has_room(std::uint64_t steps) {
  const rt::WorkMeter& meter = rt::work_meter();
  return meter.steps <= meter.limit && steps <= meter.limit - meter.steps;
}

}  // namespace

std::optional<rt::PyValue> mat_mul_on_doubles(const rt::PyValue& A, const rt::PyValue& B) {
  const std::optional<std::size_t> p = first_row_width(B);
  if (!p || !A.is(rt::Kind::List) || A.as_list().empty()) return std::nullopt;
  const std::size_t m = B.as_list().size();
  const std::size_t n = A.as_list().size();
  const std::optional<std::vector<double>> a = float_rows(A, m);
  const std::optional<std::vector<double>> b = float_rows(B, *p);
  // Each entry: 0 * A[0][0] to start, then a product and a sum per term.
  const std::uint64_t steps = static_cast<std::uint64_t>(n) * *p * (1 + 2 * static_cast<std::uint64_t>(m));
  if (!a || !b || !meter_has_room(steps)) return std::nullopt;
  rt::work_meter().steps += steps;
  const double start = 0.0 * (*a)[0];
  rt::ValueList rows;
  rows.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    rt::ValueList row;
    row.reserve(*p);
    for (std::size_t j = 0; j < *p; ++j) {
      double total = start;
      for (std::size_t k = 0; k < m; ++k) total = total + (*a)[i * m + k] * (*b)[k * *p + j];
      row.push_back(rt::PyValue::from_float(total));
    }
    rows.push_back(rt::make_list(std::move(row)));
  }
  return rt::make_list(std::move(rows));
}

}  // namespace ob::control
