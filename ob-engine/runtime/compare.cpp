/*
 * Decides equality, identity and order between runtime values. value_eq runs an EqualityWalk and
 * answers false for kinds that do not match, whereas value_cmp_order runs an OrderWalk that
 * returns an error for pairs without an order. Both send big ints and fractions to numeric_cmp,
 * which compares exact rationals, and OrderWalk uses value_eq to find the first differing item of
 * two sequences. value_lt and value_le settle sets and float comparisons themselves before falling
 * back on value_cmp_order.
 */
#include "runtime/compare.h"

#include <algorithm>
#include <cmath>

#include "runtime/container_path.h"
#include "runtime/convert.h"
#include "runtime/extension_slots.h"
#include "runtime/mpf.h"
#include "runtime/numeric_operands.h"
#include "runtime/work_meter.h"

namespace ob::rt {
namespace {

// Uses only <, so a NaN would come out as Equal; callers ordering doubles must rule it out first.
template <class T>
Ordering order_of(const T& a, const T& b) {
  if (a < b) return Ordering::Less;
  if (b < a) return Ordering::Greater;
  return Ordering::Equal;
}

bool is_big_or_fraction(const PyValue& v) {
  return v.is(Kind::BigInt) || v.is(Kind::Fraction);
}
bool is_small_or_float(const PyValue& v) {
  return v.is_small_int() || v.is(Kind::Float);
}
bool is_float_infinity(const PyValue& v) {
  return v.is(Kind::Float) && std::isinf(v.as_float());
}

// The exact value of a number taking part in numeric_cmp; nothing for a NaN float.
Result<std::optional<Rational>> exact_value(const PyValue& v) {
  switch (v.kind()) {
    case Kind::Bool:
    case Kind::Int: return std::optional<Rational>(Rational(BigInt(static_cast<long>(v.as_int()))));
    case Kind::BigInt: return std::optional<Rational>(Rational(v.as_bigint()));
    case Kind::Fraction: return std::optional<Rational>(v.as_fraction());
    // A finite float is a binary fraction and so has an exact ratio. Infinities have none, and
    // numeric_cmp answers them before calling this.
    case Kind::Float: {
      if (std::isnan(v.as_float())) return std::optional<Rational>();
      OB_TRY(Rational ratio, float_as_integer_ratio(v.as_float()));
      return std::optional<Rational>(std::move(ratio));
    }
    default: return unsupported_operand("<");
  }
}

// The table of an extension kind on either side, the left side's first.
const ExtensionSlots* either_slots(const PyValue& a, const PyValue& b) {
  // When both sides are extension kinds, the left one's table handles the comparison.
  if (const ExtensionSlots* slots = extension_slots(a.kind())) return slots;
  return extension_slots(b.kind());
}

// Equality walks both sides together. A container met again on its own side means the
// value holds itself; such a pair is answered unequal instead of recursing forever.
class EqualityWalk {
 public:
  // The order of the tests matters: pairs of one container kind come first, then the kinds that
  // bring their own comparison, then numbers from the widest representation to the narrowest.
  // Whatever no test claims, such as a list against a tuple, is unequal.
  bool equal(const PyValue& a, const PyValue& b) {
    if (a.kind() == b.kind()) {
      switch (a.kind()) {
        case Kind::None: return true;
        // Shared payloads settle the answer without reading the characters.
        case Kind::Str: return a.payload() == b.payload() || a.as_str() == b.as_str();
        case Kind::List: return inside(a, b, [&] { return items_equal(a.as_list(), b.as_list()); });
        case Kind::Tuple: return inside(a, b, [&] { return items_equal(a.as_tuple(), b.as_tuple()); });
        case Kind::Set: return inside(a, b, [&] { return members_equal(a.as_set(), b.as_set()); });
        default: break;
      }
    }
    // mpf_cmp yields an optional, and an empty one never equals Ordering::Equal, so operands
    // without an order are unequal.
    if (either_is(a, b, Kind::Mpf)) return mpf_cmp(a, b) == Ordering::Equal;
    if (const ExtensionSlots* slots = either_slots(a, b)) return slots->equals(a, b);
    if (a.is(Kind::Dict) && b.is(Kind::Dict)) {
      return inside(a, b, [&] { return pairs_equal(a.as_dict(), b.as_dict()); });
    }
    if (a.is(Kind::Complex) || b.is(Kind::Complex)) {
      auto ca = value_to_complex(a), cb = value_to_complex(b);
      // If either side does not convert to complex, control falls on through the remaining tests,
      // which end in unequal.
      if (ca && cb) return ca->first == cb->first && ca->second == cb->second;
    }
    if (is_big_or_fraction(a) || is_big_or_fraction(b)) {
      auto order = numeric_cmp(a, b);
      // Equality has no way to report an error, so a failed conversion, as for a big int against a
      // string, and the empty result for a NaN both become false.
      return order.ok() && order.value() == Ordering::Equal;
    }
    if (is_small_or_float(a) && is_small_or_float(b)) {
      // Two ints are compared as ints because doubles merge neighbours above 2^53:
      // 9007199254740993 would equal 9007199254740992.
      if (a.is_small_int() && b.is_small_int()) return a.as_int() == b.as_int();
      return value_to_float(a).value() == value_to_float(b).value();
    }
    return false;
  }

 private:
  // Each side has its own path, so comparing a container with itself is not mistaken for a cycle
  // at the first level. With l = [l], l against l enters once, then meets l again and returns
  // false. The guards close on return, so a container that merely appears twice side by side is
  // walked both times.
  template <class Compare>
  bool inside(const PyValue& a, const PyValue& b, Compare compare) {
    if (left_.holds(a) || right_.holds(b)) return false;
    ContainerPath::Guard left(left_, a), right(right_, b);
    return compare();
  }

  bool items_equal(const ValueList& a, const ValueList& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (!equal(a[i], b[i])) return false;
    }
    return true;
  }

  bool has_equal_member(const ValueList& members, const PyValue& sought) {
    for (const PyValue& member : members) {
      if (equal(sought, member)) return true;
    }
    return false;
  }

  // Checking one direction is enough because the sizes match and a set holds no two equal members.
  // The search is linear for each member, hence quadratic overall.
  bool members_equal(const ValueList& a, const ValueList& b) {
    if (a.size() != b.size()) return false;
    for (const PyValue& member : a) {
      if (!has_equal_member(b, member)) return false;
    }
    return true;
  }

  bool pairs_equal(const std::vector<ValuePair>& a, const std::vector<ValuePair>& b) {
    if (a.size() != b.size()) return false;
    for (const auto& [key, item] : a) {
      bool found = false;
      for (const auto& [other_key, other_item] : b) {
        // Keys are compared first, so items are walked only under equal keys. Position plays no
        // part: the pairs may be stored in any order.
        if (equal(key, other_key) && equal(item, other_item)) {
          found = true;
          break;
        }
      }
      if (!found) return false;
    }
    return true;
  }

  ContainerPath left_, right_;
};

// The three-way order walks lists and tuples item by item. A container met again on its own
// side would recurse forever; that fails as Python's recursion limit does.
class OrderWalk {
 public:
  // Small ints are settled first and exactly. The last lines convert to double, which is reached
  // only by small numbers and floats or when an Expr takes part.
  Result<Ordering> order(const PyValue& a, const PyValue& b) {
    if (a.is_small_int() && b.is_small_int()) return order_of(a.as_int(), b.as_int());
    if (either_is(a, b, Kind::Mpf)) {
      std::optional<Ordering> order = mpf_cmp(a, b);
      if (!order) return PyError::unsupported("nan or not a number");
      return *order;
    }
    // An Expr on either side skips both the exact and the non-number branch, leaving
    // value_to_float to convert the operands or supply the error.
    const bool has_expr = a.is(Kind::Expr) || b.is(Kind::Expr);
    if (!has_expr && (is_big_or_fraction(a) || is_big_or_fraction(b))) {
      OB_TRY(auto order, numeric_cmp(a, b));
      if (!order) return nan_ordering_error();
      return *order;
    }
    if (!has_expr && (!is_small_or_float(a) || !is_small_or_float(b))) return order_non_numbers(a, b);
    OB_TRY(double x, value_to_float(a));
    OB_TRY(double y, value_to_float(b));
    // Without this test order_of would report a NaN as Equal.
    if (std::isnan(x) || std::isnan(y)) return nan_ordering_error();
    return order_of(x, y);
  }

 private:
  Result<Ordering> order_non_numbers(const PyValue& a, const PyValue& b) {
    if (a.is(Kind::Str) && b.is(Kind::Str)) return order_of(a.as_str(), b.as_str());
    const bool same_sequence_kind = a.kind() == b.kind() && (a.is(Kind::List) || a.is(Kind::Tuple));
    if (!same_sequence_kind) return PyError::type("'<' not supported");
    // value_eq below starts a fresh walk and calls a self-holding item unequal, so order would
    // enter that item again without end; this check stops it with an error. It must run before the
    // guards add a and b themselves.
    if (left_.holds(a) || right_.holds(b))
      return PyError::value("maximum recursion depth exceeded in comparison");
    ContainerPath::Guard left(left_, a), right(right_, b);
    OB_TRY(ValueList xs, value_to_list(a));
    OB_TRY(ValueList ys, value_to_list(b));
    const std::size_t common = std::min(xs.size(), ys.size());
    for (std::size_t i = 0; i < common; ++i) {
      // Only the first unequal pair is ordered, so equal items need no order of their own: [None,
      // 1] against [None, 2] is decided by 1 and 2.
      if (!value_eq(xs[i], ys[i])) return order(xs[i], ys[i]);
    }
    // With no difference in the common part the shorter sequence is less, as [1, 2] is before [1,
    // 2, 0].
    return order_of(xs.size(), ys.size());
  }

  ContainerPath left_, right_;
};

bool is_subset(const ValueList& a, const ValueList& b) {
  for (const PyValue& member : a) {
    bool found = false;
    for (const PyValue& other : b) {
      if (value_eq(member, other)) {
        found = true;
        break;
      }
    }
    if (!found) return false;
  }
  return true;
}

// a and b are bool, int or float with at least one float: compared as doubles.
bool double_less(const PyValue& a, const PyValue& b) {
  // value() is taken without a check, which relies on the caller passing numbers that convert.
  return value_to_float(a).value() < value_to_float(b).value();
}

}  // namespace

bool value_eq(const PyValue& a, const PyValue& b) {
  return EqualityWalk().equal(a, b);
}

bool contains_equal(const ValueList& items, const PyValue& item) {
  return std::any_of(items.begin(), items.end(), [&](const PyValue& each) { return value_eq(each, item); });
}

bool value_is(const PyValue& a, const PyValue& b) {
  switch (a.kind()) {
    case Kind::None: return b.is_none();
    case Kind::Bool: return b.is(Kind::Bool) && a.as_bool() == b.as_bool();
    case Kind::Int:
      // Ints carry no identity here, so the range of small ints that CPython caches stands in for
      // it: 256 is 256, but 257 is not 257.
      return b.is(Kind::Int) && a.as_int() == b.as_int() && a.as_int() >= -5 && a.as_int() <= 256;
    case Kind::Str:
    case Kind::List:
    case Kind::Tuple:
    case Kind::Dict:
    case Kind::Set: return a.kind() == b.kind() && a.payload() == b.payload();
    // Kinds not listed, floats among them, are never identical, even to themselves.
    default: return false;
  }
}

Result<std::optional<Ordering>> numeric_cmp(const PyValue& a, const PyValue& b) {
  // Infinities are answered by sign, as they have no ratio. Testing b first is sound because one
  // side must be a big int or a Fraction, so both cannot be infinite.
  if (is_float_infinity(b)) return std::optional(b.as_float() > 0 ? Ordering::Less : Ordering::Greater);
  if (is_float_infinity(a)) return std::optional(a.as_float() > 0 ? Ordering::Greater : Ordering::Less);
  OB_TRY(auto x, exact_value(a));
  OB_TRY(auto y, exact_value(b));
  if (!x || !y) return std::optional<Ordering>();
  // Exact ratios keep apart what a double would merge: Fraction 1/3 is Greater than the float
  // nearest to it.
  return std::optional(order_of(*x, *y));
}

Result<Ordering> value_cmp_order(const PyValue& a, const PyValue& b) {
  return OrderWalk().order(a, b);
}

Result<bool> value_lt(const PyValue& a, const PyValue& b) {
  OB_CHECK(work_step());
  if (a.is(Kind::Set) && b.is(Kind::Set)) {
    // Sets are ordered by strict inclusion: {1} is less than {1, 2}, while {1} and {2} are not
    // less either way.
    return is_subset(a.as_set(), b.as_set()) && !is_subset(b.as_set(), a.as_set());
  }
  if (a.is(Kind::Set) || b.is(Kind::Set)) return unsupported_operand("<");
  if (either_is(a, b, Kind::Mpf)) return mpf_cmp(a, b) == Ordering::Less;
  // Floats go around value_cmp_order because a NaN must make the comparison false here, not an
  // error. Two small ints are left out so that they stay exact.
  const bool float_with_small_number =
      is_small_or_float(a) && is_small_or_float(b) && (a.is(Kind::Float) || b.is(Kind::Float));
  if (float_with_small_number) return double_less(a, b);
  OB_TRY(Ordering order, value_cmp_order(a, b));
  return order == Ordering::Less;
}

Result<bool> value_le(const PyValue& a, const PyValue& b) {
  OB_CHECK(work_step());
  if (a.is(Kind::Set) && b.is(Kind::Set)) return is_subset(a.as_set(), b.as_set());
  if (a.is(Kind::Set) || b.is(Kind::Set)) return unsupported_operand("<=");
  const auto is_double_like = [](const PyValue& v) { return is_small_or_float(v) || v.is(Kind::Mpf); };
  // Two small ints are again left to the exact order. A NaN makes x <= y false, and an Mpf against
  // a big int takes the path through value_cmp_order.
  if (is_double_like(a) && is_double_like(b) && !(a.is_small_int() && b.is_small_int())) {
    OB_TRY(double x, value_to_float(a));
    OB_TRY(double y, value_to_float(b));
    return x <= y;
  }
  OB_TRY(Ordering order, value_cmp_order(a, b));
  return order != Ordering::Greater;
}

PyError nan_ordering_error() {
  return PyError::unsupported("nan");
}

bool is_nan_ordering(const PyError& error) {
  // The error is recognised by comparing it with a newly built one, so code that raises it should
  // call nan_ordering_error and not build its own.
  return error == nan_ordering_error();
}

}  // namespace ob::rt
