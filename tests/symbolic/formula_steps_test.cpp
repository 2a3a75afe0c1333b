// The formula entry's steps by name: the variable a step names, and substitutions refused where
// the reader would refuse the text they stand for.

#include "formula/formula_steps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formula/read_formula.h"
#include "symbolic/printer.h"

namespace ob::formula {
namespace {

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. The value is taken
// either way, so pass only texts that the reader accepts.
sym::Expr read(const std::string& text) {
  auto formula = read_formula(text);
  EXPECT_TRUE(formula.ok()) << text;
  return formula.value();
}

TEST(FormulaSteps, AVariableIsOneOfTheReadersSymbols) {
  // Surrounding spaces are accepted. These rows check acceptance only, not which symbol comes
  // back.
  for (const char* text : {"x", "t", " y "}) {
    auto variable = read_formula_variable(text);
    ASSERT_TRUE(variable.ok()) << text << ": " << variable.error();
  }
  struct Refused {
    const char* text;
    const char* message;
  };
  // The first three texts are readable formulas but not a lone symbol, so they get the variable
  // message. The last two fail in reading itself and keep the reader's own message.
  for (const Refused& c : std::vector<Refused>{
           {"x+1", "'x+1' is not a variable"},
           {"2", "'2' is not a variable"},
           {"2*x", "'2*x' is not a variable"},
           {"q", "unknown name 'q' (this capability uses x, y, z, t)"},
           {"", "the expression is missing or too long"},
       }) {
    auto variable = read_formula_variable(c.text);
    ASSERT_FALSE(variable.ok()) << c.text;
    EXPECT_EQ(variable.error(), c.message) << c.text;
  }
}

TEST(FormulaSteps, SubstitutionThatMeetsAPoleIsRefused) {
  struct Case {
    const char* formula;
    const char* variable;
    const char* value;
    const char* expected;  // the substituted text, or the refusal
  };
  // A pole may show only after simplification: 1/(x - y) with x = y has the denominator y - y = 0.
  // The later rows guard against refusing too much: y is absent from 1/x, sqrt(0) is plainly 0,
  // and x = y - 1 turns x + 1 into y.
  for (const Case& c : std::vector<Case>{
           {"1/x", "x", "0", "division by zero in the expression"},
           {"1/x + 1/x^2", "x", "0", "division by zero in the expression"},
           {"x^(-1/2)", "x", "0", "division by zero in the expression"},
           {"1/(x - y)", "x", "y", "division by zero in the expression"},
           {"sin(1/(x-1))", "x", "1", "division by zero in the expression"},
           {"log(x)", "x", "0", "the expression is undefined"},
           {"tan(x*pi/2)", "x", "1", "the expression is undefined"},
           {"1/x", "x", "2", "1/2"},
           {"1/x", "y", "0", "1/x"},
           {"sqrt(x)", "x", "0", "0"},
           {"x^2 + 1/(x+1)", "x", "y - 1", "(y - 1)**2 + 1/y"},
       }) {
    auto substituted = substitute_formula(read(c.formula), read(c.variable), read(c.value));
    // Folds both outcomes into one string, so a single expected column can hold either a printed
    // result or a refusal.
    const std::string got = substituted.ok() ? sym::expr_to_text(substituted.value()) : substituted.error();
    EXPECT_EQ(got, c.expected) << c.formula << " at " << c.variable << " = " << c.value;
  }
}

}  // namespace
}  // namespace ob::formula
