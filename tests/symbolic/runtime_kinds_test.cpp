// What the runtime's truth, equality, ordering, conversions and JSON output give for Expr and
// Poly values.

#include <gtest/gtest.h>

#include "json/writer.h"
#include "runtime/compare.h"
#include "runtime/convert.h"
#include "runtime/number_builtins.h"
#include "symbolic_test_support.h"

namespace ob::sym::testing {
namespace runtime_kinds_test {

const Expr x = sym("x"), y = sym("y");

// Falsehood takes an exact zero: a symbol is true although it might stand for 0, and so is nan.
TEST(SymbolicKinds, Truth) {
  EXPECT_FALSE(rt::value_truthy(ev(num(0))));
  EXPECT_TRUE(rt::value_truthy(ev(x)));
  EXPECT_TRUE(rt::value_truthy(ev(Expr::nan())));
  EXPECT_FALSE(rt::value_truthy(poly(num(0), "x")));
  EXPECT_TRUE(rt::value_truthy(poly(x, "x")));
  EXPECT_TRUE(rt::value_truthy(poly(x * y, "x")));
}

// Numeric expressions compare by value with floats, rationals and ints, but not with complex
// numbers. The generator is part of a polynomial's identity, so the constant 1 in x differs from 1
// in y.
TEST(SymbolicKinds, Equality) {
  EXPECT_TRUE(rt::value_eq(ev(frac(1, 2)), PyValue::from_float(0.5)));
  EXPECT_TRUE(rt::value_eq(ev(frac(1, 2)), PyValue::from_rational(Rational(1, 2))));
  EXPECT_TRUE(rt::value_eq(ev(num(2)), PyValue::from_int(2)));
  EXPECT_FALSE(rt::value_eq(ev(num(1)), PyValue::from_complex(1, 0)));
  EXPECT_FALSE(rt::value_eq(ev(x), str("x")));
  EXPECT_TRUE(rt::value_eq(ev(x + 1), ev(sym("x") + 1)));
  EXPECT_TRUE(rt::value_eq(poly(x + 1, "x"), poly(x + 1, "x")));
  EXPECT_FALSE(rt::value_eq(poly(x + 1, "x"), poly(x + 2, "x")));
  EXPECT_FALSE(rt::value_eq(poly(num(1), "x"), poly(num(1), "y")));
  EXPECT_FALSE(rt::value_eq(poly(x, "x"), ev(x)));
  EXPECT_TRUE(rt::value_eq(poly(x * y, "x"), poly(x * y, "x")));
  EXPECT_FALSE(rt::value_eq(poly(x * y, "x"), poly(x * sym("z"), "x")));
  // Equal expressions are still not the same object.
  EXPECT_FALSE(rt::value_is(ev(x), ev(x)));
}

TEST(SymbolicKinds, OrderingThroughFloats) {
  EXPECT_TRUE(rt::value_lt(ev(Expr::pi()), PyValue::from_int(4)).value());
  // A free symbol makes the comparison an error instead of false.
  EXPECT_EQ(rt::value_lt(ev(x), PyValue::from_int(1)).error(),
            PyError::type("Cannot convert expression to float"));
}

TEST(SymbolicKinds, NumberConversions) {
  EXPECT_EQ(rt::value_to_float(ev(sym_sqrt(num(2)))).value(), 1.4142135623730951);
  EXPECT_EQ(rt::value_to_float(ev(x)).error(), PyError::type("Cannot convert expression to float"));
  EXPECT_EQ(rt::value_to_float(poly(x, "x")).error(), PyError::type("a number is required"));
  // Conversion truncates toward zero; rounding down would give -4.
  expect_value(rt::builtin_int(ev(frac(-7, 2))), Kind::Int, "-3");
  // The quotient 2**80/3 is truncated exactly; going through a double, with its 53-bit precision,
  // would lose the low digits.
  expect_value(rt::builtin_int(ev(Expr::number(Rational(BigInt(1) << 80, 3)))), Kind::BigInt,
               "402975273204876391568725");
  // 100*pi is not rational, so it is evaluated to about 314.159 and then truncated.
  expect_value(rt::builtin_int(ev(100 * Expr::pi())), Kind::Int, "314");
  expect_error(rt::builtin_int(ev(x)), PyError::type("Cannot convert expression to float"));
  expect_value(rt::builtin_complex({ev(Expr::e())}), Kind::Complex, "(2.718281828459045+0j)");
}

// An expression with a finite float value is written as a JSON number, so 3 becomes 3.0. A free
// symbol or an overflow, as in exp(1000), falls back to the quoted text, and the polynomial is
// written as text too.
TEST(SymbolicKinds, JsonOutput) {
  auto output = [](const PyValue& v) { return json::write(rt::value_to_output(v)); };
  EXPECT_EQ(output(ev(sym_sqrt(num(2)))), "1.4142135623730951");
  EXPECT_EQ(output(ev(num(3))), "3.0");
  EXPECT_EQ(output(ev(x + 1)), "\"x + 1\"");
  EXPECT_EQ(output(ev(exp_(num(1000)))), "\"exp(1000)\"");
  EXPECT_EQ(output(poly(pw(x, 2) + 1, "x")), "\"x**2 + 1\"");
}

}  // namespace runtime_kinds_test
}  // namespace ob::sym::testing
