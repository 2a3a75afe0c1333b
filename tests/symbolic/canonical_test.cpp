// Canonical sums and products, the total order and structural equality.

#include <gtest/gtest.h>

#include "expr_builders.h"

namespace ob::sym::testing {
namespace {

const Expr x = sym("x"), y = sym("y");
const Expr zoo = Expr::complex_infinity(), nan = Expr::nan();

// Compares by structure, not by node identity, and prints both expressions when they differ.
void expect_same(const Expr& got, const Expr& want) {
  EXPECT_TRUE(expr_eq(got, want)) << text(got) << " vs " << text(want);
}

// An empty sum is 0. In x + 1 + x the two x terms are collected into 2*x and the number moves to
// the front. One complex infinity absorbs a finite number, but two of them have no defined sum and
// give nan.
TEST(MakeAdd, EdgeCases) {
  struct Case {
    ExprList terms;
    Expr want;
  };
  const Case cases[] = {
      {{}, num(0)},
      {{x}, x},
      {{x, num(1), x}, Expr::add_node({num(1), Expr::mul_node({num(2), x})})},
      {{2 * y, x}, Expr::add_node({x, Expr::mul_node({num(2), y})})},
      {{y, x}, Expr::add_node({x, y})},
      {{x, -x}, num(0)},
      {{x, -x, num(3)}, num(3)},
      {{zoo, num(1)}, zoo},
      {{zoo, zoo}, nan},
      {{nan, zoo}, nan},
  };
  for (const Case& c : cases) expect_same(make_add(c.terms), c.want);
}

TEST(MakeAdd, MakesNoNodeForOneTermAndMergesNestedSums) {
  // Checks identity, which is stricter than equal structure: a single term comes back as the very
  // same node.
  EXPECT_TRUE(make_add({x}).same_node(x));
  // The nested sums are flattened first, so 1 + 2 - 3 cancels to 0 and no number is left beside x
  // and y.
  expect_same(make_add({x + 1, y + 2, num(-3)}), Expr::add_node({x, y}));
  EXPECT_EQ(text(2 * x + x), "3*x");
}

// A number is multiplied into a sum when the two stand alone, so 3*(x + 1) becomes 3 + 3*x, but
// with a further factor y the sum stays whole. Equal bases add their exponents, as in x^2 * x^3 =
// x^5, and exponentials merge in the same way.
TEST(MakeMul, EdgeCases) {
  struct Case {
    ExprList factors;
    Expr want;
  };
  const Case cases[] = {
      {{}, num(1)},
      {{x}, x},
      {{num(0), zoo}, nan},
      {{num(2), zoo}, zoo},
      {{nan, num(0)}, nan},
      {{num(2), frac(1, 2), x}, x},
      {{num(-1), x}, Expr::mul_node({num(-1), x})},
      {{x, y, num(2)}, Expr::mul_node({num(2), x, y})},
      {{num(3), x + 1}, Expr::add_node({num(3), Expr::mul_node({num(3), x})})},
      {{num(3), x + 1, y}, Expr::mul_node({num(3), y, x + 1})},
      {{x, pw(x, -1)}, num(1)},
      {{pw(x, frac(1, 2)), pw(x, frac(1, 2))}, x},
      {{x, x}, Expr::pow_node(x, num(2))},
      {{pw(x, 2), pw(x, 3)}, Expr::pow_node(x, num(5))},
      {{exp_(x), exp_(y)}, Expr::func_node(FuncKind::Exp, x + y)},
      {{Expr::e(), Expr::e()}, Expr::func_node(FuncKind::Exp, num(2))},
      {{num(0), x}, num(0)},
  };
  for (const Case& c : cases) expect_same(make_mul(c.factors), c.want);
}

TEST(ExprOrder, FollowsVariantThenContents) {
  // Each entry is less than the next.
  const Expr ascending[] = {frac(1, 2), num(1), Expr::pi(), Expr::e(), sym("a"), sym("ab"), sym("b")};
  // Neighbours are compared in both directions, so a comparison that ignores the order of its
  // arguments fails.
  for (std::size_t i = 0; i + 1 < std::size(ascending); ++i) {
    EXPECT_TRUE(expr_cmp(ascending[i], ascending[i + 1]) < 0) << text(ascending[i]);
    EXPECT_TRUE(expr_cmp(ascending[i + 1], ascending[i]) > 0) << text(ascending[i]);
  }
  EXPECT_TRUE(expr_cmp(x + 1, 2 * x) < 0);
  EXPECT_TRUE(expr_cmp(pw(x, 2), pw(x, 3)) < 0);
  // The function kind decides before the argument does; by argument alone cos(x) would come first.
  EXPECT_TRUE(expr_cmp(sin_(y), cos_(x)) < 0);
  EXPECT_TRUE(expr_cmp(2 * x, pw(x, 2)) < 0);
  EXPECT_TRUE(expr_cmp(pw(x, 2), sin_(x)) < 0);
}

TEST(ExprEq, IsStructuralAndAgreesWithTheOrder) {
  EXPECT_TRUE(expr_eq(x + 1, sym("x") + 1));
  EXPECT_TRUE(expr_eq(frac(1, 2), Expr::number(Rational(2, 4))));
  EXPECT_FALSE(expr_eq(x + 1, x + 2));
  EXPECT_FALSE(expr_eq(sym("x"), sym("xy")));
  EXPECT_TRUE(expr_cmp(x + 1, sym("x") + 1) == 0);
}

// In all three cases the coefficient times the rest gives back the expression: 3 and x*y, 1 and x,
// 5 and 1.
TEST(SplitCoefficient, SeparatesTheLeadingNumber) {
  auto [c1, r1] = split_coefficient(3 * x * y);
  EXPECT_EQ(c1, 3);
  expect_same(r1, Expr::mul_node({x, y}));
  auto [c2, r2] = split_coefficient(x);
  EXPECT_EQ(c2, 1);
  expect_same(r2, x);
  auto [c3, r3] = split_coefficient(num(5));
  EXPECT_EQ(c3, 5);
  expect_same(r3, num(1));
}

}  // namespace
}  // namespace ob::sym::testing
