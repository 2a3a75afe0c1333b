#pragma once
// The third stage of the formula reader: Python's expression grammar and precedence over the
// tokens. Only the forms the formula language supports keep their sub-trees; every other
// construct is parsed, measured and kept as its size alone.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "base/expected.h"
#include "formula/formula_tokens.h"
#include "runtime/value.h"

namespace ob::formula {

struct FormulaNode;
using FormulaNodePtr = std::unique_ptr<FormulaNode>;

struct FormulaInt {
  rt::BigInt value;
};
struct FormulaFloat {
  double value = 0;
};
// A constant outside the formula language: True, False, None, a string, "...", an imaginary.
struct FormulaOtherLiteral {};
struct FormulaName {
  std::string text;
};
// op is '+', '-', '*', '/' or '^' (the power).
struct FormulaBinOp {
  FormulaNodePtr left;
  FormulaNodePtr right;
  char op = '+';
};
// op is '+' or '-'.
struct FormulaUnaryOp {
  FormulaNodePtr operand;
  char op = '-';
};
// A named function with positional arguments; keyword_size sums the keyword arguments' sizes.
struct FormulaCall {
  std::string name;
  std::vector<FormulaNode> args;
  std::size_t keyword_size = 0;
};
// Any other construct: only its size survives.
struct FormulaUnsupported {};

struct FormulaNode {
  std::variant<FormulaInt, FormulaFloat, FormulaOtherLiteral, FormulaName, FormulaBinOp, FormulaUnaryOp,
               FormulaCall, FormulaUnsupported>
      form;
  // The measure of the tree ("x" is 2, '2*x+1' is 8): fixed when the node is built.
  std::size_t size = 1;
};

std::size_t node_size(const FormulaNode& node);

enum class ParseFailure : std::uint8_t {
  Unreadable,  // not a single Python expression
  // Nested or long beyond anything a formula of kMaxFormulaChars can hold: the parser stops
  // before its recursion or its tree can exhaust the stack.
  TooComplex,
};

// The parse tree of the tokens (which end with the End token).
base::Expected<FormulaNode, ParseFailure> parse_formula(const std::vector<FormulaToken>& tokens);

}  // namespace ob::formula
