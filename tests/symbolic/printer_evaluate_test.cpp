// The printed text of expressions, their free symbols and their numeric evaluation.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "expr_builders.h"
#include "symbolic/evaluate.h"
#include "symbolic/free_symbols.h"
#include "symbolic/poly.h"

namespace ob::sym::testing {
namespace printer_evaluate_test {

const Expr x = sym("x"), y = sym("y");
const Expr pi = Expr::pi();

// Rows made with mul_node or pow_node bypass the canonical rewriting, so forms the rules would
// change can still be printed: pow_node(2, -1/2) gives 1/sqrt(2), where pw would give sqrt(2)/2.
TEST(ExprToText, TableOfCanonicalExpressions) {
  struct Case {
    Expr built;
    const char* text;
  };
  // Terms go by falling degree with the constant last. Negative powers and the denominator of the
  // coefficient move behind one slash, as in 2/(x*y) and -3*x*y/2. A lone x**(-2) keeps its
  // exponent, whereas 1/x and 1/sqrt(x) print as quotients.
  const Case cases[] = {
      {num(3), "3"},
      {num(-3), "-3"},
      {frac(3, 4), "3/4"},
      {frac(-3, 4), "-3/4"},
      {pi, "pi"},
      {Expr::e(), "E"},
      {Expr::complex_infinity(), "zoo"},
      {Expr::nan(), "nan"},
      {make_add({num(1), 2 * x, pw(x, 2)}), "x**2 + 2*x + 1"},
      {make_add({pw(x, 2), num(1), x}), "x**2 + x + 1"},
      {x - 1, "x - 1"},
      {1 - x, "-x + 1"},
      {pi + 1, "pi + 1"},
      {x + pi, "x + pi"},
      {x * y + pw(x, 2), "x*y + x**2"},
      {2 * x, "2*x"},
      {-x, "-x"},
      {x / 2, "x/2"},
      {Expr::mul_node({frac(-3, 2), x, y}), "-3*x*y/2"},
      {x / y, "x/y"},
      {num(2) / pw(x, 2), "2/x**2"},
      {num(2) / (x * y), "2/(x*y)"},
      {Expr::mul_node({frac(1, 2), Expr::pow_node(num(2), frac(1, 2))}), "sqrt(2)/2"},
      {2 * sym_sqrt(num(3)), "2*sqrt(3)"},
      {-(num(1) / x), "-1/x"},
      {Expr::mul_node({frac(1, 2), pw(x, -1)}), "1/(2*x)"},
      {y / sym_sqrt(x), "y/sqrt(x)"},
      {Expr::mul_node({num(3), x, x + 1}), "3*x*(x + 1)"},
      {Expr::mul_node({num(2), y, pw(x, 2)}), "2*y*x**2"},
      {sym_sqrt(x + 1), "sqrt(x + 1)"},
      {pw(x, -1), "1/x"},
      {pw(x + 1, -1), "1/(x + 1)"},
      {Expr::pow_node(num(2), frac(-1, 2)), "1/sqrt(2)"},
      {pw(x, frac(-1, 2)), "1/sqrt(x)"},
      {pw(x, -2), "x**(-2)"},
      {pw(x, frac(1, 3)), "x**(1/3)"},
      {pw(x + 1, 2), "(x + 1)**2"},
      {pw(sin_(x), 2), "sin(x)**2"},
      {pw(num(-2), frac(1, 3)), "(-2)**(1/3)"},
      {pw(frac(1, 2), x), "(1/2)**x"},
      {pw(x, y), "x**y"},
      {pw(x, y + 1), "x**(y + 1)"},
      {pw(x, 2 * y), "x**(2*y)"},
      {pw(x, pi), "x**pi"},
      {pw(Expr::e(), 2), "exp(2)"},
      {2 * x + x, "3*x"},
      {Expr::number(Rational(BigInt("-1000000000000000000000000000000"))),
       "-1000000000000000000000000000000"},
  };
  for (const Case& c : cases) EXPECT_EQ(text(c.built), c.text);
}

// Terms print by falling degree; degrees that are fractions, beyond 64 bits, or whose sum is
// beyond 64 bits take the same places as small whole ones would.
TEST(ExprToText, TermsByDegreeWhateverTheirSize) {
  // Digits are passed as text because 2**70 fits no built-in integer literal.
  const auto big = [](const char* digits) { return Expr::number(Rational(BigInt(digits))); };
  const Expr two_62 = big("4611686018427387904");
  // The degrees include 2**70, 2**63 for the product of the two 2**62 powers, and 3/2 for
  // y*sqrt(x), which falls between y**2 and x. The last term has degree -(2**63 + 1), below the
  // signed 64-bit range; a sum that wrapped round would put it near the front instead of after the
  // constant 5.
  const Expr sum =
      make_add({num(5), x, pw(y, 2), pw(x, frac(1, 2)) * y, pw(x, two_62), pw(x, two_62) * pw(y, two_62),
                pw(x, big("1180591620717411303424")), pw(x, -two_62) * pw(y, big("-4611686018427387905"))});
  EXPECT_EQ(text(sum),
            "x**1180591620717411303424 + x**4611686018427387904*y**4611686018427387904 + "
            "x**4611686018427387904 + y**2 + y*sqrt(x) + x + 5 + "
            "1/(x**4611686018427387904*y**4611686018427387905)");
}

TEST(FreeSymbols, InOrderOfFirstAppearance) {
  std::vector<std::string> names;
  // The order follows the canonical sum, not the way it was written: sin(y) is written first, yet
  // x is found first.
  free_symbols(sin_(y) + x * y, names);
  EXPECT_EQ(names, (std::vector<std::string>{"x", "y"}));
  names.clear();
  free_symbols(pi + 1, names);
  EXPECT_TRUE(names.empty());
  // New names are appended to what the vector already holds, without repeating any. The y put in
  // beforehand keeps its place and only x is added, which is also why the earlier case clears the
  // vector first.
  names = {"y"};
  free_symbols(x + y, names);
  EXPECT_EQ(names, (std::vector<std::string>{"y", "x"}));
  EXPECT_TRUE(is_constant(sin_(pi / 7) + Expr::e()));
  EXPECT_FALSE(is_constant(pw(num(2), x)));
}

TEST(PolyAsExpr, SumOfPowersInTheGenerator) {
  EXPECT_EQ(text(poly_as_expr(poly_new({Rational(1), Rational(0), Rational(3)}, "x"))), "3*x**2 + 1");
  // The stored sum begins with the constant although the text begins with the highest power, so
  // this check of the structure is not implied by the one on the text.
  EXPECT_TRUE(expr_eq(poly_as_expr(poly_new({Rational(1), Rational(0), Rational(3)}, "x")),
                      Expr::add_node({num(1), Expr::mul_node({num(3), Expr::pow_node(x, num(2))})})));
  EXPECT_EQ(text(poly_as_expr(poly_new({}, "x"))), "0");
}

// Gives a value to y alone. With y = -1, 0**y becomes a division by zero, while x remains a symbol
// without a value.
std::optional<double> y_is_minus_one(const std::string& name) {
  if (name == "y") return -1.0;
  return std::nullopt;
}

// Overflow is treated in two ways: pi**1000 is accepted as inf, but exp(1000) fails as Undefined.
// NotReal is kept for operations that leave the real line, such as the log of -1 or the asin of 2.
TEST(ExprEvalFloat, ValuesAndFailures) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Value {
    Expr e;
    double want;
  };
  const Value values[] = {
      {frac(1, 3), 0.3333333333333333},       {pi, 3.141592653589793},
      {sin_(num(1)), 0.8414709848078965},     {pw(pi, 1000), inf},
      {sym_sqrt(num(2)), 1.4142135623730951},
  };
  for (const Value& v : values) {
    auto got = expr_eval_float(v.e, no_symbol_lookup);
    ASSERT_TRUE(got.ok()) << text(v.e);
    EXPECT_EQ(got.value(), v.want) << text(v.e);
  }
  struct Failure {
    Expr e;
    FloatEvalError error;
  };
  // pow_node keeps the roots of -1 and -8 as plain powers, so the evaluator itself has to refuse
  // them. In the last row the exponent 2**40 does not matter to the outcome, because x has no
  // value.
  const Failure failures[] = {
      {x, FloatEvalError::Undefined},
      {Expr::pow_node(num(-1), frac(1, 2)), FloatEvalError::NotReal},
      {Expr::pow_node(num(-8), frac(1, 3)), FloatEvalError::NotReal},
      {log_(num(-1)), FloatEvalError::NotReal},
      {fn(FuncKind::Asin, num(2)), FloatEvalError::NotReal},
      {Expr::complex_infinity(), FloatEvalError::Undefined},
      {Expr::nan(), FloatEvalError::Undefined},
      {pw(num(0), y), FloatEvalError::Undefined},
      {exp_(num(1000)), FloatEvalError::Undefined},
      {pw(x, Expr::number(Rational(BigInt(1) << 40))), FloatEvalError::Undefined},
  };
  BigInt big;
  // 10**400 is an exact integer beyond the largest double, about 1.8e308, so converting it has to
  // fail rather than give inf.
  mpz_ui_pow_ui(big.get_mpz_t(), 10, 400);
  auto too_big = expr_eval_float(Expr::number(Rational(big)), no_symbol_lookup);
  ASSERT_FALSE(too_big.ok());
  EXPECT_EQ(too_big.error(), FloatEvalError::Undefined);
  for (const Failure& f : failures) {
    auto got = expr_eval_float(f.e, y_is_minus_one);
    ASSERT_FALSE(got.ok()) << text(f.e);
    EXPECT_EQ(got.error(), f.error) << text(f.e);
  }
}

// This evaluation lets infinities through where the float conversion refuses them: exp(1000) is
// inf and log(0) is -inf. A pole with no single sign, csc(0), is Undefined in both. func_node is
// needed here because the canonical constructor would already have turned log(0) and csc(0) into
// zoo.
TEST(ExprEvalNumeric, DiffersFromTheFloatConversionAtPolesAndInfinities) {
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(expr_eval_numeric(exp_(num(1000)), no_symbol_lookup).value(), inf);
  EXPECT_EQ(expr_eval_numeric(Expr::func_node(FuncKind::Log, num(0)), no_symbol_lookup).value(), -inf);
  EXPECT_EQ(expr_eval_numeric(Expr::func_node(FuncKind::Csc, num(0)), no_symbol_lookup).error(),
            FloatEvalError::Undefined);
  EXPECT_EQ(expr_eval_float(Expr::func_node(FuncKind::Csc, num(0)), no_symbol_lookup).error(),
            FloatEvalError::Undefined);
  // An integer exponent beyond 32 bits saturates: 2**(2**40) is inf, 2**(-2**40) is 0.
  EXPECT_EQ(
      expr_eval_numeric(Expr::pow_node(num(2), Expr::number(Rational(BigInt(1) << 40))), no_symbol_lookup)
          .value(),
      inf);
  EXPECT_EQ(
      expr_eval_numeric(Expr::pow_node(num(2), Expr::number(-Rational(BigInt(1) << 40))), no_symbol_lookup)
          .value(),
      0.0);
}

}  // namespace printer_evaluate_test
}  // namespace ob::sym::testing
