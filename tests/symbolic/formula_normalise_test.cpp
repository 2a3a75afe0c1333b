#include "formula/formula_normalise.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace ob::formula {
namespace {

struct NormalCase {
  const char* text;
  const char* normal;
};

TEST(FormulaNormalisation, RewritesEverydayNotationIntoPython) {
  // Expected texts are CPython's re.sub over the same fixed patterns and rewrites.
  const NormalCase cases[] = {
      // Typographic characters and brackets.
      {"x²+2·x−1", "x**2+2*x-1"},
      {"π r", "pi r"},
      {"θ×x³", "theta*x**3"},
      // A superscript run is one exponent, bracketed where a number follows it.
      {"x²³+1", "x**23+1"},
      {"x²3", "x**(2)*3"},
      {"x³.5", "x**(3).5"},
      {"[x+1]*{2}", "(x+1)*(2)"},
      {"x^2+2x+1", "x**2+2*x+1"},
      // Function powers.
      {"sin**2(x)*cos^2(x)", "(sin(x)**2)*(cos(x)**2)"},
      {"sin**2(x)+1", "(sin(x)**2)+1"},
      {"cos ** 3 (2*t)", "(cos(2*t)**3)"},
      {"sinh^2(x)", "(sinh(x)**2)"},
      {"sin^2(cos(x)+1)", "(sin(cos(x)+1)**2)"},
      {"sin**2(x", "sin**2*(x"},     // unbalanced: left for the tokenizer to refuse
      {"sin^-1(x)", "sin**-1*(x)"},  // not digits: no function power
      {"sin**٣(x)", "(sin(x)**٣)"},
      // The power stays apart from what follows the argument, and only a letter before the
      // name joins it to another word.
      {"sin^2(x)3", "(sin(x)**2)*3"},
      {"sin^2(x).5", "(sin(x)**2).5"},
      {"2cos^2(t)+1", "2*(cos(t)**2)+1"},
      {"sin^2(x)cos^2(x)", "(sin(x)**2)*(cos(x)**2)"},
      {"xsin^2(x)", "xsin**2*(x)"},  // \d is Unicode-aware, as in Python
      // Runs of letters.
      {"xy", "x*y"},
      {"2xy", "2*x*y"},
      {"xyz(t)", "x*y*z*(t)"},
      {"tex(x)", "t*e*x*(x)"},
      {"x(x+1)", "x*(x+1)"},
      {"e(x)", "e*(x)"},
      {"exp(x)", "exp(x)"},
      {"ln(x)", "ln(x)"},
      {"sin(x)", "sin(x)"},
      {"x (y)", "x (y)"},  // only the character right after the run counts
      {"theta+alpha+foo+xa+pix", "theta+alpha+foo+xa+pix"},
      // Implicit multiplication.
      {"2x", "2*x"},
      {"3 (t+1)", "3*(t+1)"},
      {"2e", "2*e"},
      {"1e5", "1e5"},
      {"2E-3", "2E-3"},
      {"1e-3x", "1e-3*x"},
      {"2 e5", "2 e5"},
      {"(x+1)(x-1)", "(x+1)*(x-1)"},
      {"sin(x)cos(x)", "sin(x)*cos(x)"},
      {"(x) 2", "(x)*2"},
      {"3j", "3*j"},
      {"1e", "1*e"},
      {"0x1f", "0*x1*f"},  // both digit-letter pairs receive their "*"
      // Trimming.
      {"  x + 1 \n", "x + 1"},
  };
  for (const NormalCase& c : cases) {
    const std::optional<std::string> normal = normalise_formula_text(c.text);
    ASSERT_TRUE(normal.has_value()) << c.text;
    EXPECT_EQ(*normal, c.normal) << c.text;
  }
}

TEST(FormulaNormalisation, AFifthFunctionPowerStaysAsWritten) {
  EXPECT_EQ(normalise_formula_text("sin^2(x)+sin^2(x)+sin^2(x)+sin^2(x)+sin^2(x)"),
            "(sin(x)**2)+(sin(x)**2)+(sin(x)**2)+(sin(x)**2)+sin**2*(x)");
}

TEST(FormulaNormalisation, LengthIsCountedInCharactersBeforeTrimming) {
  EXPECT_TRUE(normalise_formula_text(std::string(300, 'x')).has_value());
  EXPECT_FALSE(normalise_formula_text(std::string(301, 'x')).has_value());
  // Blanks at the ends count; multi-byte characters count once.
  EXPECT_FALSE(normalise_formula_text(" " + std::string(299, 'x') + " ").has_value());
  std::string pis;
  for (int i = 0; i < 300; ++i) pis += "π";
  EXPECT_TRUE(normalise_formula_text(pis).has_value());
  EXPECT_FALSE(normalise_formula_text(pis + "π").has_value());
  for (const char* empty : {"", "   ", "\t\n", "\u3000"})
    EXPECT_FALSE(normalise_formula_text(empty).has_value());
}

TEST(FormulaNormalisation, PatternRewriteIsPythonsSubOrTheTextUnchanged) {
  EXPECT_EQ(pattern_rewrite(R"((\d)([a-z]))", R"(\1*\2)", "2x+3y"), "2*x+3*y");
  EXPECT_EQ(pattern_rewrite("q", "r", "abc"), "abc");
  // A template naming a group the pattern lacks fails inside re.sub: the text comes back.
  EXPECT_EQ(pattern_rewrite("(a)", R"(\2)", "abc"), "abc");
  // Broken UTF-8 is refused by the re module: the text comes back as it was.
  EXPECT_EQ(pattern_rewrite("a", "b", "a\xC3"), "a\xC3");
}

}  // namespace
}  // namespace ob::formula
