/*
 * Checks the formula parser by turning its trees back into short texts. An input is split into
 * tokens and parsed, then describe() writes the tree with the operator first and node_size() gives
 * the size to compare. Constructs outside the formula language still have to be grammatical; they
 * collapse into one unsupported node that shows nothing but its size. This keeps three outcomes
 * apart: a tree, a text that cannot be read, and one nested too deeply.
 */
#include "formula/formula_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formula/formula_tokens.h"
#include "runtime/text_forms.h"

namespace ob::formula {
namespace {

// A tree as a short text: numbers, names, (op left right), (u- operand),
// name[args | keyword size], other, unsupported:size.
std::string describe(const FormulaNode& node) {
  // std::visit needs an overload for each alternative of the form, so a new kind of node does not
  // compile until it is described here.
  struct Describer {
    std::string operator()(const FormulaInt& n) const { return n.value.get_str(); }
    std::string operator()(const FormulaFloat& n) const { return "f" + rt::float_repr(n.value); }
    std::string operator()(const FormulaOtherLiteral&) const { return "other"; }
    std::string operator()(const FormulaName& n) const { return n.text; }
    std::string operator()(const FormulaBinOp& n) const {
      return std::string("(") + n.op + " " + describe(*n.left) + " " + describe(*n.right) + ")";
    }
    std::string operator()(const FormulaUnaryOp& n) const {
      return std::string("(u") + n.op + " " + describe(*n.operand) + ")";
    }
    std::string operator()(const FormulaCall& n) const {
      // Positional arguments are written out, but keyword arguments appear only as their total
      // size: sin(x, k=1) becomes sin[x | 2].
      std::string text = n.name + "[";
      for (std::size_t i = 0; i < n.args.size(); ++i) text += (i > 0 ? " " : "") + describe(n.args[i]);
      return text + " | " + std::to_string(n.keyword_size) + "]";
    }
    std::string operator()(const FormulaUnsupported&) const { return "unsupported"; }
  };
  std::string text = std::visit(Describer{}, node.form);
  // Added out here because the visitor sees the form alone, while node_size needs the whole node.
  if (std::holds_alternative<FormulaUnsupported>(node.form)) text += ":" + std::to_string(node_size(node));
  return text;
}

// A text the tokenizer refuses gets the same failure as one the parser refuses. The token list
// ends with this function, so the returned tree must not refer to it.
base::Expected<FormulaNode, ParseFailure> parse_text(const std::string& text) {
  const std::optional<std::vector<FormulaToken>> tokens = tokenize_formula(text);
  if (!tokens) return ParseFailure::Unreadable;
  return parse_formula(*tokens);
}

struct TreeCase {
  const char* text;
  const char* tree;
  std::size_t size;
};

// The assertion leaves this helper at the first text that is refused, so later cases of that table
// are not run.
void expect_trees(const std::vector<TreeCase>& cases) {
  for (const TreeCase& c : cases) {
    auto parsed = parse_text(c.text);
    ASSERT_TRUE(parsed.ok()) << c.text;
    EXPECT_EQ(describe(parsed.value()), c.tree) << c.text;
    EXPECT_EQ(node_size(parsed.value()), c.size) << c.text;
  }
}

// A name counts 2 and a number 1, and an operator adds 2: 2*x+1 is 1 + 2 + 1 for the operands and
// 4 for the operators, 8 in all. Brackets add nothing. The power binds tighter than a sign on its
// left and groups to the right, while subtraction and division group to the left.
TEST(FormulaParser, KeepsTheFormulaLanguageWithPythonsPrecedence) {
  expect_trees({
      {"x", "x", 2},
      {"2*x+1", "(+ (* 2 x) 1)", 8},
      {"-x**2", "(u- (^ x 2))", 7},
      {"(-x)**2", "(^ (u- x) 2)", 7},
      {"2**-1", "(^ 2 (u- 1))", 6},
      {"x**y**z", "(^ x (^ y z))", 10},
      {"x-y-z", "(- (- x y) z)", 10},
      {"x/y/z", "(/ (/ x y) z)", 10},
      {"x+y*z", "(+ x (* y z))", 10},
      {"+x", "(u+ x)", 4},
      {"--x", "(u- (u- x))", 6},
      {"1.5e3", "f1500.0", 1},
      {"(x)", "x", 2},
      {"((x))", "x", 2},
      {"sin(x)", "sin[x | 0]", 5},
      {"sin()", "sin[ | 0]", 3},
      {"sin(x,)", "sin[x | 0]", 5},
      {"sin(x, k=1)", "sin[x | 2]", 7},
      {"log(x, 2)", "log[x 2 | 0]", 6},
      {"(f)(x)", "f[x | 0]", 5},
      {"f(x)**2", "(^ f[x | 0] 2)", 8},
  });
}

// The size is counted even though the content is dropped. A chain of the same logical operator
// adds 2 once, so x or y or z is 6 + 2 = 8, whereas x-y-z above is 10. In a comparison chain each
// further operator adds 1. A sign before a text literal is still kept as a unary node.
TEST(FormulaParser, MeasuresEveryOtherConstruct) {
  expect_trees({
      {"x if y else z", "unsupported:7", 7},
      {"lambda x: x", "unsupported:6", 6},
      {"lambda *a, b=, /, **c: 1", "unsupported:9", 9},
      {"lambda: 1", "unsupported:3", 3},
      {"x < 1", "unsupported:5", 5},
      {"1 < x <= 2", "unsupported:7", 7},
      {"x not in y", "unsupported:6", 6},
      {"x is not y", "unsupported:6", 6},
      {"x in y", "unsupported:6", 6},
      {"not x", "unsupported:4", 4},
      {"not not x", "unsupported:6", 6},
      {"x and y", "unsupported:6", 6},
      {"x or y or z", "unsupported:8", 8},
      {"x % 2", "unsupported:5", 5},
      {"x // 2", "unsupported:5", 5},
      {"x @ y", "unsupported:6", 6},
      {"~x", "unsupported:4", 4},
      {"x | y", "unsupported:6", 6},
      {"x ^ y", "unsupported:6", 6},
      {"x & y", "unsupported:6", 6},
      {"x << 1", "unsupported:5", 5},
      {"a.b", "unsupported:4", 4},
      {"(x for x in y)", "unsupported:8", 8},
      {"(x for x in y if x for z in y)", "unsupported:15", 15},
      {"f(x for x in y)", "unsupported:11", 11},
      {"(1, 2)", "unsupported:4", 4},
      {"(1, 2,)", "unsupported:4", 4},
      {"()", "unsupported:2", 2},
      {"x,", "unsupported:4", 4},
      {"x, y", "unsupported:6", 6},
      {"*x", "unsupported:4", 4},
      {"(y := 2)", "unsupported:4", 4},
      {"f(*a)", "unsupported:7", 7},
      {"f(**a)", "unsupported:6", 6},
      {"f(x)(y)", "unsupported:8", 8},
      {"x.real(2)", "unsupported:6", 6},
      {"'a'", "other", 1},
      {"'a' 'b'", "other", 1},
      {"True", "other", 1},
      {"None", "other", 1},
      {"...", "other", 1},
      {"3j", "other", 1},
      {"-'a'", "(u- other)", 3},
  });
}

// These differ from the unsupported constructs in being no single expression at all: leftover
// tokens, missing operands, a positional argument after a keyword one, a statement such as x = 1,
// or a number with a leading zero.
TEST(FormulaParser, RefusesWhatIsNotOneExpression) {
  for (const char* text : {"x if y",
                           "x not y",
                           "await x",
                           "x y",
                           "1 2",
                           "sin x",
                           "",
                           "  # comment",
                           "sin(k=1, x)",
                           "f(**a, x)",
                           "f(x y)",
                           "f(,)",
                           "(x y)",
                           "(x for x y)",
                           "lambda x=1: x",
                           "lambda if: 1",
                           "a.if",
                           "a.1",
                           "x +",
                           "if",
                           "+",
                           ")",
                           "0123",
                           "1__0",
                           "x = 1",
                           "f(x, *)",
                           "x;",
                           "(x,,)",
                           "x,,",
                           "lambda x"}) {
    auto parsed = parse_text(text);
    ASSERT_FALSE(parsed.ok()) << text;
    EXPECT_EQ(parsed.error(), ParseFailure::Unreadable) << text;
  }
}

TEST(FormulaParser, DeepNestingStopsWithoutExhaustingTheStack) {
  constexpr std::size_t kDepth = 100'000;
  // Each text builds up depth in its own way. Brackets, signs and not nest directly, and a chain
  // of powers leans to the right. The chain of sums leans to the left, so its tree is as deep as
  // the chain is long although the text has no brackets.
  for (const std::string& text :
       {std::string(kDepth, '(') + "x" + std::string(kDepth, ')'), std::string(kDepth, '-') + "x",
        [] {
          std::string chain;
          for (std::size_t i = 0; i < kDepth; ++i) chain += "not ";
          return chain + "x";
        }(),
        [] {
          std::string chain;
          for (std::size_t i = 0; i < kDepth; ++i) chain += "x**";
          return chain + "x";
        }(),
        [] {
          std::string chain;
          for (std::size_t i = 0; i < kDepth; ++i) chain += "x+";
          return chain + "x";
        }()}) {
    auto parsed = parse_text(text);
    // Prints the first 20 characters alone, since these texts run to hundreds of thousands.
    ASSERT_FALSE(parsed.ok()) << text.substr(0, 20);
    EXPECT_EQ(parsed.error(), ParseFailure::TooComplex) << text.substr(0, 20);
  }
}

TEST(FormulaParser, TheNestingLimitLiesBeyondAnyFormulaOfThreeHundredCharacters) {
  // The deepest texts of 300 characters: brackets, signs and their mixture.
  const std::string brackets = std::string(149, '(') + "x" + std::string(149, ')');
  // Balanced brackets around one letter have an odd length, so 149 pairs, 299 characters, are the
  // most that fit.
  EXPECT_EQ(describe(parse_text(brackets).value()), "x");
  const std::string signs = std::string(299, '-') + "x";
  // Each sign adds 2 to the 2 of the name, which gives 600.
  EXPECT_EQ(node_size(parse_text(signs).value()), 2 + 2 * 299u);
  std::string mixed;
  for (int i = 0; i < 74; ++i) mixed += "-(";
  mixed += "x" + std::string(74, ')');
  // Each round adds a sign and a bracket, but only the sign counts: 2 + 2 * 74 = 150.
  EXPECT_EQ(node_size(parse_text(mixed).value()), 2 + 2 * 74u);
}

}  // namespace
}  // namespace ob::formula
