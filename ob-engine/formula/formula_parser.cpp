/*
 * Parses a formula's tokens by recursive descent, with one method for each precedence level
 * calling the next tighter one, from whole items down to single atoms. The methods share the token
 * position and the recursion depth, and a method that succeeds leaves the position just after what
 * it consumed. Arithmetic, names, numbers and plain calls keep their subtrees. Other Python syntax
 * is still parsed, so that broken text is told apart from valid but unsupported text, and then
 * shrinks to a node that holds only a size. Sizes add up from the leaves and, like the depth, are
 * limited; passing a limit gives TooComplex, while a syntax error gives Unreadable.
 */
#include "formula/formula_parser.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "formula/formula_number.h"

namespace ob::formula {
namespace {

using NodeResult = base::Expected<FormulaNode, ParseFailure>;

// These cannot serve as names. True, False and None are listed too, but parse_name_atom reads them
// as literals before it asks is_keyword.
constexpr std::array<std::string_view, 35> kKeywords = {
    "False", "None",     "True",  "and",    "as",   "assert", "async",  "await",    "break",
    "class", "continue", "def",   "del",    "elif", "else",   "except", "finally",  "for",
    "from",  "global",   "if",    "import", "in",   "is",     "lambda", "nonlocal", "not",
    "or",    "pass",     "raise", "return", "try",  "while",  "with",   "yield",
};
constexpr std::array<std::string_view, 6> kComparisonOps = {"==", "!=", "<=", ">=", "<", ">"};

// Recursion through brackets, signs, "not", "lambda" and "if ... else" counts one step per
// level; a formula of the reader's length stays below half of this (about 1.5 steps per
// character), and the limit keeps the stack shallow even under the sanitizers.
constexpr int kMaxNesting = 600;
// Far above any tree a formula of the reader's length makes (about 4 per character); it bounds
// the depth of left-grouped chains, whose nodes are released recursively.
constexpr std::size_t kMaxTreeSize = 10'000;

bool is_keyword(std::string_view name) {
  return std::find(kKeywords.begin(), kKeywords.end(), name) != kKeywords.end();
}

// The operands' nodes are gone once this is made, so the caller must already have added their
// sizes into `size`.
FormulaNode unsupported(std::size_t size) {
  return {FormulaUnsupported{}, size};
}

// Serves a single parse: the position starts at the first token and only moves forward.
class Parser {
 public:
  explicit Parser(const std::vector<FormulaToken>& tokens) : tokens_(tokens) {}

  NodeResult parse_all() {
    if (current().kind == TokenKind::End) return ParseFailure::Unreadable;
    OB_TRY(FormulaNode first, parse_item());
    std::size_t total = first.size;
    bool tuple = false;
    while (is_op(",")) {
      ++pos_;
      tuple = true;
      // A trailing comma is allowed, and "x," is a tuple even with its single item.
      if (current().kind == TokenKind::End) break;
      OB_TRY(FormulaNode next, parse_item());
      total += next.size;
    }
    // Tokens left over after a complete item, as in "x y", make the whole text unreadable.
    if (current().kind != TokenKind::End) return ParseFailure::Unreadable;
    if (tuple) return checked(unsupported(total + 2));
    return first;
  }

 private:
  using Level = NodeResult (Parser::*)();

  // One step deeper into the recursion, undone when the rule returns.
  class Nesting {
   public:
    // The level is counted even when it goes over the limit, so the rule must ask too_deep()
    // before it recurses. The destructor takes it back on early returns as well.
    explicit Nesting(Parser& parser) : parser_(parser) { ++parser_.depth_; }
    ~Nesting() { --parser_.depth_; }
    Nesting(const Nesting&) = delete;
    Nesting& operator=(const Nesting&) = delete;
    bool too_deep() const { return parser_.depth_ > kMaxNesting; }

   private:
    Parser& parser_;
  };

  const FormulaToken& current() const { return tokens_[pos_]; }
  // On the last token this gives that token again, not one past the end.
  const FormulaToken& peek() const { return tokens_[std::min(pos_ + 1, tokens_.size() - 1)]; }
  bool is_op(std::string_view text) const {
    return current().kind == TokenKind::Op && current().text == text;
  }
  bool is_name(std::string_view text) const {
    return current().kind == TokenKind::Name && current().text == text;
  }
  bool take_op(std::string_view text) {
    if (!is_op(text)) return false;
    ++pos_;
    return true;
  }
  bool take_name(std::string_view text) {
    if (!is_name(text)) return false;
    ++pos_;
    return true;
  }

  // Nodes made from other nodes pass through here before they become operands themselves, so a
  // chain stops growing as soon as it crosses the limit. Leaves skip the check, their size being 1
  // or 2.
  static NodeResult checked(FormulaNode node) {
    if (node.size > kMaxTreeSize) return ParseFailure::TooComplex;
    return node;
  }
  static NodeResult binary(FormulaNode left, FormulaNode right, char op) {
    // A name counts 2 and an integer 1, so "x+1" has size 2 + 1 + 2 = 5.
    const std::size_t size = left.size + right.size + 2;
    return checked({FormulaBinOp{std::make_unique<FormulaNode>(std::move(left)),
                                 std::make_unique<FormulaNode>(std::move(right)), op},
                    size});
  }

  // item: "*" bitwise-or, expression ":=" expression, or an expression.
  NodeResult parse_item() {
    if (take_op("*")) {
      OB_TRY(FormulaNode operand, parse_bitwise_or());
      return checked(unsupported(operand.size + 2));
    }
    OB_TRY(FormulaNode value, parse_expression());
    if (!take_op(":=")) return value;
    OB_TRY(FormulaNode assigned, parse_expression());
    return checked(unsupported(value.size + assigned.size + 1));
  }

  NodeResult parse_expression() {
    const Nesting nesting(*this);
    if (nesting.too_deep()) return ParseFailure::TooComplex;
    if (take_name("lambda")) return parse_lambda();
    OB_TRY(FormulaNode value, parse_disjunction());
    if (!take_name("if")) return value;
    // The condition is read one level below a full expression, so a second "if" directly after it
    // is not absorbed and the missing "else" is noticed.
    OB_TRY(FormulaNode condition, parse_disjunction());
    if (!take_name("else")) return ParseFailure::Unreadable;
    // A full expression again, so "a if b else c if d else e" groups to the right, one nesting
    // step for each "else".
    OB_TRY(FormulaNode alternative, parse_expression());
    return checked(unsupported(value.size + condition.size + alternative.size + 1));
  }

  // After "lambda": plain parameter names up to ":" (no default values), then the body.
  NodeResult parse_lambda() {
    std::size_t parameters = 0;
    // The loop cannot run off the tokens: the End token is neither a name nor an operator and
    // returns Unreadable.
    while (!is_op(":")) {
      const FormulaToken& token = current();
      if (token.kind == TokenKind::Name && !is_keyword(token.text)) {
        ++parameters;
      } else if (!(token.kind == TokenKind::Op &&
                   (token.text == "*" || token.text == "**" || token.text == "/" || token.text == "," ||
                    token.text == "="))) {
        return ParseFailure::Unreadable;
      }
      ++pos_;
    }
    ++pos_;
    OB_TRY(FormulaNode body, parse_expression());
    return checked(unsupported(body.size + 2 * parameters + 2));
  }

  // A chain of operands joined by one keyword ("or", "and"): unsupported when joined at all.
  NodeResult parse_keyword_chain(std::string_view keyword, Level operand) {
    OB_TRY(FormulaNode first, (this->*operand)());
    // A lone operand goes up untouched; without this, plain arithmetic would lose its tree on its
    // way through the "or" and "and" levels.
    if (!is_name(keyword)) return first;
    std::size_t total = first.size;
    while (take_name(keyword)) {
      OB_TRY(FormulaNode next, (this->*operand)());
      total += next.size;
    }
    return checked(unsupported(total + 2));
  }
  NodeResult parse_disjunction() { return parse_keyword_chain("or", &Parser::parse_conjunction); }
  NodeResult parse_conjunction() { return parse_keyword_chain("and", &Parser::parse_inversion); }

  NodeResult parse_inversion() {
    const Nesting nesting(*this);
    if (nesting.too_deep()) return ParseFailure::TooComplex;
    // The operand is another inversion, which holds a whole comparison: "not x == y" negates "x ==
    // y".
    if (!take_name("not")) return parse_comparison();
    OB_TRY(FormulaNode operand, parse_inversion());
    return checked(unsupported(operand.size + 2));
  }

  // Consumes one comparison operator; false when there is none here. "not" must be "not in".
  base::Expected<bool, ParseFailure> take_comparison_operator() {
    const FormulaToken& token = current();
    if (token.kind == TokenKind::Op) {
      const bool found =
          std::find(kComparisonOps.begin(), kComparisonOps.end(), token.text) != kComparisonOps.end();
      if (found) ++pos_;
      // An operator that is no comparison, such as ")", stays unconsumed for the callers.
      return found;
    }
    if (take_name("in")) return true;
    if (take_name("is")) {
      // The result is ignored because "is" and "is not" are both complete operators.
      take_name("not");
      return true;
    }
    if (!take_name("not")) return false;
    if (!take_name("in")) return ParseFailure::Unreadable;
    return true;
  }

  NodeResult parse_comparison() {
    OB_TRY(FormulaNode first, parse_bitwise_or());
    std::size_t total = first.size;
    std::size_t operators = 0;
    // A chain such as "x < y < z" becomes one node, not nested pairs: size 6 for the names, 2 for
    // the operators and 1 more, 9 in all.
    while (true) {
      OB_TRY(const bool found, take_comparison_operator());
      if (!found) break;
      ++operators;
      OB_TRY(FormulaNode next, parse_bitwise_or());
      total += next.size;
    }
    if (operators == 0) return first;
    return checked(unsupported(total + operators + 1));
  }

  // One binary precedence level, grouping to the left: only "+", "-", "*" and "/" keep their
  // operands; the other operators of the level are measured.
  NodeResult parse_binary_level(std::initializer_list<std::string_view> ops, Level next_level) {
    OB_TRY(FormulaNode left, (this->*next_level)());
    // Each round wraps what has been read so far as the new left operand, so "8-3-2" is (8-3)-2.
    // The loop, unlike recursion, adds no nesting depth, which leaves the size limit to bound long
    // chains.
    while (current().kind == TokenKind::Op &&
           std::find(ops.begin(), ops.end(), current().text) != ops.end()) {
      const std::string op = current().text;
      ++pos_;
      OB_TRY(FormulaNode right, (this->*next_level)());
      if (op == "+" || op == "-" || op == "*" || op == "/") {
        OB_TRY(left, binary(std::move(left), std::move(right), op[0]));
      } else {
        // "x % 2" keeps no operands, only the size 2 + 1 + 2 = 5.
        OB_TRY(left, checked(unsupported(left.size + right.size + 2)));
      }
    }
    return left;
  }
  // From here to parse_term the levels run from the loosest binding to the tightest. The second
  // argument alone fixes the precedence, so a new level has to be linked in between its
  // neighbours.
  NodeResult parse_bitwise_or() { return parse_binary_level({"|"}, &Parser::parse_bitwise_xor); }
  // The normaliser rewrites a typed "^" to "**", so in normalised text a power never lands here.
  NodeResult parse_bitwise_xor() { return parse_binary_level({"^"}, &Parser::parse_bitwise_and); }
  NodeResult parse_bitwise_and() { return parse_binary_level({"&"}, &Parser::parse_shift); }
  NodeResult parse_shift() { return parse_binary_level({"<<", ">>"}, &Parser::parse_sum); }
  NodeResult parse_sum() { return parse_binary_level({"+", "-"}, &Parser::parse_term); }
  NodeResult parse_term() { return parse_binary_level({"*", "/", "//", "%", "@"}, &Parser::parse_factor); }

  NodeResult parse_factor() {
    const Nesting nesting(*this);
    if (nesting.too_deep()) return ParseFailure::TooComplex;
    if (is_op("+") || is_op("-")) {
      const char op = current().text[0];
      ++pos_;
      // The operand may carry further signs, and it takes in a following "**": "-x**2" is -(x**2),
      // while "-x*y" is (-x)*y.
      OB_TRY(FormulaNode operand, parse_factor());
      const std::size_t size = operand.size + 2;
      return checked({FormulaUnaryOp{std::make_unique<FormulaNode>(std::move(operand)), op}, size});
    }
    if (take_op("~")) {
      OB_TRY(FormulaNode operand, parse_factor());
      return checked(unsupported(operand.size + 2));
    }
    if (is_name("await")) return ParseFailure::Unreadable;
    return parse_power();
  }

  NodeResult parse_power() {
    OB_TRY(FormulaNode base, parse_primary());
    if (!take_op("**")) return base;
    // Reading the exponent as a factor permits a sign, as in 2**-1, and groups to the right:
    // 2**3**2 is 2**9 = 512. It also counts a nesting step for each "**" in such a tower.
    OB_TRY(FormulaNode exponent, parse_factor());
    // '^' is only the tree's mark for a power; the token was "**".
    return binary(std::move(base), std::move(exponent), '^');
  }

  NodeResult parse_primary() {
    OB_TRY(FormulaNode primary, parse_atom());
    // Calls and attributes may follow one another, as in "f(x).y(z)", each taking the result so
    // far as its subject.
    while (true) {
      if (take_op("(")) {
        OB_TRY(primary, parse_call(std::move(primary)));
      } else if (take_op(".")) {
        if (current().kind != TokenKind::Name || is_keyword(current().text)) return ParseFailure::Unreadable;
        ++pos_;
        // The attribute's name is dropped, so a call on it is no longer a call of a plain name and
        // ends up unsupported.
        OB_TRY(primary, checked(unsupported(primary.size + 2)));
      } else {
        return primary;
      }
    }
  }

  NodeResult parse_atom() {
    const FormulaToken& token = current();
    switch (token.kind) {
      case TokenKind::Name: return parse_name_atom();
      case TokenKind::Number: return parse_number_atom();
      // Neighbouring strings join into one literal, as in Python.
      case TokenKind::String:
        while (current().kind == TokenKind::String) ++pos_;
        return FormulaNode{FormulaOtherLiteral{}, 1};
      case TokenKind::Op:
        if (take_op("...")) return FormulaNode{FormulaOtherLiteral{}, 1};
        // "(" is the only bracket that opens an atom; the normaliser has already turned "[" and
        // "{" into it.
        if (take_op("(")) return parse_bracketed();
        return ParseFailure::Unreadable;
      case TokenKind::End: break;
    }
    return ParseFailure::Unreadable;
  }

  NodeResult parse_name_atom() {
    // Refers into the token list and not to the position, so it stays valid after pos_ moves on.
    const std::string& name = current().text;
    if (name == "True" || name == "False" || name == "None") {
      ++pos_;
      return FormulaNode{FormulaOtherLiteral{}, 1};
    }
    if (is_keyword(name)) return ParseFailure::Unreadable;
    ++pos_;
    return FormulaNode{FormulaName{name}, 2};
  }

  NodeResult parse_number_atom() {
    std::optional<NumberLiteral> literal = read_number_literal(current().text);
    // The token had the look of a number but is no valid literal, such as "0123".
    if (!literal) return ParseFailure::Unreadable;
    ++pos_;
    if (auto* integer = std::get_if<rt::BigInt>(&*literal))
      return FormulaNode{FormulaInt{std::move(*integer)}, 1};
    // Infinity is let through here and refused in the conversion. The remaining case is the
    // imaginary literal, which is kept only as an unsupported one.
    if (const auto* real = std::get_if<double>(&*literal)) return FormulaNode{FormulaFloat{*real}, 1};
    return FormulaNode{FormulaOtherLiteral{}, 1};
  }

  // After "(": the empty tuple, a generator, a tuple, or a bracketed item (which leaves no node).
  NodeResult parse_bracketed() {
    if (take_op(")")) return unsupported(2);
    OB_TRY(FormulaNode first, parse_item());
    if (is_name("for")) {
      OB_TRY(FormulaNode generator, parse_comprehension(first.size));
      if (!take_op(")")) return ParseFailure::Unreadable;
      return generator;
    }
    // Brackets leave no trace: "(x+1)" has the same node and size as "x+1", and "(sin)(x)" is a
    // call of sin.
    if (take_op(")")) return first;
    if (!is_op(",")) return ParseFailure::Unreadable;
    std::size_t total = first.size;
    while (take_op(",")) {
      // Allows the closing comma of "(x,)" and "(x, y,)".
      if (is_op(")")) break;
      OB_TRY(FormulaNode next, parse_item());
      total += next.size;
    }
    if (!take_op(")")) return ParseFailure::Unreadable;
    return checked(unsupported(total + 2));
  }

  // "for" target "in" iterable, each with its "if" conditions, after an element.
  NodeResult parse_comprehension(std::size_t element_size) {
    // Starts from the element already parsed by the caller, which stopped at "for".
    std::size_t total = element_size + 1;
    while (take_name("for")) {
      // Read below the comparison level, which would otherwise take the "in" as its own operator
      // and leave none for the next step.
      OB_TRY(FormulaNode target, parse_bitwise_or());
      if (!take_name("in")) return ParseFailure::Unreadable;
      // Not a full expression: that would take a following "if" as the start of "if ... else" and
      // fail on the missing "else". The conditions below are read this way for the same reason.
      OB_TRY(FormulaNode iterable, parse_disjunction());
      total += target.size + iterable.size + 1;
      while (take_name("if")) {
        OB_TRY(FormulaNode condition, parse_disjunction());
        total += condition.size;
      }
    }
    return checked(unsupported(total));
  }

  // After the call's "(": the arguments up to ")". A call of a name with positional and
  // keyword arguments only is kept; any other call is measured.
  NodeResult parse_call(FormulaNode callee) {
    std::vector<FormulaNode> positional;
    std::size_t positional_size = 0;
    std::size_t keyword_size = 0;
    std::size_t starred_size = 0;
    bool positional_closed = false;  // after a keyword or "**" argument
    while (!take_op(")")) {
      // Telling "f(a=1)" from "f(a)" takes one token of lookahead, since both begin with a name.
      if (current().kind == TokenKind::Name && peek().kind == TokenKind::Op && peek().text == "=") {
        pos_ += 2;
        OB_TRY(FormulaNode value, parse_expression());
        // Only the size of a keyword argument survives. The extra 1 keeps the total above zero, by
        // which the conversion notices it.
        keyword_size += value.size + 1;
        positional_closed = true;
      } else if (take_op("*")) {
        OB_TRY(FormulaNode value, parse_expression());
        // A plain "*" argument leaves positional ones allowed after it, so "f(*a, b)" is readable;
        // "**" closes them.
        starred_size += value.size + 2;
      } else if (take_op("**")) {
        OB_TRY(FormulaNode value, parse_expression());
        starred_size += value.size + 1;
        positional_closed = true;
      } else {
        OB_TRY(FormulaNode value, parse_expression());
        if (is_name("for")) {
          OB_TRY(FormulaNode generator, parse_comprehension(value.size));
          // Counted with the starred arguments, so that a generator makes the whole call
          // unsupported.
          starred_size += generator.size;
        } else {
          if (positional_closed) return ParseFailure::Unreadable;
          positional_size += value.size;
          positional.push_back(std::move(value));
        }
      }
      // An argument must be followed by "," or the closing bracket. The bracket itself is left for
      // the loop's test, which also accepts "f(x,)".
      if (!take_op(",") && !is_op(")")) return ParseFailure::Unreadable;
    }
    auto* name = std::get_if<FormulaName>(&callee.form);
    if (name == nullptr || starred_size > 0) {
      return checked(unsupported(keyword_size + starred_size + positional_size + callee.size + 1));
    }
    // The 3 is the callee's name, 2, plus 1 for the call, so "sin(x)" has size 5.
    const std::size_t size = 3 + positional_size + keyword_size;
    // The number of arguments and the function's name are not judged here; the conversion does
    // that.
    return checked({FormulaCall{std::move(name->text), std::move(positional), keyword_size}, size});
  }

  // Held by reference: the token list must outlive the parser.
  const std::vector<FormulaToken>& tokens_;
  std::size_t pos_ = 0;
  // Raised by parse_expression, parse_inversion and parse_factor, so a pair of brackets costs
  // three levels and a sign or a "not" one.
  int depth_ = 0;
};

}  // namespace

std::size_t node_size(const FormulaNode& node) {
  return node.size;
}

base::Expected<FormulaNode, ParseFailure> parse_formula(const std::vector<FormulaToken>& tokens) {
  // The parser reads the current token without a bounds check and relies on this: no rule steps
  // past an End token, so one at the back stops them all.
  if (tokens.empty() || tokens.back().kind != TokenKind::End) return ParseFailure::Unreadable;
  return Parser(tokens).parse_all();
}

}  // namespace ob::formula
