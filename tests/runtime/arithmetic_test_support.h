/*
 * Compares operator results with expected ones, prints both on a mismatch and runs tables of
 * cases. same_result first matches success against success, then passes values to same_value,
 * which goes through same_items for containers and same_double for floating parts. The describe
 * functions build the failure text from the same kinds.
 */
#pragma once
// An exact comparison for the operator tests, and their case tables: a result must match in
// kind (int, not big int; Fraction, not int) and in every bit (0.0 is not -0.0).

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/value.h"
#include "test_values.h"

namespace ob::rt::testing {

inline constexpr double kInf = HUGE_VAL;
inline const double kNaN = std::nan("");

// Two NaNs count as the same whatever their sign or payload. Other values are compared by their
// bytes, because == would call 0.0 and -0.0 equal.
inline bool same_double(double x, double y) {
  if (std::isnan(x) || std::isnan(y)) return std::isnan(x) && std::isnan(y);
  return std::memcmp(&x, &y, sizeof x) == 0;
}

// Declared ahead because same_items and same_value call each other for nested containers.
inline bool same_value(const PyValue& a, const PyValue& b);

// Order counts, for sets too: a table must list a set's items in the order the operator stores
// them.
inline bool same_items(const ValueList& a, const ValueList& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (!same_value(a[i], b[i])) return false;
  }
  return true;
}

inline bool same_value(const PyValue& a, const PyValue& b) {
  // With the kinds equal, each accessor below is used on the kind it belongs to for both values.
  if (a.kind() != b.kind()) return false;
  switch (a.kind()) {
    case Kind::None: return true;
    case Kind::Bool: return a.as_bool() == b.as_bool();
    case Kind::Int: return a.as_int() == b.as_int();
    case Kind::BigInt: return a.as_bigint() == b.as_bigint();
    case Kind::Float: return same_double(a.as_float(), b.as_float());
    case Kind::Complex: return same_double(a.real(), b.real()) && same_double(a.imag(), b.imag());
    case Kind::Fraction: return a.as_fraction() == b.as_fraction();
    case Kind::Str: return a.as_str() == b.as_str();
    case Kind::List: return same_items(a.as_list(), b.as_list());
    case Kind::Tuple: return same_items(a.as_tuple(), b.as_tuple());
    case Kind::Set: return same_items(a.as_set(), b.as_set());
    // A value of another kind differs even from itself, so such a value can't be an expected
    // result.
    default: return false;
  }
}

// A short text of a value for failure messages, independent of the runtime's own repr.
inline std::string describe(const PyValue& v) {
  // Seventeen significant digits tell any two different doubles apart. The longest text, such as
  // -1.7976931348623157e+308, has 24 characters and fits the buffer.
  auto number = [](double x) {
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", x);
    return std::string(text);
  };
  auto items = [&](const ValueList& list, const char* open, const char* close) {
    std::string out = open;
    for (std::size_t i = 0; i < list.size(); ++i) out += (i ? ", " : "") + describe(list[i]);
    return out + close;
  };
  // Numbers are labelled with their kind, since int 5 and bigint 5 would otherwise print alike in
  // a mismatch.
  switch (v.kind()) {
    case Kind::None: return "None";
    case Kind::Bool: return v.as_bool() ? "True" : "False";
    case Kind::Int: return "int " + std::to_string(v.as_int());
    case Kind::BigInt: return "bigint " + v.as_bigint().get_str();
    case Kind::Float: return "float " + number(v.as_float());
    case Kind::Complex: return "complex (" + number(v.real()) + ", " + number(v.imag()) + ")";
    case Kind::Fraction: return "Fraction " + v.as_fraction().get_str();
    case Kind::Str: return "str '" + v.as_str() + "'";
    case Kind::List: return items(v.as_list(), "[", "]");
    case Kind::Tuple: return items(v.as_tuple(), "(", ")");
    case Kind::Set: return items(v.as_set(), "{", "}");
    default: return "kind " + std::to_string(static_cast<int>(v.kind()));
  }
}

inline std::string describe(const PyResult& r) {
  return r.ok() ? describe(r.value()) : r.error().debug_text();
}

// Whether a result is exactly the expected value or the expected error.
inline ::testing::AssertionResult same_result(const PyResult& actual, const PyResult& expected) {
  // Comparing ok() first means value() and error() are read only where both sides have one.
  bool same = actual.ok() == expected.ok() && (actual.ok() ? same_value(actual.value(), expected.value())
                                                           : actual.error() == expected.error());
  if (same) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got " << describe(actual) << ", expected " << describe(expected);
}

using BinaryOp = PyResult (*)(const PyValue&, const PyValue&);

// One case of a binary operator: its name for the failure message, the operands, the outcome.
struct BinaryCase {
  const char* name;
  PyValue a, b;
  PyResult expected;
};

inline void expect_cases(BinaryOp op, const std::vector<BinaryCase>& cases) {
  for (const BinaryCase& c : cases) EXPECT_TRUE(same_result(op(c.a, c.b), c.expected)) << c.name;
}

// Errors are compared with ==, so this wording must follow the runtime's: type_error("+") says
// "unsupported operand for +".
inline PyError type_error(const char* op) {
  return PyError::type(std::string("unsupported operand for ") + op);
}
inline PyError too_large() {
  return PyError::unsupported("an integer beyond 64 bits");
}

}  // namespace ob::rt::testing
