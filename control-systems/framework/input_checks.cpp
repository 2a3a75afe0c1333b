/*
 * Turns raw runtime values into new, checked floats and lists, or stops at the first failure.
 * Numbers pass through check_finite, which the list and matrix readers reach by way of
 * finite_floats, and read_state_space combines those readers for a whole model. OB_TRY and
 * OB_CHECK return at once, so the order of the checks decides which message appears when an input
 * breaks several rules.
 */
#include "framework/input_checks.h"

#include <string>

#include "framework/runtime_values.h"
#include "runtime/compare.h"
#include "runtime/items.h"
#include "runtime/math_module.h"
#include "runtime/number_builtins.h"

namespace ob::control {
namespace {

using rt::Kind;
using rt::PyResult;
using rt::PyValue;

bool is_list_or_tuple(const PyValue& x) {
  return x.is(Kind::List) || x.is(Kind::Tuple);
}

// The kind must already have passed is_list_or_tuple, since whatever is not a list is read as a
// tuple.
const rt::ValueList& items_of(const PyValue& sequence) {
  return sequence.is(Kind::List) ? sequence.as_list() : sequence.as_tuple();
}

std::string named(std::string_view name, std::string_view tail) {
  return std::string(name).append(tail);
}

// A new list of check_finite of each entry, all under the name of the whole list.
PyResult finite_floats(const rt::ValueList& entries, std::string_view name) {
  rt::ValueList out;
  out.reserve(entries.size());
  for (const PyValue& v : entries) {
    OB_TRY(PyValue f, check_finite(v, name));
    out.push_back(std::move(f));
  }
  return rt::make_list(std::move(out));
}

// lo <= length <= hi with the runtime's comparisons, the second only when the first holds.
rt::Result<bool> within(std::int64_t lo, std::int64_t length, std::int64_t hi) {
  // With lo = hi = 2, a length of 3 passes this comparison and fails the next, while a length of 1
  // returns before it.
  OB_TRY(bool above, rt::value_le(int_value(lo), int_value(length)));
  if (!above) return false;
  return rt::value_le(int_value(length), int_value(hi));
}

}  // namespace

rt::Status require(const PyValue& condition, std::string_view message) {
  return require(rt::value_truthy(condition), message);
}

rt::Status require(bool condition, std::string_view message) {
  if (condition) return rt::Ok{};
  return rt::PyError::value(std::string(message));
}

PyResult check_finite(const PyValue& x, std::string_view name) {
  const bool number = x.is(Kind::Int) || x.is(Kind::BigInt) || x.is(Kind::Float);
  // Testing the kind first gives a string or None this message rather than an error from
  // math.isfinite.
  if (!number) return rt::PyError::value(named(name, " must be a finite number"));
  OB_TRY(PyValue finite, rt::math_call("isfinite", x));
  if (!rt::value_truthy(finite)) return rt::PyError::value(named(name, " must be a finite number"));
  return rt::builtin_float(x);
}

PyResult check_positive(const PyValue& x, std::string_view name) {
  OB_TRY(PyValue f, check_finite(x, name));
  // Zero is refused, as 0 < 0 is false.
  OB_TRY(bool positive, rt::value_lt(int_value(0), f));
  OB_CHECK(require(positive, named(name, " must be positive")));
  return f;
}

PyResult check_nonnegative(const PyValue& x, std::string_view name) {
  OB_TRY(PyValue f, check_finite(x, name));
  OB_TRY(bool nonnegative, rt::value_le(int_value(0), f));
  OB_CHECK(require(nonnegative, named(name, " must be zero or positive")));
  return f;
}

PyResult check_symmetric(const PyValue& M, std::string_view name) {
  // The row count bounds both indices, so M has to be square.
  OB_TRY(PyValue length, rt::builtin_len(M));
  const std::int64_t n = length.as_int();
  for (std::int64_t i = 0; i < n; ++i) {
    OB_TRY(PyValue row_i, rt::value_getitem(M, int_value(i)));
    for (std::int64_t j = 0; j < n; ++j) {
      OB_TRY(PyValue row_j, rt::value_getitem(M, int_value(j)));
      OB_TRY(PyValue m_ij, rt::value_getitem(row_i, int_value(j)));
      OB_TRY(PyValue m_ji, rt::value_getitem(row_j, int_value(i)));
      // Equality has no tolerance: 0.1 + 0.2 opposite 0.3 is refused, because the two doubles
      // differ in the last place.
      OB_CHECK(require(rt::value_eq(m_ij, m_ji), named(name, " must be symmetric")));
    }
  }
  return M;
}

PyResult read_number_list(const PyValue& x, std::string_view name, std::int64_t lo, std::int64_t hi) {
  OB_CHECK(require(is_list_or_tuple(x), named(name, " must be a list of numbers")));
  // Entries are converted before the length is tested, so a list that is too long and also holds a
  // bad entry reports the entry.
  OB_TRY(PyValue out, finite_floats(items_of(x), name));
  const auto length = static_cast<std::int64_t>(out.as_list().size());
  OB_TRY(bool fits, within(lo, length, hi));
  OB_CHECK(require(
      fits, named(name, " needs between ") + std::to_string(lo) + " and " + std::to_string(hi) + " entries"));
  return out;
}

PyResult read_matrix(const PyValue& x, std::string_view name, std::int64_t limit) {
  bool matrix = is_list_or_tuple(x);
  // An empty list or tuple turns the flag false, which guarantees that rows[0] exists further
  // down.
  if (matrix) {
    OB_TRY(matrix, rt::value_lt(int_value(0), int_value(static_cast<std::int64_t>(items_of(x).size()))));
  }
  OB_CHECK(require(matrix, named(name, " must be a matrix")));
  rt::ValueList rows;
  for (const PyValue& r : items_of(x)) {
    OB_CHECK(require(is_list_or_tuple(r), named(name, " must be a matrix (a list of rows)")));
    OB_TRY(PyValue row, finite_floats(items_of(r), name));
    rows.push_back(std::move(row));
  }
  // The first row sets the width: [[1, 2], [3]] gives 2 columns, and the second row's size of 1
  // then fails the rectangular test.
  const std::size_t columns = rows[0].as_list().size();
  bool rectangular = true;
  for (const PyValue& row : rows) rectangular = rectangular && row.as_list().size() == columns;
  OB_CHECK(require(rectangular, named(name, " must be rectangular")));
  const auto row_count = static_cast<std::int64_t>(rows.size());
  const auto column_count = static_cast<std::int64_t>(columns);
  // Size is tested before squareness. With a limit of 6, a 5 x 7 matrix gets the limit message and
  // a 2 x 3 one the square message; [[]] counts as 1 x 0 and is refused as not square.
  OB_TRY(bool small, rt::value_le(int_value(row_count), int_value(limit)));
  if (small) {
    OB_TRY(small, rt::value_le(int_value(column_count), int_value(limit)));
  }
  const std::string bound = std::to_string(limit);
  OB_CHECK(require(small, named(name, " is limited to ") + bound + " x " + bound));
  OB_CHECK(require(row_count == column_count, named(name, " must be square")));
  return rt::make_list(std::move(rows));
}

rt::Result<StateSpace> read_state_space(const PyValue& A_in, const PyValue& B_in, const PyValue& C_in,
                                        const PyValue& D_in) {
  StateSpace read;
  // A comes first because its row count, 1 to 6 once read, fixes the lengths required of B and C.
  OB_TRY(read.A, read_matrix(A_in, "A", 6));
  const auto n = static_cast<std::int64_t>(read.A.as_list().size());
  if (!B_in.is_none()) {
    // Passing n as both bounds demands exactly n entries, so for n = 2 the refusal reads "needs
    // between 2 and 2 entries".
    OB_TRY(read.B, read_number_list(B_in, "B", n, n));
  }
  if (!C_in.is_none()) {
    OB_TRY(read.C, read_number_list(C_in, "C", n, n));
  }
  if (!D_in.is_none()) {
    OB_TRY(read.D, check_finite(D_in, "D"));
  }
  return read;
}

}  // namespace ob::control
