// Canonical powers: exact numbers and roots, trivial exponents, powers of powers and
// products, and the bounds that keep exact powers from exhausting memory.

#include <gtest/gtest.h>

#include "expr_builders.h"

namespace ob::sym::testing {
namespace {

const Expr x = sym("x"), y = sym("y");
const Expr zoo = Expr::complex_infinity(), nan = Expr::nan(), E = Expr::e(), pi = Expr::pi();

struct TextCase {
  Expr built;
  const char* text;
};

// Comparing printed text ties each case to the printer as well as to the rewriting rule; tests
// that care about structure use expr_eq or is() instead.
void expect_texts(std::initializer_list<TextCase> cases) {
  for (const TextCase& c : cases) EXPECT_EQ(text(c.built), c.text);
}

// Exponent 0 gives 1 even for zoo, but nan stays nan. Zero to a negative power is a pole, zoo, and
// 0**x is kept because its value depends on the sign of x.
TEST(MakePow, TrivialExponentsAndUndefinedBases) {
  expect_texts({
      {pw(x, 0), "1"},
      {pw(num(0), 0), "1"},
      {pw(zoo, 0), "1"},
      {pw(nan, 0), "nan"},
      {pw(x, 1), "x"},
      {pw(num(1), x), "1"},
      {pw(E, x), "exp(x)"},
      {pw(E, 0), "1"},
      {pw(E, 1), "E"},
      {pw(num(0), 2), "0"},
      {pw(num(0), -1), "zoo"},
      {pw(num(0), frac(1, 2)), "0"},
      {pw(num(0), frac(-1, 2)), "zoo"},
      {pw(num(0), x), "0**x"},
      {pw(zoo, 2), "zoo"},
      {pw(zoo, -1), "0"},
      {pw(zoo, x), "nan"},
  });
}

// The whole part of an exponent is taken out and the root keeps the rest: 2**(3/2) is 2*sqrt(2),
// and 2**(-1/2) is 2**(-1)*2**(1/2), or sqrt(2)/2. Perfect powers leave the root, so 12 = 2**2*3
// gives 2*sqrt(3). The cube root of -8 is not turned into -2, because the principal root is not
// real.
TEST(MakePow, ExactNumbersAndRoots) {
  expect_texts({
      {pw(num(2), 10), "1024"},
      {pw(num(2), -2), "1/4"},
      {pw(frac(2, 3), -2), "9/4"},
      {pw(num(-2), 3), "-8"},
      {pw(num(-8), frac(1, 3)), "(-8)**(1/3)"},
      {pw(num(8), frac(1, 3)), "2"},
      {pw(num(12), frac(1, 2)), "2*sqrt(3)"},
      {pw(num(18), frac(1, 2)), "3*sqrt(2)"},
      {pw(num(2), frac(3, 2)), "2*sqrt(2)"},
      {pw(num(4), frac(3, 2)), "8"},
      {pw(num(2), frac(-1, 2)), "sqrt(2)/2"},
      {pw(frac(9, 4), frac(1, 2)), "3/2"},
      {pw(frac(1, 8), frac(1, 3)), "1/2"},
      {pw(num(-1), Expr::number(Rational(BigInt(1) << 40))), "1"},
  });
  // An exponent beyond 64 bits leaves the power as it is.
  const Expr huge = Expr::number(Rational(BigInt(1) << 70));
  EXPECT_TRUE(pw(num(2), huge).is(ExprKind::Pow));
}

// sqrt(x**2) is Abs(x) because x may be negative, while x**4 has the root x**2, which cannot be. A
// whole outer exponent spreads over a product but 1/2 does not: for x = y = -1, sqrt(x*y) is 1
// while sqrt(x)*sqrt(y) is -1.
TEST(MakePow, PowersOfPowersProductsAndFunctions) {
  expect_texts({
      {pw(pw(x, 2), frac(1, 2)), "Abs(x)"},
      {pw(pw(x, 4), frac(1, 2)), "x**2"},
      {pw(pw(x, 3), frac(1, 2)), "sqrt(x**3)"},
      {pw(pw(pi, 2), frac(1, 2)), "sqrt(pi**2)"},
      {pw(pw(x, frac(1, 2)), 2), "x"},
      {pw(x * y, 2), "x**2*y**2"},
      {pw(x * y, frac(1, 2)), "sqrt(x*y)"},
      {pw(x + 1, 2), "(x + 1)**2"},
      {pw(exp_(x), 2), "exp(2*x)"},
      {pw(abs_(x), 2), "x**2"},
      {pw(abs_(x), -2), "x**(-2)"},
      {pw(abs_(x), 3), "Abs(x)**3"},
  });
  EXPECT_TRUE(expr_eq(pw(x * y, -1), Expr::mul_node({pw(x, -1), pw(y, -1)})));
}

// Every number power keeps an exponent in (0, 1), so a root reached in different ways is one
// expression and differences of equal values cancel.
TEST(MakePow, NumberPowersAreRationalised) {
  EXPECT_TRUE(expr_eq(pw(frac(1, 2), frac(1, 2)), pw(num(2), frac(-1, 2))));
  EXPECT_EQ(text(sym_sqrt(frac(1, 2)) - num(1) / sym_sqrt(num(2))), "0");
  // sqrt(2/3) is 2**(1/2)*3**(-1/2), and 3**(-1/2) becomes sqrt(3)/3, which leaves no root in the
  // denominator.
  EXPECT_EQ(text(pw(frac(2, 3), frac(1, 2))), "sqrt(2)*sqrt(3)/3");
  EXPECT_TRUE(expr_eq(pw(frac(3, 2), frac(1, 2)), sym_sqrt(num(3)) / sym_sqrt(num(2))));
  EXPECT_TRUE(expr_eq(pw(frac(2, 3), frac(1, 3)), pw(num(2), frac(1, 3)) / pw(num(3), frac(1, 3))));
  EXPECT_EQ(text(pw(frac(1, 2), frac(1, 2)) * sym_sqrt(num(2))), "1");
}

// The result satisfies n = outside**q * inside, for example 72 = 6**2 * 2 and 64 = 4**3 * 1.
TEST(SplitPerfectPower, ExtractsSmallPrimesAndWholeRoots) {
  struct Case {
    long n, q, outside, inside;
  };
  const Case cases[] = {
      {72, 2, 6, 2}, {1, 2, 1, 1}, {64, 3, 4, 1}, {7, 2, 1, 7}, {1000000, 4294967295, 1, 1000000}};
  for (const Case& c : cases) {
    auto [outside, inside] = split_perfect_power(BigInt(c.n), BigInt(c.q));
    EXPECT_EQ(outside, c.outside) << c.n << " " << c.q;
    EXPECT_EQ(inside, c.inside) << c.n << " " << c.q;
  }
  // A large prime squared is found by the whole-root test, not by trial division.
  const BigInt p("1000000007");
  // The factor 5 keeps the whole number from being a square, and p is too large for trial
  // division, so p*p stays inside although it is a square.
  auto [outside, inside] = split_perfect_power(p * p * 5, BigInt(2));
  EXPECT_EQ(outside, 1);
  EXPECT_EQ(inside, p * p * 5);
  auto [root, rest] = split_perfect_power(p * p, BigInt(2));
  EXPECT_EQ(root, p);
  EXPECT_EQ(rest, 1);
}

// Degrees up to 2**32 and exact powers beyond the runtime's integer budget stay
// unevaluated instead of being formed.
TEST(MakePow, HugeExactPowersStayUnevaluated) {
  EXPECT_EQ(text(pw(num(1000000), Expr::number(Rational(1, 4294967295ul)))), "1000000**(1/4294967295)");
  // The inner power is small enough to become the integer 1099511627776; the outer one would need
  // that many bits and is kept.
  const Expr two_to_2_40 = pw(num(2), pw(num(2), 40));
  EXPECT_EQ(text(two_to_2_40), "2**1099511627776");
  // (((9**64)**64)**64)**64: the third power is still an exact number; the fourth would have
  // 50 million bits and stays a power of it.
  Expr nested = num(9);
  // After three rounds the value is 9**262144, about 831,000 bits. The fourth round makes that
  // number the base and 64 the exponent.
  for (int i = 0; i < 4; ++i) nested = pw(nested, 64);
  ASSERT_TRUE(nested.is(ExprKind::Pow));
  EXPECT_TRUE(nested.base().is_number());
  EXPECT_TRUE(nested.exponent().is_integer_value(64));
  // The bound covers denominators too: 3**(2**30) would take about 1.7 billion bits.
  EXPECT_EQ(text(pw(frac(1, 3), Expr::number(Rational(BigInt(1) << 30)))), "(1/3)**1073741824");
  // Taking out the whole part of this exponent would form 2**357913941, so the fraction is left
  // above 1.
  EXPECT_EQ(text(pw(num(2), Expr::number(Rational(BigInt(1) << 30, 3)))), "2**(1073741824/3)");
}

// Multiples of pi/6 and pi/4 have exact values, reached by reduction: 7*pi/6 is pi + pi/6, so its
// sine is -1/2. Poles give zoo, and angles such as pi/12 and pi/5 stay as calls.
TEST(MakeFunc, TrigonometricSpecialValues) {
  expect_texts({
      {sin_(num(0)), "0"},
      {cos_(num(0)), "1"},
      {fn(FuncKind::Tan, num(0)), "0"},
      {fn(FuncKind::Sec, num(0)), "1"},
      {fn(FuncKind::Csc, num(0)), "zoo"},
      {fn(FuncKind::Cot, num(0)), "zoo"},
      {sin_(pi), "0"},
      {cos_(pi), "-1"},
      {cos_(2 * pi), "1"},
      {sin_(pi / 6), "1/2"},
      {cos_(pi / 3), "1/2"},
      {sin_(5 * pi / 6), "1/2"},
      {sin_(-pi / 6), "-1/2"},
      {sin_(7 * pi / 6), "-1/2"},
      {sin_(pi / 4), "sqrt(2)/2"},
      {fn(FuncKind::Tan, pi / 4), "1"},
      {fn(FuncKind::Tan, pi / 3), "sqrt(3)"},
      {fn(FuncKind::Tan, pi / 2), "zoo"},
      {sin_(pi / 12), "sin(pi/12)"},
      {sin_(pi / 5), "sin(pi/5)"},
  });
}

// Odd functions move the sign outside and even ones drop it. acos is neither, since acos(-x) is pi
// - acos(x), so its argument is left alone. The sign moves even when no exact value follows, as in
// -asin(1/2).
TEST(MakeFunc, SymmetryAndInverseValues) {
  expect_texts({
      {sin_(-x), "-sin(x)"},
      {cos_(-x), "cos(x)"},
      {fn(FuncKind::Tan, 1 - x), "-tan(x - 1)"},
      {sin_(-pi / 7), "-sin(pi/7)"},
      {fn(FuncKind::Asin, num(1)), "pi/2"},
      {fn(FuncKind::Asin, num(-1)), "-pi/2"},
      {fn(FuncKind::Atan, num(1)), "pi/4"},
      {fn(FuncKind::Atan, num(-1)), "-pi/4"},
      {fn(FuncKind::Asin, frac(-1, 2)), "-asin(1/2)"},
      {fn(FuncKind::Acos, num(0)), "pi/2"},
      {fn(FuncKind::Acos, num(1)), "0"},
      {fn(FuncKind::Acos, num(-1)), "pi"},
      {fn(FuncKind::Acos, -x), "acos(-x)"},
      {fn(FuncKind::Sinh, num(0)), "0"},
      {fn(FuncKind::Tanh, num(-2)), "-tanh(2)"},
      {fn(FuncKind::Cosh, num(0)), "1"},
      {fn(FuncKind::Cosh, -x), "cosh(x)"},
  });
}

// exp and log undo each other in either order. At zoo, sin and exp have no single limit and give
// nan, while log and Abs give zoo.
TEST(MakeFunc, ExpLogAbsAndUndefinedArguments) {
  expect_texts({
      {exp_(num(0)), "1"},
      {exp_(num(1)), "E"},
      {exp_(log_(x)), "x"},
      {log_(num(1)), "0"},
      {log_(num(0)), "zoo"},
      {log_(E), "1"},
      {log_(exp_(x)), "x"},
      {log_(num(-1)), "log(-1)"},
      {abs_(frac(-3, 2)), "3/2"},
      {abs_(-x), "Abs(x)"},
      {abs_(abs_(x)), "Abs(x)"},
      {abs_(pw(x, 2)), "x**2"},
      {abs_(pw(x, 3)), "Abs(x**3)"},
      {sin_(zoo), "nan"},
      {exp_(zoo), "nan"},
      {log_(zoo), "zoo"},
      {abs_(zoo), "zoo"},
      {fn(FuncKind::Atan, nan), "nan"},
      {fn(FuncKind::Asin, frac(1, 2)), "asin(1/2)"},
      {exp_(num(2)), "exp(2)"},
  });
}

TEST(LooksNegative, ByLeadingCoefficient) {
  EXPECT_TRUE(looks_negative(-x));
  EXPECT_TRUE(looks_negative(num(-3)));
  EXPECT_TRUE(looks_negative(-2 * y));
  // The term of highest degree decides, not the constant: 1 - x leads with -x, and x - 1 leads
  // with x.
  EXPECT_TRUE(looks_negative(1 - x));
  EXPECT_FALSE(looks_negative(x - 1));
  EXPECT_FALSE(looks_negative(pi));
  // 2*a - 3*b and its negation both look negative; the order keeps one of the two signs.
  const Expr a = sym("a"), b = sym("b");
  // Without this tie-break the two arguments could be negated into each other without end. With
  // it, sin(3*b - 2*a) and sin(2*a - 3*b) share one call and differ only in sign.
  EXPECT_FALSE(negate_if_negative(2 * a - 3 * b).has_value());
  EXPECT_EQ(text(sin_(3 * b - 2 * a)), "-sin(-3*b + 2*a)");
  EXPECT_EQ(text(sin_(2 * a - 3 * b)), "sin(-3*b + 2*a)");
}

}  // namespace
}  // namespace ob::sym::testing
