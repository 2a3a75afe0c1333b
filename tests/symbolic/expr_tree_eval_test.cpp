/*
 * Checks the numeric evaluation of expression trees written as JSON, from plain values to error
 * bounds, reliability and signs. A case text is parsed by tree() and evaluated with a table of
 * symbol values, which gives either a result or a message. Results that must be reproduced bit for
 * bit are compared with EXPECT_EQ, and those open to rounding with EXPECT_NEAR. The reliability
 * tests also use numbers beyond the range of double, such as 10^400, which can be judged by their
 * decimal logarithm alone.
 */
#include "expr_tree/expr_tree_eval.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>

#include "expr_tree/expr_tree_error.h"
#include "expr_tree/expr_tree_reliability.h"
#include "tree_text.h"

namespace ob::tree {
namespace {

using test::tree;

// The distance from 1 to the next double, 2^-52. The expected error bounds below are multiples of
// it.
constexpr double kEps = 2.220446049250313e-16;
constexpr double kInf = std::numeric_limits<double>::infinity();

// A failed evaluation is recorded here and NaN is returned. NaN equals nothing, so the caller's
// comparison fails as well, and the value of a failed result is never read.
Complex value_of(const char* json, const SymbolValues& values = {}) {
  const TreeOr<Complex> v = eval_expr(tree(json), values);
  EXPECT_TRUE(v.ok()) << json << ": " << (v.ok() ? "" : v.error());
  return v.ok() ? v.value() : Complex{std::nan(""), std::nan("")};
}

// The counterpart of value_of: an unexpected success returns a marker text, so the comparison with
// the wanted message fails in a readable way.
std::string failure_of(const char* json, const SymbolValues& values = {}) {
  const TreeOr<Complex> v = eval_expr(tree(json), values);
  EXPECT_FALSE(v.ok()) << json;
  return v.ok() ? "(evaluated)" : v.error();
}

TEST(ExprTreeEval, ExactValuesOfTheNodeKinds) {
  // Infinity comes in through a symbol because JSON has no number for it.
  const SymbolValues values{{"x", 3.0}, {"inf", kInf}};
  const struct {
    const char* json;
    double re;
    double im;
  } cases[] = {
      {R"({"n": -2.5})", -2.5, 0.0},
      {R"({"q": [1, 4]})", 0.25, 0.0},
      {R"({"c": [1, -2]})", 1.0, -2.0},
      {R"({"s": "x"})", 3.0, 0.0},
      {R"({"+": []})", 0.0, 0.0},
      {R"({"*": []})", 1.0, 0.0},
      {R"({"+": [{"s": "x"}, {"c": [0, 1]}, {"n": 1}]})", 4.0, 1.0},
      {R"({"*": [{"c": [0, 1]}, {"c": [0, 1]}]})", -1.0, 0.0},
      // Cube roots of a non-negative real base by cbrt: exact.
      {R"({"^": [{"n": 8}, {"q": [1, 3]}]})", 2.0, 0.0},
      {R"({"^": [{"n": 8}, {"q": [-1, 3]}]})", 0.5, 0.0},
      {R"({"^": [{"n": 2}, {"n": 10}]})", 1024.0, 0.0},
      {R"({"^": [{"n": -2}, {"n": 3}]})", -8.0, 0.0},
      {R"({"^": [{"n": 0}, {"n": 0.5}]})", 0.0, 0.0},
      {R"({"^": [{"n": 0}, {"n": -0.5}]})", kInf, 0.0},
      {R"({"^": [{"n": 0}, {"c": [1, 1]}]})", 0.0, 0.0},
      // A real infinity times a real number stays real: no NaN imaginary part.
      {R"({"*": [{"s": "inf"}, {"n": 2}]})", kInf, 0.0},
      {R"({"f": "sinh", "a": [{"c": [1, 5]}]})", std::sinh(1.0), 0.0},
      {R"({"f": "Abs", "a": [{"c": [3, -4]}]})", 5.0, 0.0},
      {R"({"f": "log1p", "a": [{"n": 1e-20}]})", 1e-20, 0.0},
      {R"({"f": "expm1", "a": [{"n": 1e-20}]})", 1e-20, 0.0},
      {R"({"f": "atan", "a": [{"n": 1}]})", std::atan(1.0), 0.0},
      {R"({"f": "asin", "a": [{"n": 1}]})", std::asin(1.0), 0.0},
      {R"({"f": "LambertW", "a": [{"n": 1}]})", 0.5671432904097838, 0.0},
  };
  for (const auto& c : cases) {
    const Complex v = value_of(c.json, values);
    // Equality takes -0 and 0 as the same, so the table does not fix the sign of a zero part.
    EXPECT_EQ(v.re, c.re) << c.json;
    EXPECT_EQ(v.im, c.im) << c.json;
  }
  // Kept out of the table because NaN is unequal to itself and would fail the comparison there.
  const Complex nan_power = value_of(R"({"^": [{"n": 0}, {"c": [-1, 1]}]})");
  EXPECT_TRUE(std::isnan(nan_power.re));
}

TEST(ExprTreeEval, PrincipalValuesOffTheRealLine) {
  // The principal cube root of -8 has modulus 2 and angle pi/3, which is 1 + 1.732i, and not the
  // real root -2.
  const Complex root = value_of(R"({"^": [{"n": -8}, {"q": [1, 3]}]})");
  EXPECT_NEAR(root.re, 1.0, 1e-15);
  EXPECT_NEAR(root.im, 1.7320508075688772, 1e-15);
  // The complex functions against the standard library's, away from branch cuts.
  const std::complex<double> z(0.7, -1.3);
  // The standard library has no complex expm1 or log1p, so their expected values are formed from
  // exp and log.
  const struct {
    const char* name;
    std::complex<double> expected;
  } cases[] = {
      {"sin", std::sin(z)},   {"cos", std::cos(z)},         {"tan", std::tan(z)},
      {"exp", std::exp(z)},   {"log", std::log(z)},         {"asin", std::asin(z)},
      {"acos", std::acos(z)}, {"expm1", std::exp(z) - 1.0}, {"log1p", std::log(1.0 + z)},
  };
  for (const auto& c : cases) {
    // The argument is written out again as text and has to stay equal to z above.
    const std::string json = std::string(R"({"f": ")") + c.name + R"(", "a": [{"c": [0.7, -1.3]}]})";
    const Complex v = value_of(json.c_str());
    EXPECT_NEAR(v.re, c.expected.real(), 1e-14) << c.name;
    EXPECT_NEAR(v.im, c.expected.imag(), 1e-14) << c.name;
  }
  const Complex asin2 = value_of(R"({"f": "asin", "a": [{"n": 2}]})");
  EXPECT_NEAR(asin2.re, 1.5707963267948966, 1e-15);
  // asin(2) lies on a branch cut, where the sign of the imaginary part depends on the side chosen,
  // so only its size, ln(2 + sqrt(3)), is checked.
  EXPECT_NEAR(std::fabs(asin2.im), 1.3169578969248166, 1e-15);
  const Complex log_negative = value_of(R"({"f": "log", "a": [{"n": -1}]})");
  EXPECT_EQ(log_negative.re, 0.0);
  EXPECT_EQ(log_negative.im, 3.141592653589793);
}

TEST(ExprTreeEval, LogOfAPowerNeverFormsThePower) {
  // 10^400 overflows a double, so a finite answer shows that the logarithm was taken as 400 *
  // ln(10).
  const Complex v = value_of(R"({"f": "log", "a": [{"^": [{"n": 10}, {"n": 400}]}]})");
  EXPECT_EQ(v.re, 400.0 * std::log(10.0));
  EXPECT_NEAR(v.re, 921.034, 1e-3);
  EXPECT_EQ(v.im, 0.0);
}

TEST(ExprTreeEval, FailuresCarryTheirMessages) {
  EXPECT_EQ(failure_of(R"({"s": "x"})"), "no value for x");
  // The missing symbol sits inside a product inside a sum, and its message has to come up through
  // both unchanged.
  EXPECT_EQ(failure_of(R"({"+": [{"n": 1}, {"*": [{"s": "rate"}]}]})"), "no value for rate");
  EXPECT_EQ(failure_of(R"({"f": "atan", "a": [{"c": [0, 1]}]})"), "complex atan");
  EXPECT_EQ(failure_of(R"({"f": "LambertW", "a": [{"c": [1, 1e-3]}]})"), "LambertW of a complex number");
  // The real branches of the Lambert W function start at -1/e, about -0.368, and -0.5 lies below
  // that.
  EXPECT_EQ(failure_of(R"({"f": "LambertW", "a": [{"n": -0.5}]})"), "LambertW below -1/e has no real value");
  EXPECT_EQ(failure_of(R"({"f": "sin", "a": []})"), kCallWithoutArguments);
  // An imaginary part within 1e-12 of the real one is rounding, not a complex argument.
  EXPECT_EQ(value_of(R"({"f": "LambertW", "a": [{"c": [1, 1e-13]}]})").re, 0.5671432904097838);
}

// A number's bound is its size times kEps, so -4 has 4 * kEps. For 1 + -1 the terms bring 2 * kEps
// and their sizes another 2 * kEps, although the value is 0. A product has one share of its value
// for each factor plus one more: 6 * 3 * kEps for 2 * 3, and kEps for the empty product.
TEST(ExprTreeErrorBound, BoundsOfTheNodeKinds) {
  const SymbolValues values{{"x", 0.0}, {"y", 5.0}};
  const struct {
    const char* json;
    double value;
    double bound;
  } cases[] = {
      {R"({"n": 1})", 1.0, kEps},
      {R"({"n": -4})", -4.0, 4 * kEps},
      {R"({"+": []})", 0.0, 0.0},
      {R"({"*": []})", 1.0, kEps},
      {R"({"+": [{"n": 1}, {"n": -1}]})", 0.0, 4 * kEps},
      // A zero factor carries the other factors' size times its own bound.
      {R"({"*": [{"+": [{"n": 1}, {"n": -1}]}, {"n": 3}]})", 0.0, 12 * kEps},
      {R"({"*": [{"n": 2}, {"n": 3}]})", 6.0, 6 * 3 * kEps},
      // The base lies within its own bound of 0 and the exponent is negative.
      {R"({"^": [{"s": "x"}, {"n": -1}]})", kInf, kInf},
      {R"({"f": "exp", "a": [{"n": 1}]})", std::exp(1.0), kEps * std::exp(1.0) + std::exp(1.0) * 2 * kEps},
      {R"({"f": "sin", "a": [{"s": "y"}]})", std::sin(5.0), 5 * kEps + std::fabs(std::sin(5.0)) * 2 * kEps},
  };
  // For exp and sin the expected bound is the argument's bound carried through the function plus
  // two kEps of the result. The argument 5 of sin passes on its 5 * kEps in full, since the slope
  // of sin is at most 1.
  for (const auto& c : cases) {
    const TreeOr<BoundedValue> v = eval_expr_with_error(tree(c.json), values);
    ASSERT_TRUE(v.ok()) << c.json;
    EXPECT_EQ(v.value().value.re, c.value) << c.json;
    // Exact equality also fixes the order of the arithmetic: the same formula summed in another
    // order may differ in the last bit and fail.
    EXPECT_EQ(v.value().bound, c.bound) << c.json;
  }
  EXPECT_FALSE(eval_expr_with_error(tree(R"({"f": "cos", "a": []})"), values).ok());
  EXPECT_EQ(eval_expr_with_error(tree(R"({"s": "z"})"), values).error(), "no value for z");
}

TEST(ExprTreeReliability, CancellationAndDominance) {
  // Near 1e17 doubles are 16 apart, so 1e17 - 400 is held exactly and the difference of the two
  // symbols is exactly 400. Each symbol still carries an error bound of about 22, which the
  // difference inherits.
  const SymbolValues values{{"big", 1e17}, {"near", 1e17 - 400}, {"x", 1e10}};
  const char* sum_zero = R"({"+": [{"n": 1}, {"n": -1}]})";
  const char* huge_plus_one = R"({"+": [{"^": [{"n": 10}, {"n": 400}]}, {"n": 1}]})";
  // The terms cancel to 0 while the bound stays above 0, so no digit of the result is certain.
  EXPECT_FALSE(expr_is_reliable(tree(sum_zero), values));
  EXPECT_FALSE(expr_error_is_small(tree(sum_zero), values));
  EXPECT_TRUE(expr_is_reliable(tree(R"({"+": [{"n": 1}, {"n": 1e-20}]})"), values));
  // The check gives the decimal logarithm of the size when it succeeds. Adding 1 to 10^400 does
  // not change it.
  EXPECT_EQ(expr_is_well_conditioned(tree(huge_plus_one), values), 400.0);
  EXPECT_TRUE(expr_is_reliable(tree(huge_plus_one), values));
  EXPECT_FALSE(expr_is_well_conditioned(
      tree(R"({"+": [{"^": [{"n": 10}, {"n": 400}]}, {"^": [{"n": 10}, {"n": 400}]}]})"), values));
  // Terms ten decimal orders apart are still too close for one to dominate, unlike 10^400 beside
  // 1.
  EXPECT_FALSE(expr_is_well_conditioned(
      tree(R"({"+": [{"^": [{"n": 10}, {"n": 400}]}, {"^": [{"n": 10}, {"n": 390}]}]})"), values));
  // Logarithms of factors add up: 2 + 3 = 5.
  EXPECT_EQ(expr_is_well_conditioned(tree(R"({"*": [{"n": 100}, {"n": 1000}]})"), values), 5.0);
  EXPECT_EQ(expr_is_well_conditioned(tree(R"({"f": "exp", "a": [{"n": 800}]})"), values),
            800.0 / 2.302585092994046);
  EXPECT_FALSE(expr_is_well_conditioned(tree(R"({"f": "sin", "a": [{"c": [1e308, 1e308]}]})"), values));
  // An exponent that carries a large error moves the decimal exponent of a power too far.
  EXPECT_FALSE(expr_is_reliable(
      tree(R"({"^": [{"n": 10}, {"+": [{"s": "big"}, {"*": [{"n": -1}, {"s": "near"}]}]}]})"), values));
  EXPECT_TRUE(expr_is_reliable(tree(R"({"^": [{"n": 10}, {"n": 400}]})"), values));
  // The exponent 1e10 has an error bound of about 2e-6, which changes the result by a tiny
  // fraction, whereas the exponent above is uncertain by tens.
  EXPECT_TRUE(expr_is_reliable(tree(R"({"f": "exp", "a": [{"s": "x"}]})"), values));
  EXPECT_FALSE(expr_is_reliable(tree(R"({"f": "exp", "a": [{"c": [1, 1]}]})"), values));
  EXPECT_FALSE(expr_is_reliable(tree(R"({"f": "exp", "a": []})"), values));
  // The sign is dropped before the logarithm is taken, and 0 has none.
  EXPECT_EQ(expr_log10_magnitude(tree(R"({"n": -1000})"), values), 3.0);
  EXPECT_FALSE(expr_log10_magnitude(tree(R"({"n": 0})"), values));
}

TEST(ExprTreeReliability, Signs) {
  const SymbolValues values{{"x", -3.0}};
  const struct {
    const char* json;
    std::optional<double> sign;
  } cases[] = {
      {R"({"^": [{"n": -2}, {"n": 3}]})", -1.0},
      {R"({"^": [{"n": -2}, {"n": 2}]})", 1.0},
      {R"({"^": [{"n": -2}, {"q": [1, 2]}]})", std::nullopt},
      {R"({"^": [{"n": 2}, {"n": 5000}]})", 1.0},
      {R"({"s": "x"})", -1.0},
      {R"({"n": 0})", std::nullopt},
      {R"({"*": []})", 1.0},
      {R"({"*": [{"s": "x"}, {"n": 2}, {"n": -1}]})", 1.0},
      {R"({"*": [{"s": "x"}, {"n": 0}]})", std::nullopt},
      {R"({"f": "exp", "a": [{"n": 1000}]})", 1.0},
      {R"({"f": "cosh", "a": [{"n": 1000}]})", std::nullopt},
      // A sum beyond the double range takes the sign of its dominant term.
      {R"({"+": [{"n": 1}, {"*": [{"n": -1}, {"^": [{"n": 10}, {"n": 400}]}]}]})", -1.0},
      {R"({"+": [{"n": 1}, {"n": -1}]})", std::nullopt},
  };
  // An empty sign means undecided, as for a value of 0, a non-real power or terms that cancel.
  // exp(1000) and 2^5000 overflow a double and still have to be known as positive, while
  // cosh(1000) stays undecided.
  for (const auto& c : cases) EXPECT_EQ(expr_sign(tree(c.json), values), c.sign) << c.json;
}

TEST(ExprTreeReliability, FindsLog1pAnywhere) {
  EXPECT_TRUE(expr_has_log1p(tree(R"({"^": [{"n": 2}, {"+": [{"f": "log1p", "a": [{"s": "x"}]}]}]})")));
  EXPECT_TRUE(expr_has_log1p(tree(R"({"f": "sin", "a": [{"*": [{"f": "log1p", "a": [{"n": 1}]}]}]})")));
  // A logarithm of 1 + x does not count as log1p, although the two are equal in value.
  EXPECT_FALSE(expr_has_log1p(tree(R"({"f": "log", "a": [{"+": [{"n": 1}, {"s": "x"}]}]})")));
}

TEST(ExprTreeTermsAt, SumsRealPartsAndBoundsAtATrialValue) {
  const SymbolValues values{{"x", 1.0}, {"y", 2.0}};
  const std::vector<ExprTree> terms = {tree(R"({"s": "x"})"), tree(R"({"*": [{"n": -1}, {"s": "y"}]})")};
  const std::optional<RealSum> at = eval_terms_at(terms, values, "x", 5.0);
  ASSERT_TRUE(at);
  // The trial value 5 replaces the 1 stored for x, so the sum is 5 - 2 = 3.
  EXPECT_EQ(at->sum, 3.0);
  // The first term brings 5 * kEps and the product -1 * y three shares of its size 2. The outer
  // addition adds no share of its own.
  EXPECT_EQ(at->bound, 5 * kEps + 2 * kEps + 2 * 2 * kEps);
  EXPECT_EQ(values.at("x"), 1.0);  // the caller's values are untouched
  EXPECT_EQ(eval_terms_at({}, values, "x", 5.0)->sum, 0.0);
  // One term that is complex, lacks a value or is infinite, as 1/x at x = 0, leaves the whole sum
  // without a result.
  EXPECT_FALSE(eval_terms_at({tree(R"({"c": [1, 1]})")}, values, "x", 5.0));
  EXPECT_FALSE(eval_terms_at({tree(R"({"s": "z"})")}, values, "x", 5.0));
  EXPECT_FALSE(eval_terms_at({tree(R"({"^": [{"s": "x"}, {"n": -1}]})")}, values, "x", 0.0));
}

}  // namespace
}  // namespace ob::tree
