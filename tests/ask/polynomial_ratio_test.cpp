// Polynomials and ratios of polynomials in s or z read as exact coefficient lists.

#include "ask/polynomial_ratio.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ob::ask {
namespace {

// The coefficients as "a b c" in lowest terms ("1/2" for a half).
std::string shown(const std::vector<rt::Rational>& coefficients) {
  std::string out;
  for (const rt::Rational& c : coefficients) out += (out.empty() ? "" : " ") + c.get_str();
  return out;
}

TEST(PolynomialRatio, ReadsExpandedCoefficientsHighestPowerFirst) {
  const struct {
    const char* text;
    const char* num;
    const char* den;
    char variable;
    bool ratio;
  } cases[] = {
      {"10/(s + 10)", "10", "1 10", 's', true},
      {"(s^2 + 2s + 5)/(s^3 + 3s^2 + 2s)", "1 2 5", "1 3 2 0", 's', true},
      {"1/(s(s+1)(s+2))", "1", "1 3 2 0", 's', true},
      {"(3s + 6)/(s^2 + 5s + 6)", "3 6", "1 5 6", 's', true},
      {"(z + 0.5)/(z^2 - 1.2z + 0.35)", "1 1/2", "1 -6/5 7/20", 'z', true},
      {"z^2 -1.2z + 0.35", "1 -6/5 7/20", "1", 'z', false},  // a sign written against its number
      {"s^3 + 2s^2 + 3s + 1", "1 2 3 1", "1", 's', false},
      {"s² + 4s + 25", "1 4 25", "1", 's', false},
      {"2 s^3 + 0.5s", "2 0 1/2 0", "1", 's', false},
      {"(s+1)(s+2)", "1 3 2", "1", 's', false},
      {"(s + 1)^3", "1 3 3 1", "1", 's', false},
      {"2(s + 1)/(s*(s + 2)^2)", "2 2", "1 4 4 0", 's', true},
      {"(0.5s + 1)/(0.1s + 1)", "1/2 1", "1/10 1", 's', true},
      {"-10/(s - 1)", "-10", "1 -1", 's', true},
      {"- s + 4", "-1 4", "1", 's', false},
      {"1/s", "1", "1 0", 's', true},
      {"(s + 1) - s", "1", "1", 's', false},
      {"1e-3/(s + 1e3)", "1/1000", "1 1000", 's', true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto tokens = words::tokenize_text(c.text);
    const std::optional<PolynomialRatio> read = read_polynomial_ratio(tokens);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(shown(read->num), c.num);
    EXPECT_EQ(shown(read->den), c.den);
    EXPECT_EQ(read->variable, c.variable);
    EXPECT_EQ(read->written_as_ratio, c.ratio);
  }
}

// What is not a polynomial in one variable with numbers for coefficients, or reads differently
// by convention, is refused rather than read one way.
TEST(PolynomialRatio, RefusesWhatIsNoNumericPolynomialInOneVariable) {
  for (const char* text : {
           "K/(tau s + 1)",        // symbols for coefficients
           "(z - 1)/(T z)",        // a substitution, not a transfer function
           "1/s(s + 1)",           // 1/(s(s+1)) or (s+1)/s
           "s + 1/(s + 2)",        // a ratio inside a sum
           "(s + 1)/(s + 2) + 1",  // a sum after the ratio
           "1 + 0.5z^-1",          // negative powers
           "s^2.5 + 1",            // a power that is no whole number
           "(s + 1)/(z + 1)",      // two variables
           "1/(s - s)",            // a zero denominator
           "s - s",                // the zero polynomial
           "(s + 1)^65",           // past any degree a page takes
           "1e-400 s + 1",         // a coefficient no double holds
           "s^2 + + 1",
           "(s + 1",
           "1/(s + 1)/(s + 2)",
       }) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(read_polynomial_ratio(words::tokenize_text(text)).has_value());
  }
}

TEST(PolynomialRatio, TheVariableIsSOrZWithAnyPowerInSuperscript) {
  for (const char* word : {"s", "z", "s²", "z³", "s¹⁰"})
    EXPECT_TRUE(is_polynomial_variable(words::tokenize_text(word).front())) << word;
  for (const char* word : {"s2", "sz", "t", "zeta", "sec"})
    EXPECT_FALSE(is_polynomial_variable(words::tokenize_text(word).front())) << word;
}

}  // namespace
}  // namespace ob::ask
