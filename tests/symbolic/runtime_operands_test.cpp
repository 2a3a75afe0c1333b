// Expr and Poly operands of the runtime's operators, and the conversions between values,
// expressions and polynomials.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "runtime/arithmetic.h"
#include "runtime/fraction.h"
#include "runtime/power.h"
#include "symbolic/expr_value.h"
#include "symbolic/poly_terms.h"
#include "symbolic_test_support.h"

namespace ob::sym::testing {
namespace runtime_operands_test {

// Checks what the runtime's arithmetic operators return when an operand is an expression or a
// polynomial, and then the conversions those values go through. The operator tests build operands
// with ev() and poly(), apply an rt::value_ function and compare kind and repr, or the exact
// error. Kind matters as much as text, because a polynomial result may silently turn into an
// expression. The last two tests call expr_poly_terms, poly_from_expr and value_to_expr directly.
// The tests share only the constant symbols x and y, so they can run in any order.
PyValue i(long n) {
  return PyValue::from_int(n);
}
PyValue half() {
  return PyValue::from_rational(Rational(1, 2));
}

const Expr x = sym("x"), y = sym("y");

TEST(SymbolicOperands, PolynomialPathKeepsPolys) {
  expect_value(rt::value_add(poly(pw(x, 2) + 1, "x"), i(1)), Kind::Poly, "Poly(x**2 + 2, x, domain='QQ')");
  expect_value(rt::value_sub(i(1), poly(x, "x")), Kind::Poly, "Poly(-x + 1, x, domain='QQ')");
  expect_value(rt::value_mul(poly(x, "x"), half()), Kind::Poly, "Poly(x/2, x, domain='QQ')");
  // The expression operand can be read as a rational polynomial in the same generator, so x + x
  // stays a Poly instead of falling back to an Expr.
  expect_value(rt::value_add(poly(x, "x"), ev(x)), Kind::Poly, "Poly(2*x, x, domain='QQ')");
  expect_value(rt::value_pow(poly(x + 1, "x"), i(2)), Kind::Poly, "Poly(x**2 + 2*x + 1, x, domain='QQ')");
  // A zero exponent gives the constant polynomial 1 in the same generator, not the integer 1.
  expect_value(rt::value_pow(poly(x + 1, "x"), i(0)), Kind::Poly, "Poly(1, x, domain='QQ')");
  expect_value(rt::value_neg(poly(x + 1, "x")), Kind::Poly, "Poly(-x - 1, x, domain='QQ')");
}

TEST(SymbolicOperands, OtherCasesBecomeExpressions) {
  expect_value(rt::value_add(poly(x, "x"), ev(y)), Kind::Expr, "x + y");
  // Division leaves the polynomial path even for a nonzero integer, although multiplying by 1/2
  // keeps a Poly.
  expect_value(rt::value_truediv(poly(x, "x"), i(2)), Kind::Expr, "x/2");
  // An exponent of 513 is left as an unexpanded power, while -1 and 1/2 have no polynomial result
  // at all.
  expect_value(rt::value_pow(poly(x + 1, "x"), i(513)), Kind::Expr, "(x + 1)**513");
  expect_value(rt::value_pow(poly(x + 1, "x"), i(-1)), Kind::Expr, "1/(x + 1)");
  expect_value(rt::value_pow(poly(x + 1, "x"), half()), Kind::Expr, "sqrt(x + 1)");
  expect_value(rt::value_pow(i(2), poly(x, "x")), Kind::Expr, "2**x");
  // An expression divided by zero gives zoo, not an error, for an integer and a float zero alike.
  expect_value(rt::value_truediv(ev(x), i(0)), Kind::Expr, "zoo");
  expect_value(rt::value_truediv(ev(x), PyValue::from_float(0.0)), Kind::Expr, "zoo");
  expect_value(rt::value_add(ev(x), PyValue::from_float(0.5)), Kind::Expr, "x + 1/2");
  // Floats enter expressions by their exact binary value: 0.5 is 1/2, but the double nearest 0.1
  // is 3602879701896397 / 2**55.
  expect_value(rt::value_add(ev(x), PyValue::from_float(0.1)), Kind::Expr,
               "x + 3602879701896397/36028797018963968");
  expect_value(rt::value_mul(i(2), ev(x + 1)), Kind::Expr, "2*x + 2");
  expect_value(rt::value_neg(ev(x - 1)), Kind::Expr, "-x + 1");
  expect_value(rt::value_pow(ev(x), ev(y)), Kind::Expr, "x**y");
}

TEST(SymbolicOperands, RefusedOperands) {
  // NaN has no rational value, so the operator itself is refused, with the same error as for a
  // string.
  expect_error(rt::value_add(ev(x), PyValue::from_float(std::nan(""))), rt::unsupported_operand("+"));
  expect_error(rt::value_add(ev(x), rt::make_str("a")), rt::unsupported_operand("+"));
  expect_error(rt::value_mul(ev(x), PyValue::from_complex(1, 1)), rt::unsupported_operand("*"));
  // With a Poly on the left the conversion's error is reported, where an Expr on the left gives
  // the operator's own error.
  expect_error(rt::value_add(poly(x, "x"), rt::make_str("a")),
               PyError::type("cannot use str as an expression"));
  // Two ints never reach the symbolic layer.
  expect_value(rt::value_add(i(2), i(3)), Kind::Int, "5");
}

// Polynomials in different generators, or with expression coefficients, do not combine
// coefficient by coefficient: the sum is the sum of their expressions.
TEST(SymbolicOperands, PolysThatAreNotInOneRationalGeneratorUseExpressions) {
  expect_value(rt::value_add(poly(x, "x"), poly(y, "y")), Kind::Expr, "x + y");
  expect_value(rt::value_mul(poly(x, "x"), poly(y, "y")), Kind::Expr, "x*y");
  const PyValue irrational = poly(sym_sqrt(num(2)) * x + 1, "x");
  expect_value(irrational, Kind::Poly, "Poly(x*sqrt(2) + 1, x, domain='QQ')");
  EXPECT_TRUE(rt::value_truthy(irrational));
  expect_value(rt::value_add(irrational, i(1)), Kind::Expr, "x*sqrt(2) + 2");
  expect_value(rt::value_neg(irrational), Kind::Expr, "-x*sqrt(2) - 1");
  expect_value(rt::value_pow(irrational, i(2)), Kind::Expr, "(x*sqrt(2) + 1)**2");
  expect_value(poly(x * y, "x"), Kind::Poly, "Poly(x*y, x, domain='QQ')");
}

TEST(ExprPolyTerms, DenseCoefficientLists) {
  // Coefficients are listed from the lowest power up; "none" marks a refused expression.
  auto texts = [](const Expr& e, const char* gen) {
    auto terms = expr_poly_terms(e, gen);
    std::vector<std::string> out;
    if (!terms) return std::vector<std::string>{"none"};
    for (const Expr& t : *terms) out.push_back(text(t));
    return out;
  };
  using Texts = std::vector<std::string>;
  // The missing x term still takes a slot: index 0 holds 3, index 1 holds 0 and index 2 holds 2.
  EXPECT_EQ(texts(2 * pw(x, 2) + 3, "x"), (Texts{"3", "0", "2"}));
  EXPECT_EQ(texts(x * y, "x"), (Texts{"0", "y"}));
  EXPECT_EQ(texts(sin_(x), "x"), (Texts{"none"}));
  EXPECT_EQ(texts(sym_sqrt(x), "x"), (Texts{"none"}));
  EXPECT_EQ(texts(pw(x, -1), "x"), (Texts{"none"}));
  // Without x inside it, sin(y) is simply the constant coefficient, whereas sin(x) is refused.
  EXPECT_EQ(texts(sin_(y), "x"), (Texts{"sin(y)"}));
  EXPECT_EQ(texts(pw(x + 1, 3), "x"), (Texts{"1", "3", "3", "1"}));
  // Cancelled terms leave no trailing zeros, so the list has one entry.
  EXPECT_EQ(texts(x * y - x * y + 2, "x"), (Texts{"2"}));
  EXPECT_EQ(texts(pw(x, 513), "x"), (Texts{"none"}));
  // Stricter than expr_poly_terms: the coefficient y is accepted there but refused here, with a
  // failure distinct from that of sin(x).
  EXPECT_FALSE(poly_from_expr(x * y, "x").ok());
  EXPECT_EQ(poly_from_expr(x * y, "x").error(), PolyFailure::IrrationalCoefficient);
  EXPECT_EQ(poly_from_expr(sin_(x), "x").error(), PolyFailure::NotPolynomial);
}

TEST(ValueToExpr, ExactFormsOfNumbers) {
  EXPECT_EQ(text(value_to_expr(PyValue::from_bool(true)).value()), "1");
  // 2**70 does not fit in 64 bits, so this shows that big integers keep all their digits.
  EXPECT_EQ(text(value_to_expr(PyValue::from_bigint(BigInt(1) << 70)).value()), "1180591620717411303424");
  EXPECT_EQ(text(value_to_expr(half()).value()), "1/2");
  EXPECT_EQ(text(value_to_expr(PyValue::from_float(-0.25)).value()), "-1/4");
  EXPECT_EQ(value_to_expr(PyValue::from_float(INFINITY)).error(),
            PyError::type("cannot use float as an expression"));
  EXPECT_EQ(value_to_expr(PyValue::none()).error(), PyError::type("cannot use NoneType as an expression"));
  // A complex value is refused even when its imaginary part is zero.
  EXPECT_EQ(value_to_expr(PyValue::from_complex(1, 0)).error(),
            PyError::type("cannot use complex as an expression"));
}

}  // namespace runtime_operands_test
}  // namespace ob::sym::testing
