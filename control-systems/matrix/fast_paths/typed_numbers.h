#pragma once
// The two kinds of runtime numbers that the typed fast paths compute on in place: Fractions as
// GMP rationals, held to the runtime's exact-size bound as its Fraction arithmetic holds them,
// and floats as doubles.

#include <utility>

#include "matrix/fast_paths/exact_size_bound.h"
#include "runtime/numeric_operands.h"
#include "runtime/value.h"

namespace ob::control {

struct FractionNumbers {
  using Number = rt::Rational;
  static constexpr rt::Kind kind = rt::Kind::Fraction;
  static Number read(const rt::PyValue& x) { return x.as_fraction(); }
  static rt::PyValue value(Number x) { return rt::fraction_value(std::move(x)); }
  static bool fits(const Number& x) { return within_exact_bound(x); }
};

struct DoubleNumbers {
  using Number = double;
  static constexpr rt::Kind kind = rt::Kind::Float;
  static Number read(const rt::PyValue& x) { return x.as_float(); }
  static rt::PyValue value(Number x) { return rt::PyValue::from_float(x); }
  static bool fits(Number) { return true; }
};

}  // namespace ob::control
