// Expansion of products and powers of sums, and integration of polynomials and of sin, cos
// and exp of linear arguments.

#include <gtest/gtest.h>

#include <algorithm>

#include "runtime/methods.h"
#include "runtime/work_meter.h"
#include "symbolic/expand.h"
#include "symbolic/integrate.h"
#include "symbolic/substitute.h"
#include "symbolic_test_support.h"

namespace ob::sym::testing {
namespace integrate_expand_test {

const Expr x = sym("x"), y = sym("y"), a = sym("a"), b = sym("b");

Expr expanded(const Expr& e) {
  WorkBudget work;
  auto result = expr_expand(e, work);
  EXPECT_TRUE(result.ok());
  return result.value();
}

PyResult integrate(const Expr& f, rt::ValueList args) {
  return sym_integrate(f, args);
}

PyValue limits(const Expr& v, const Expr& lower, const Expr& upper) {
  return rt::make_tuple({ev(v), ev(lower), ev(upper)});
}

TEST(ExprExpand, ProductsAndSmallPowersOfSums) {
  struct Case {
    Expr e;
    const char* text;
  };
  const Case cases[] = {
      {pw(x + 1, 2), "x**2 + 2*x + 1"},
      {(x + 1) * (x - 1) * y, "y*x**2 - y"},
      {pw(x + y, -1), "1/(x + y)"},
      {sym_sqrt(x + 1), "sqrt(x + 1)"},
      {sin_(pw(x + 1, 2)), "sin(x**2 + 2*x + 1)"},
      {pw(num(2), x + 1), "2**(x + 1)"},
      {pw(x + 1, 3) - pw(x, 3), "3*x**2 + 3*x + 1"},
  };
  for (const Case& c : cases) EXPECT_EQ(text(expanded(c.e)), c.text);
  EXPECT_TRUE(expr_eq(expanded((x + 1) * (x - 1)), pw(x, 2) - 1));
  const Expr beyond = Expr::pow_node(x + 1, num(65));
  EXPECT_TRUE(expr_eq(expanded(beyond), beyond));
}

// Every pair of terms multiplied with make_mul_pair and summed with make_add: the canonical
// product that the expansion's faster multiplication must give, node for node.
Expr term_by_term(const Expr& a, const Expr& b) {
  const ExprList one_a{a}, one_b{b};
  const ExprList& ta = a.is(ExprKind::Add) ? a.operands() : one_a;
  const ExprList& tb = b.is(ExprKind::Add) ? b.operands() : one_b;
  ExprList products;
  for (const Expr& s : ta)
    for (const Expr& t : tb) products.push_back(make_mul_pair(s, t));
  return make_add(std::move(products));
}

TEST(ExprExpand, FasterProductsAreTheCanonicalTermByTermProducts) {
  const Expr pi = Expr::pi(), t = sym("t");
  const Expr big = Expr::number(Rational(BigInt(9)) * Rational(BigInt("1000000000000000000000000000000")));
  const std::pair<Expr, Expr> cases[] = {
      {x + 1, x - 1},                                // the x terms cancel
      {x + y, x - y},                                // so do the x*y terms
      {x + frac(1, 2), 3 * x - frac(2, 3)},          // rational coefficients
      {big * x + big * y, big * x - 2 * big},        // a common integer factor
      {pw(x, -1) + x, pw(x, -1) - x},                // negative powers reach x**0
      {sin_(x) + pi + 1, sin_(x) * pi - cos_(t)},    // functions and pi as atoms
      {pw(sin_(x), 2) * y + 2, sin_(x) + pw(y, 3)},  // whole powers of functions
      {x + exp_(x), x - exp_(x)},                    // exp merges with e: the other path
      {abs_(x) + 1, abs_(x) - 1},                    // so does Abs, squared
      {sym_sqrt(x) + 1, sym_sqrt(x) - 1},            // and a root
      {x + y + t, num(0)},                           // a zero factor
      {num(2), num(3)},
      // Bases other than plain atoms, multiplied on exponent lists as well.
      {exp_(x) + exp_(y) + Expr::e(), exp_(-x) + exp_(1 - y)},  // exp(x)*exp(-x) is 1, e*exp(1-y) exp(2-y)
      {exp_(x / 2) + y, exp_(x / 3) - exp_(x / 2) * y},         // rational multiples of one argument
      {exp_(log_(y) - x) + 1, exp_(x) + y},                     // exp(log(y)) is y: beside y, the other path
      {exp_(x) + 1, exp_(t) + exp_(t - y)},                     // exponents that begin longer ones
      // Few products of many factors, one of them beginning another.
      {x * y * t * pi * sin_(x) * cos_(x) * sin_(y) * cos_(y) * sin_(t) + 1, fn(FuncKind::Tan, t) + 1},
      {sym_sqrt(num(2)) + x, sym_sqrt(num(2)) * x - sym_sqrt(num(3))},  // sqrt(2)**2 is the number 2
      {pw(num(2), frac(1, 3)) + x, pw(num(4), frac(1, 3)) + pw(num(2), frac(2, 3))},
      {abs_(x) + y, abs_(x) - y},      // Abs(x)**2 is x**2, without x
      {abs_(x) * x + 1, abs_(x) + x},  // x*Abs(x)**2 holds x twice: the other path
      {pw(x, frac(1, 3)) + pw(x, frac(1, 2)), pw(x, frac(2, 3)) - pw(x, frac(-1, 2))},
      {sym_sqrt(x + 1) + x, sym_sqrt(x + 1) - 1},            // sqrt(x + 1)**2 is a sum: the other path
      {pw(x + 1, -1) + y, pw(x + 1, -2) * y + 1},            // negative powers of a sum stay powers
      {pw(num(2), x) + 2, pw(num(2), 1 - x) + pw(x, y)},     // symbolic exponents
      {sym_sqrt(exp_(x)) + exp_(x), sym_sqrt(exp_(x)) - 1},  // sqrt(exp(x))**2 is exp(x): the other path
  };
  for (const auto& [a, b] : cases) {
    WorkBudget work;
    auto product = sym_expand_product(a, b, work);
    ASSERT_TRUE(product.ok()) << text(a) << " * " << text(b);
    const Expr want = term_by_term(a, b);
    EXPECT_TRUE(expr_eq(product.value(), want)) << text(product.value()) << " != " << text(want);
  }
  // Beyond 65,536 pairs the term-by-term products are summed in batches: the same sum. A term
  // with a sum among its factors is no monomial, which keeps the product off the exponent lists.
  const auto long_sum = [](const char* prefix) {
    ExprList terms{y * (x + 1)};
    for (int i = 0; i < 260; ++i) terms.push_back(sym((prefix + std::to_string(i)).c_str()));
    return make_add(std::move(terms));
  };
  const Expr left = long_sum("a"), right = long_sum("b");
  WorkBudget work;
  auto batched = sym_expand_product(left, right, work);
  ASSERT_TRUE(batched.ok());
  EXPECT_TRUE(expr_eq(batched.value(), term_by_term(left, right)));
  // A power checked against sympy: (x + 2*y - z/3)**5 has 21 terms, one of them -160*x*y**3*z/3.
  const Expr z = sym("z");
  const Expr power = expanded(pw(x + 2 * y - z / 3, 5));
  ASSERT_TRUE(power.is(ExprKind::Add));
  EXPECT_EQ(power.operands().size(), 21u);
  const Expr term = make_mul({frac(-160, 3), x, pw(y, 3), z});
  EXPECT_TRUE(std::any_of(power.operands().begin(), power.operands().end(),
                          [&](const Expr& t) { return expr_eq(t, term); }));
}

// A power multiplied out by squaring, each product term by term: the expansion's own order.
Expr power_term_by_term(Expr base, long n) {
  Expr acc = num(1);
  for (long m = n; m > 0; m >>= 1) {
    if (m & 1) acc = term_by_term(acc, base);
    if (m > 1) base = term_by_term(base, base);
  }
  return acc;
}

// Powers whose terms' products meet e, roots of numbers, Abs or logarithms several squarings
// deep, where a term may leave the exponent lists halfway.
TEST(ExprExpand, PowersWithExpRootsAndAbsAreTheTermByTermPowers) {
  const Expr z = sym("z");
  const std::pair<Expr, long> cases[] = {
      {exp_(x) + exp_(-x) + 1, 5},
      {exp_(x + 1) + exp_(-x) + y, 4},
      {sym_sqrt(num(2)) + sym_sqrt(num(3)) + x, 6},
      {sym_sqrt(x) + x + 1, 7},
      {abs_(x) + y + 1, 5},
      {abs_(x) + x, 4},
      {exp_(log_(y) + x) + exp_(-x) + y, 3},
      {sym_sqrt(x * x + 1) + x, 5},
      {pw(sin_(x), frac(1, 2)) + cos_(x) + exp_(z), 6},
      // Powers of e and of x whose exponents are numbers, symbols, products and sums of each
      // other: the result's factors are ordered from their exponents, as make_add orders them.
      {exp_(x) + 2 * exp_(-y) + exp_(z) + pw(x, y) + x + Expr::e(), 3},
  };
  for (const auto& [base, n] : cases) {
    const Expr got = expanded(pw(base, n));
    const Expr want = power_term_by_term(base, n);
    EXPECT_TRUE(expr_eq(got, want)) << text(base) << " ** " << n << ": " << text(got) << " != " << text(want);
  }
}

// Each pair of terms is one step whichever way it is multiplied: a product that leaves the
// exponent lists takes its steps on the term-by-term path, not twice.
TEST(ExprExpand, EveryPairOfTermsIsOneStep) {
  struct Case {
    Expr e;
    std::uint64_t steps;
  };
  const Case cases[] = {
      {pw(exp_(x) + y + 1, 4), 9 + 36 + 15},           // squarings of 3 and 6 terms, then 1 x 15
      {(abs_(x) * x + 1) * (abs_(x) + x), 2 + 2 + 4},  // x*Abs(x) is two, x*Abs(x)**2 leaves the lists
      {pw(sym_sqrt(x + 1) + x, 2), 4 + 4},             // so does sqrt(x + 1)**2, a sum
  };
  rt::WorkMeter& meter = rt::work_meter();
  for (const Case& c : cases) {
    const std::uint64_t before = meter.steps;
    expanded(c.e);
    EXPECT_EQ(meter.steps - before, c.steps) << text(c.e);
  }
}

// (a1 + ... + a40)**64 would have about 10**26 terms: the expansion stops at the term bound,
// and a smaller one is stopped by the work meter's limit.
TEST(ExprExpand, HugeExpansionsEndWithAnError) {
  ExprList terms;
  for (int i = 0; i < 40; ++i) terms.push_back(sym(("a" + std::to_string(i)).c_str()));
  const Expr long_sum = make_add(terms);
  expect_error(rt::call_method(ev(Expr::pow_node(long_sum, num(64))), "expand", {}),
               PyError::unsupported("an expansion beyond 1000000 terms"));

  rt::WorkMeter& meter = rt::work_meter();
  const rt::WorkMeter saved = meter;
  meter.steps = 0;
  meter.limit = 500;
  expect_error(rt::call_method(ev(pw(x + y + 1, 12)), "expand", {}), PyError::unsupported("work limit"));
  EXPECT_TRUE(meter.interrupted);
  meter = saved;
}

TEST(SymIntegrate, PolynomialsAndLimits) {
  expect_value(integrate(pw(x, 2), {ev(x)}), Kind::Expr, "x**3/3");
  expect_value(integrate(num(3), {ev(x)}), Kind::Expr, "3*x");
  expect_value(integrate(y, {ev(x)}), Kind::Expr, "x*y");
  expect_value(integrate(sin_(y), {ev(x)}), Kind::Expr, "x*sin(y)");
  expect_value(integrate(pw(x, 2), {limits(x, num(0), num(1))}), Kind::Expr, "1/3");
  expect_value(integrate(x, {ev(x), ev(x)}), Kind::Expr, "x**3/6");
  expect_value(integrate(pw(x + 1, 2), {str("x")}), Kind::Expr, "x**3/3 + x**2 + x");
  // b**2/2 - a**2/2 in the printer's own order.
  expect_expr(integrate(x, {limits(x, a, b)}), pw(b, 2) / 2 - pw(a, 2) / 2);
  expect_value(integrate(x, {limits(x, a, b)}), Kind::Expr, "-a**2/2 + b**2/2");
}

TEST(SymIntegrate, SinCosExpOfLinearArguments) {
  expect_value(integrate(sin_(x), {ev(x)}), Kind::Expr, "-cos(x)");
  expect_value(integrate(cos_(2 * x + 1), {ev(x)}), Kind::Expr, "sin(2*x + 1)/2");
  expect_value(integrate(3 * exp_(2 * x), {ev(x)}), Kind::Expr, "3*exp(2*x)/2");
  expect_value(integrate(exp_(a * x), {ev(x)}), Kind::Expr, "exp(a*x)/a");
  expect_value(integrate(x + sin_(x), {ev(x)}), Kind::Expr, "x**2/2 - cos(x)");
  expect_value(integrate(cos_(x), {limits(x, num(0), Expr::pi() / 2)}), Kind::Expr, "1");
}

TEST(SymIntegrate, Refusals) {
  const PyError non_polynomial = PyError::unsupported("integrate of a non-polynomial");
  for (const Expr& f : {num(1) / x, x * sin_(x), sin_(pw(x, 2)), fn(FuncKind::Tan, x), pw(sin_(x), 2)}) {
    expect_error(integrate(f, {ev(x)}), non_polynomial);
  }
  expect_error(integrate(x, {}), PyError::unsupported("integrate without a variable"));
  expect_error(integrate(x, {PyValue::from_int(2)}), PyError::type("a variable is expected"));
  expect_error(integrate(x, {rt::make_tuple({ev(x), ev(num(0))})}), PyError::type("a variable is expected"));
  expect_error(integrate(x, {rt::make_tuple({ev(x), PyValue::none(), ev(num(1))})}),
               PyError::type("cannot use NoneType as an expression"));
}

TEST(ExprSubs, SimultaneousAndRebuiltCanonically) {
  // The sum [y, 2*x]: a symbol sorts before a product, and both have degree 1.
  EXPECT_EQ(text(sym_subs(x + 2 * y, {{"x", y}, {"y", x}})), "y + 2*x");
  EXPECT_EQ(text(sym_subs(sin_(x) + pw(x, 2), {{"x", Expr::pi()}})), "pi**2");
  EXPECT_EQ(text(sym_subs(num(1) / x, {{"x", num(0)}})), "zoo");
  EXPECT_EQ(text(sym_subs(exp_(x), {{"x", log_(y)}})), "y");
}

}  // namespace integrate_expand_test
}  // namespace ob::sym::testing
