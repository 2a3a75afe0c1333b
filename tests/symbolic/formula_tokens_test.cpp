/*
 * Checks the two lowest layers of formula reading: splitting text into Python-style tokens, and
 * turning the text of one number into a value. The tokenizer returns a list closed by an End
 * token, or nothing when the text is not a single complete expression line. The literal reader
 * returns a big integer, a double or an imaginary marker, or nothing when the spelling is invalid.
 * Tables compare whole token lists and both the kind and the value of integers and floats.
 */
#include "formula/formula_tokens.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "formula/formula_number.h"

namespace ob::formula {
namespace {

FormulaToken num(const char* text) {
  return {TokenKind::Number, text};
}
FormulaToken name(const char* text) {
  return {TokenKind::Name, text};
}
FormulaToken op(const char* text) {
  return {TokenKind::Op, text};
}
// String tokens are expected without their content, so every quoted literal in the tables compares
// equal to this one.
const FormulaToken kString{TokenKind::String, {}};
const FormulaToken kEnd{TokenKind::End, {}};

struct TokenCase {
  const char* text;
  std::vector<FormulaToken> tokens;
};

TEST(FormulaTokenizer, ReadsPythonTokens) {
  // In 0x1e+5 the e is a hex digit, so the plus starts a new token, whereas in 1e+5 the sign
  // belongs to the exponent. The longest operator wins: **= is one token, not ** and =. Line
  // breaks vanish inside brackets, after a backslash, or when only blank lines and comments
  // follow. The prefixes r, b and rb merge into their string, but abc stays a name.
  const TokenCase cases[] = {
      {"0x1e+5", {num("0x1e"), op("+"), num("5"), kEnd}},
      {"1e+5", {num("1e+5"), kEnd}},
      {"1E-5-x", {num("1E-5"), op("-"), name("x"), kEnd}},
      {".5+5.", {num(".5"), op("+"), num("5."), kEnd}},
      {"1_000.5_1j", {num("1_000.5_1j"), kEnd}},
      {"x # comment", {name("x"), kEnd}},
      {"(x\n+1)", {op("("), name("x"), op("+"), num("1"), op(")"), kEnd}},
      {"x \\\n+ 1", {name("x"), op("+"), num("1"), kEnd}},
      {"x \\\r\n+ 1", {name("x"), op("+"), num("1"), kEnd}},
      {"x\n  \n# note\n", {name("x"), kEnd}},
      {"x\r\n", {name("x"), kEnd}},
      {"r'a'", {kString, kEnd}},
      {"b'x'", {kString, kEnd}},
      {"rb'a'", {kString, kEnd}},
      {"abc'a'", {name("abc"), kString, kEnd}},
      {"'a\\'b' \"c\"", {kString, kString, kEnd}},
      {"'''a\n'b'''", {kString, kEnd}},
      {"''", {kString, kEnd}},
      {"θ_1²x", {name("θ_1²x"), kEnd}},  // letters, then numeric characters, continue a name
      {"x**=y//=z>>=w<<=...",
       {name("x"), op("**="), name("y"), op("//="), name("z"), op(">>="), name("w"), op("<<="), op("..."),
        kEnd}},
      {"a**b//c<<d>>e<=f>=g==h!=i->j:=k",
       {name("a"), op("**"), name("b"), op("//"), name("c"), op("<<"), name("d"), op(">>"),
        name("e"), op("<="), name("f"), op(">="), name("g"), op("=="), name("h"), op("!="),
        name("i"), op("->"), name("j"), op(":="), name("k"), kEnd}},
      {"a+=b-=c*=d/=e%=f&=g|=h^=i@=j",
       {name("a"), op("+="),  name("b"), op("-="),  name("c"), op("*="),  name("d"),
        op("/="),  name("e"), op("%="),  name("f"), op("&="),  name("g"), op("|="),
        name("h"), op("^="),  name("i"), op("@="),  name("j"), kEnd}},
      {"~x;y", {op("~"), name("x"), op(";"), name("y"), kEnd}},
      {"[{x}]", {op("["), op("{"), name("x"), op("}"), op("]"), kEnd}},
      {"lambda", {name("lambda"), kEnd}},
      {" # only a comment", {kEnd}},
  };
  for (const TokenCase& c : cases) {
    const std::optional<std::vector<FormulaToken>> tokens = tokenize_formula(c.text);
    // Has to stop the test here, since the next line dereferences the optional.
    ASSERT_TRUE(tokens.has_value()) << c.text;
    EXPECT_EQ(*tokens, c.tokens) << c.text;
  }
}

TEST(FormulaTokenizer, RefusesWhatIsNotOneExpressionLine) {
  // Depth is checked at each bracket and again at the end: ")(" balances overall yet is refused
  // because it drops to -1 first.
  for (const char* text : {
           ")(",        // depth below zero at once
           "(x",        // depth 1 at the end
           "x)",        //
           "x\n y",     // a second line that is not blank or a comment
           "x\r y",     // a lone carriage return does not split the rest
           "x \\ y",    // a backslash not before a line break
           "x \\",      //
           "'abc",      // unclosed string
           "'a\nb'",    // line feed inside a one-line string
           "'''abc''",  // unclosed triple-quoted string
           "'a\\",      // a backslash at the very end
           "x ! y",     //
           "$x",        //
           "x ? y",     //
           "x → y",     // a non-alphabetic non-ASCII character
       }) {
    EXPECT_FALSE(tokenize_formula(text).has_value()) << text;
  }
}

TEST(FormulaNumberLiteral, ReadsIntegersFloatsAndImaginaries) {
  // Values are decimal strings because the 30-digit row does not fit a 64-bit integer. Others
  // follow from their base: 0o17 is 8 + 7 = 15, and 0xff_ff is 65535.
  struct IntCase {
    const char* text;
    const char* value;
  };
  for (const IntCase& c : {IntCase{"0", "0"},
                           {"000", "0"},
                           {"00", "0"},
                           {"1_000", "1000"},
                           {"0xff_ff", "65535"},
                           {"0X1F", "31"},
                           {"0x_1f", "31"},
                           {"0o17", "15"},
                           {"0b1_0", "2"},
                           {"123456789012345678901234567890", "123456789012345678901234567890"}}) {
    const std::optional<NumberLiteral> literal = read_number_literal(c.text);
    // The optional is tested first, so the variant is only inspected when a literal was read.
    ASSERT_TRUE(literal && std::holds_alternative<rt::BigInt>(*literal)) << c.text;
    EXPECT_EQ(std::get<rt::BigInt>(*literal), rt::BigInt(c.value)) << c.text;
  }
  struct FloatCase {
    const char* text;
    double value;
  };
  // Doubles are compared exactly, so a literal must round just as the compiler rounds it.
  // Out-of-range values are still read here: 1e400 becomes HUGE_VAL and 1e-400 becomes 0. Leading
  // zeros are fine in a float such as 007.5.
  for (const FloatCase& c : {FloatCase{"1_e5", 100000.0},
                             {".5", 0.5},
                             {"5.", 5.0},
                             {"1E5", 100000.0},
                             {"2.5e-3", 0.0025},
                             {"0.1", 0.1},
                             {"1e+0_1", 10.0},
                             {"1e400", HUGE_VAL},
                             {"1e-400", 0.0},
                             {"007.5", 7.5},
                             {"00e0", 0.0}}) {
    const std::optional<NumberLiteral> literal = read_number_literal(c.text);
    ASSERT_TRUE(literal && std::holds_alternative<double>(*literal)) << c.text;
    EXPECT_EQ(std::get<double>(*literal), c.value) << c.text;
  }
  // Only the kind is checked for imaginaries, not their size.
  for (const char* text : {"3j", "2J", "1.5e3j", "0j", "1_0j"}) {
    const std::optional<NumberLiteral> literal = read_number_literal(text);
    EXPECT_TRUE(literal && std::holds_alternative<ImaginaryLiteral>(*literal)) << text;
  }
}

TEST(FormulaNumberLiteral, RefusesInvalidLiterals) {
  // An underscore must stand alone and be followed by a digit, so 1__0, 1_ and 0x__1 fail although
  // 0x_1f is read. Leading zeros before a nonzero integer fail, as in 007, while 000 is accepted
  // as zero. Digits must suit the base, which rules out 0b102 and 0o8, and an exponent needs at
  // least one digit.
  for (const char* text :
       {"0b102", "0x",    "0x_",   "0x__1", "0o8",   "0xg", "0x1j", "1__0", "_1", "1_",   "1e",
        "1e+",   "1e5.0", "1.2.3", ".",     "12abc", "007", "0123", "3jj",  "j",  "1e5_", "0b1e"}) {
    EXPECT_FALSE(read_number_literal(text).has_value()) << text;
  }
}

}  // namespace
}  // namespace ob::formula
