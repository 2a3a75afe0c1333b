/*
 * Checks read_formula on whole texts: what it accepts must equal an expected canonical expression,
 * and what it refuses must carry an exact message. Most tests are tables that run through
 * expect_reads or expect_refusals, with long inputs built by small string helpers. The remaining
 * tests pin the limits on terms, characters and number size from both sides, then bound the time
 * taken to read hostile-sized texts and to print a deep nest.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "formula/formula_conversion.h"
#include "formula/read_formula.h"
#include "robustness_dice.h"
#include "symbolic/canonical.h"
#include "symbolic/functions.h"
#include "symbolic/powers.h"
#include "symbolic/printer.h"
#include "thread_cpu_clock.h"

namespace ob::sym {
namespace {

using formula::read_formula;

const Expr x = Expr::symbol("x");
const Expr y = Expr::symbol("y");
const Expr t = Expr::symbol("t");

// Takes a 64-bit value; larger numbers in the tables are built from a shifted BigInt instead, as
// 2^64 is.
Expr n(std::int64_t value) {
  return Expr::integer(value);
}

struct ReadCase {
  const char* text;
  Expr expected;
};

// The ASSERT leaves this helper, not the calling test: the first text that fails to read skips the
// rest of its table, and the test body goes on. Comparison is by expression, so the printer
// matters only in failure messages.
void expect_reads(const std::vector<ReadCase>& cases) {
  for (const ReadCase& c : cases) {
    auto read = read_formula(c.text);
    ASSERT_TRUE(read.ok()) << c.text << ": " << read.error();
    EXPECT_TRUE(expr_eq(read.value(), c.expected))
        << c.text << ": " << expr_to_text(read.value()) << " instead of " << expr_to_text(c.expected);
  }
}

// Owns its strings because many rows are concatenated at run time, unlike the plain literals of
// ReadCase.
struct RefusalCase {
  std::string text;
  std::string message;
};

void expect_refusals(const std::vector<RefusalCase>& cases) {
  for (const RefusalCase& c : cases) {
    auto read = read_formula(c.text);
    ASSERT_FALSE(read.ok()) << c.text << " read as " << expr_to_text(read.value());
    EXPECT_EQ(read.error(), c.message) << c.text;
  }
}

std::string repeated(std::string_view piece, int copies) {
  std::string text;
  for (int i = 0; i < copies; ++i) text += piece;
  return text;
}

// Gives 2 * copies - 1 characters: 41 terms take 81, far below the length limit, so a refusal of
// such a sum comes from its size as a tree. Any count below 2 gives a single x.
std::string sum_of_x(int copies) {
  std::string text = "x";
  for (int i = 1; i < copies; ++i) text += "+x";
  return text;
}

TEST(FormulaReader, ReadsTheFormulaLanguageIntoCanonicalExpressions) {
  // Values are exact: 0.1+0.2 must be 3/10, which binary floating point would miss, and 2.5e-3
  // must be 1/400. Implicit products bind after powers, so 2²3 is 2**2 * 3 = 12, while x²³ has the
  // single exponent 23. Known function values are evaluated too: sin(pi/6) + cos(0) is 1/2 + 1 =
  // 3/2.
  expect_reads({
      {"x^2+2x+1", make_add({make_pow(x, n(2)), make_mul_pair(n(2), x), n(1)})},
      {"0.1+0.2", Expr::rational(3, 10)},
      {"1/3", Expr::rational(1, 3)},
      {"2.5e-3", Expr::rational(1, 400)},
      {"1e16", n(10'000'000'000'000'000)},
      {"x**64", make_pow(x, n(64))},
      {"2**x", make_pow(n(2), x)},
      {"x**(1/2)", sym_sqrt(x)},
      {"2^64", Expr::number(Rational(BigInt(1) << 64))},
      {"sin(x)", make_func(FuncKind::Sin, x)},
      {"arcsin(x)", make_func(FuncKind::Asin, x)},
      {"ln(x)", make_func(FuncKind::Log, x)},
      {"sqrt(x)", sym_sqrt(x)},
      {"sin^2(x)", make_pow(make_func(FuncKind::Sin, x), n(2))},
      // A function power keeps its exponent apart from a factor after the argument or before
      // the name.
      {"sin^2(x)3", make_mul_pair(n(3), make_pow(make_func(FuncKind::Sin, x), n(2)))},
      {"cos^2(t)4 + 1", expr_add2(make_mul_pair(n(4), make_pow(make_func(FuncKind::Cos, t), n(2))), n(1))},
      {"2sin^2(x)", make_mul_pair(n(2), make_pow(make_func(FuncKind::Sin, x), n(2)))},
      {"2cos^2(t)+1", expr_add2(make_mul_pair(n(2), make_pow(make_func(FuncKind::Cos, t), n(2))), n(1))},
      {"sin^2(x)cos^2(x)", make_mul_pair(make_pow(make_func(FuncKind::Sin, x), n(2)),
                                         make_pow(make_func(FuncKind::Cos, x), n(2)))},
      {"-x**2", sym_neg(make_pow(x, n(2)))},
      {"+x", x},
      {"2pi*e^x", make_mul({n(2), Expr::pi(), make_func(FuncKind::Exp, x)})},
      {"2xy - t/z", expr_sub2(make_mul({n(2), x, y}), sym_div(Expr::symbol("t"), Expr::symbol("z")))},
      {"x² − 4·x", expr_sub2(make_pow(x, n(2)), make_mul_pair(n(4), x))},
      // A superscript exponent ends where its superscript characters end.
      {"x²3", make_mul_pair(n(3), make_pow(x, n(2)))},
      {"(x+1)²2", make_mul_pair(n(2), make_pow(expr_add2(x, n(1)), n(2)))},
      {"sin(x)²3", make_mul_pair(n(3), make_pow(make_func(FuncKind::Sin, x), n(2)))},
      {"2²3", n(12)},
      {"x³2y", make_mul({n(2), make_pow(x, n(3)), y})},
      {"x²³", make_pow(x, n(23))},
      {"[x+1]*{2}", make_mul_pair(expr_add2(x, n(1)), n(2))},
      {"sin(pi/6) + cos(0)", Expr::rational(3, 2)},
      {"e^(ln(x))", x},
  });
}

const std::string kSymbols = " (this capability uses x, y, z, t)";

TEST(FormulaReader, RefusesWithThePlainMessageOfItsStage) {
  // Each row also fixes which refusal wins. The second text has 1 + 299 + 1 = 301 characters, so
  // outer spaces count towards the length. In the quoted rows the kept part is always 60
  // characters, as in "sin " plus 56 x, or 30 pairs of U+FFFD and x. Exponents are judged by value
  // and size: x**2**7 groups to the right, giving 128, and -65 is refused like 65.
  expect_refusals({
      {"   ", "the expression is missing or too long"},
      {" " + std::string(299, 'x') + " ", "the expression is longer than 300 characters"},
      // A text of up to 300 characters is quoted as every entry quotes a value: 60 characters, then "…".
      {"sin " + std::string(200, 'x'), "cannot read the expression 'sin " + std::string(56, 'x') + "\u2026'"},
      {"foo(" + std::string(200, '1') + ")",
       "unsupported syntax in 'foo(" + std::string(56, '1') + "\u2026'"},
      {"theta" + std::string(200, 'a'), "unknown name 'theta" + std::string(55, 'a') + "\u2026'" + kSymbols},
      // Malformed bytes are characters too, one U+FFFD each, whatever their lead bits announce.
      {std::string(100, '\xFF'), "cannot read the expression '" + repeated("\uFFFD", 60) + "\u2026'"},
      {repeated("\xF0x", 50), "cannot read the expression '" + repeated("\uFFFDx", 30) + "\u2026'"},
      {"sin x", "cannot read the expression 'sin x'"},
      {"π r", "cannot read the expression 'π r'"},
      {"2 e5", "cannot read the expression '2 e5'"},
      {"sin**2(x", "cannot read the expression 'sin**2(x'"},
      {"sin^2(x).5", "cannot read the expression 'sin^2(x).5'"},  // as 'sin(x).5' is refused
      {"x².5", "cannot read the expression 'x².5'"},
      {"x\\n y", "cannot read the expression 'x\\\\n y'"},
      {"x\n y", "cannot read the expression 'x\\n y'"},
      {"it's", "cannot read the expression \"it's\""},
      {"0123", "cannot read the expression '0123'"},
      {sum_of_x(41), "the expression is too complex"},
      {"theta", "unknown name 'theta'" + kSymbols},
      {"E", "unknown name 'E'" + kSymbols},
      {"sin^-1(x)", "unknown name 'sin'" + kSymbols},
      {"0x1f", "unknown name 'x1'" + kSymbols},
      {"alpha*x", "unknown name 'alpha'" + kSymbols},
      {"1e400", "unsupported syntax in '1e400'"},
      {"foo(x)", "unsupported syntax in 'foo(x)'"},
      {"Abs(x)", "unsupported syntax in 'Abs(x)'"},
      {"sin(x, 2)", "unsupported syntax in 'sin(x, 2)'"},
      {"log(x, 2)", "unsupported syntax in 'log(x, 2)'"},
      {"sin()", "unsupported syntax in 'sin()'"},
      {"sin(x=1)", "unsupported syntax in 'sin(x=1)'"},
      {"x (y)", "unsupported syntax in 'x (y)'"},
      {"x if x else y", "unsupported syntax in 'x if x else y'"},
      {"True", "unsupported syntax in 'True'"},
      {"'a'", "unsupported syntax in \"'a'\""},
      {"x % 2", "unsupported syntax in 'x % 2'"},
      {"x, y", "unsupported syntax in 'x, y'"},
      {"x/0", "division by zero in the expression"},
      {"x/(1-1)", "division by zero in the expression"},
      {"1/0.0", "division by zero in the expression"},
      {"x**65", "exponents are limited to 64 in size"},
      {"x**-65", "exponents are limited to 64 in size"},
      {"x**2**7", "exponents are limited to 64 in size"},
      {"2^65", "exponents are limited to 64 in size"},
      {"0**-1", "the expression is undefined"},
      {"log(0)", "the expression is undefined"},
      {"tan(pi/2) + x", "the expression is undefined"},
  });
}

// Forty terms collapse to the one product 40*x, and forty-one would collapse just as far, so the
// limit has to act on the sum as written and not on its canonical result.
TEST(FormulaReader, TreeSizeLimitFallsBetweenFortyAndFortyOneTerms) {
  auto forty = read_formula(sum_of_x(40));
  ASSERT_TRUE(forty.ok());
  EXPECT_TRUE(expr_eq(forty.value(), make_mul_pair(n(40), x)));
  EXPECT_EQ(read_formula(sum_of_x(41)).error(), "the expression is too complex");
}

TEST(FormulaReader, LengthLimitIsThreeHundredCharacters) {
  std::string text = sum_of_x(40);
  // The sum has 79 characters, so 221 spaces fill it to exactly 300 without adding a term. The
  // subtraction is unsigned: a starting text longer than 300 would wrap to a huge count.
  text += std::string(300 - text.size(), ' ');
  EXPECT_TRUE(read_formula(text).ok());
  EXPECT_EQ(read_formula(text + " ").error(), "the expression is longer than 300 characters");
}

TEST(FormulaReader, ExactPowersStayWithinTheirBitBudget) {
  auto largest = read_formula("(2**64)**64");
  ASSERT_TRUE(largest.ok());
  EXPECT_TRUE(expr_eq(largest.value(), Expr::number(Rational(BigInt(1) << 4096))));
  // The first row would be 2**12288 and is refused, while 2**8192 is read further down, so the
  // budget lies between them. In the third row the coefficient alone would become 9**4096,
  // although a bare x raised to the same powers is accepted.
  expect_refusals({
      {"((2**64)**64)**3", "the expression is too complex"},
      {"((((9**64)**64)**64)**64)**64", "the expression is too complex"},
      {"((9*x)**64)**64", "the expression is too complex"},  // the coefficient is raised too
      // An exponent beyond the double range is beyond the limit.
      {"x**((2**64)**64)", "exponents are limited to 64 in size"},
      {"x**exp(1000)", "exponents are limited to 64 in size"},
  });
  // Powers whose numbers stay small are read whatever their exponents' product.
  expect_reads({
      {"((2**64)**64)**2", Expr::number(Rational(BigInt(1) << 8192))},
      {"((x**64)**64)**64", make_pow(x, n(262144))},
      {"(x+2**64)**64", make_pow(expr_add2(x, Expr::number(Rational(BigInt(1) << 64))), n(64))},
  });
}

TEST(FormulaReader, AnyTextAnswersWithinASecond) {
  // Numbers the terms from 1 so that they differ and cannot merge into a single multiple of one
  // root.
  auto join = [](const char* form, int count) {
    std::string text;
    for (int i = 1; i <= count; ++i) {
      // snprintf cuts off anything past 63 characters, so a longer form needs a larger buffer.
      char term[64];
      std::snprintf(term, sizeof term, form, i);
      text += (i > 1 ? "+" : "") + std::string(term);
    }
    return text;
  };
  // All but the last text stay under 300 characters, so the length check cannot spare the reader
  // the arithmetic: eight square-root terms make 8 * 22 + 7 = 183. The last one, with 200,001
  // characters, must be turned away without costly work on its nesting.
  const std::string texts[] = {
      "((((((((9**64)**64)**64)**64)**64)**64)**64)**64)",
      join("((7**64+%d)**45)**(1/2)", 8),  // exact roots of eight 8100-bit numbers
      join("((7**64+%d)**45)**(3/7)", 8),
      join("(((7**64+%d)**45)**(1/3))**3", 7),
      "sqrt(" + std::string(290, '9') + "1)",
      std::string(100'000, '(') + "x" + std::string(100'000, ')'),
  };
  // Whether a text is read or refused is left open; the result is dropped and only the time
  // counts.
  for (const std::string& text : texts) {
    const auto start = ob::testing::ThreadCpuClock::now();
    (void)read_formula(text);
    const std::chrono::duration<double> took = ob::testing::ThreadCpuClock::now() - start;
    // The factor scales the one-second bound, and the cut keeps the huge last text out of the
    // failure message.
    EXPECT_LT(took.count(), 1.0 * ob::testing::kTimeBoundFactor) << text.substr(0, 60);
  }
}

TEST(FormulaReader, DeeplyNestedRootsPrintInLinearTime) {
  std::string text;
  // Forty-nine is the deepest nest that fits the length limit: 49 * 5 + 1 + 49 = 295 characters,
  // where fifty would need 301.
  for (int i = 0; i < 49; ++i) text += "sqrt(";
  text += "x" + std::string(49, ')');
  auto read = read_formula(text);
  ASSERT_TRUE(read.ok());
  // Started after the reading, so that the bound covers printing alone.
  const auto start = ob::testing::ThreadCpuClock::now();
  const std::string printed = expr_to_text(read.value());
  const std::chrono::duration<double> took = ob::testing::ThreadCpuClock::now() - start;
  // The nest must print back exactly as typed, not as one merged power of x.
  EXPECT_EQ(printed, text);
  EXPECT_LT(took.count(), 1.0 * ob::testing::kTimeBoundFactor);
}

}  // namespace
}  // namespace ob::sym
