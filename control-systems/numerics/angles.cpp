/*
 * Picks the single upper-half-plane root out of a root list, and separately expands an integer
 * range into a runtime list whose size is bounded before any item is made.
 */
#include "numerics/angles.h"

#include <string>
#include <utility>

#include "framework/input_checks.h"
#include "framework/runtime_values.h"
#include "runtime/compare.h"
#include "runtime/convert.h"
#include "runtime/format_spec.h"
#include "runtime/items.h"

namespace ob::control {
namespace {

// A list of this many runtime values is refused, as the runtime refuses any such sequence,
// before it is allocated.
constexpr std::uint64_t kMaxListItems = (std::uint64_t{1} << 31) / sizeof(PyValue);

}  // namespace

PyResult require_one_conjugate_pair(const PyValue& roots, const PyValue& word) {
  OB_TRY(ValueList entries, rt::value_to_list(roots));
  ValueList upper;
  for (const PyValue& r : entries) {
    if (!r.is(Kind::Complex)) continue;
    // The strict test drops roots on the real axis and lower-half roots, so a conjugate pair
    // counts once.
    OB_TRY(bool positive, rt::value_lt(PyValue::from_int(0), float_value(r.imag())));
    if (positive) upper.push_back(r);
  }
  OB_TRY(PyValue shown_word, rt::format_value(word, ""));
  const std::string message =
      "this capability needs exactly one complex-conjugate pair of " + shown_word.as_str();
  // No upper root, or two or more, is refused here, which makes upper[0] valid below.
  OB_CHECK(require(upper.size() == 1, message));
  return upper[0];
}

PyResult int_range_list(std::int64_t start, std::int64_t stop, std::int64_t step) {
  if (step == 0) return rt::PyError::value("range() arg 3 must not be zero");
  // The item count in unsigned arithmetic: the distance between two 64-bit bounds may exceed
  // the signed range.
  std::uint64_t count = 0;
  if (step > 0 && start < stop) {
    const auto distance = static_cast<std::uint64_t>(stop) - static_cast<std::uint64_t>(start);
    // From 0 to 10 by 3 this is (10 - 1) / 3 + 1 = 4 items: 0, 3, 6, 9.
    count = (distance - 1) / static_cast<std::uint64_t>(step) + 1;
  } else if (step < 0 && start > stop) {
    const auto distance = static_cast<std::uint64_t>(start) - static_cast<std::uint64_t>(stop);
    // Negating in unsigned arithmetic gives the step's magnitude even for the smallest 64-bit
    // integer, whose signed negation would overflow.
    const std::uint64_t stride = 0 - static_cast<std::uint64_t>(step);
    count = (distance - 1) / stride + 1;
  }
  if (count > kMaxListItems) return rt::PyError::unsupported("a sequence beyond 2**31 bytes");
  ValueList items;
  items.reserve(count);
  for (std::uint64_t k = 0; k < count; ++k) {
    // A negative step works by wrapping modulo 2**64: from 5 by -2, k = 1 gives 3.
    items.push_back(PyValue::from_int(
        static_cast<std::int64_t>(static_cast<std::uint64_t>(start) + k * static_cast<std::uint64_t>(step))));
  }
  return rt::make_list(std::move(items));
}

}  // namespace ob::control
