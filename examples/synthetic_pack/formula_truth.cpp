// Whether a boolean formula holds under every assignment of its variables, whether some
// assignment makes it true, and the first such assignment (variables in byte order, the first
// the most significant, counting up from all false).

#include <algorithm>
#include <cctype>
#include <optional>
#include <string_view>

#include "procedures.h"

namespace ob::synthetic {
namespace {

// Keeps the truth table to at most 2^12 = 4096 rows.
constexpr std::size_t kMostVariables = 12;

enum class Op { Constant, Variable, Not, And, Nand, Or, Nor, Xor, Xnor, Implies, Iff, Open, Close };

struct Token {
  Op op;
  bool constant = false;
  std::string name = {};
};

struct Spelling {
  std::string_view text;
  Op op;
};

// Symbols first, the longest spellings before their prefixes.
constexpr Spelling kSymbols[] = {
    {"<->", Op::Iff},    {"<=>", Op::Iff},        {"->", Op::Implies},     {"=>", Op::Implies},
    {"\u00ac", Op::Not}, {"\u2192", Op::Implies}, {"\u21d2", Op::Implies}, {"\u2194", Op::Iff},
    {"\u21d4", Op::Iff}, {"\u2227", Op::And},     {"\u2228", Op::Or},      {"\u2295", Op::Xor},
    {"!", Op::Not},      {"~", Op::Not},          {"&", Op::And},          {"|", Op::Or},
    {"^", Op::Xor},      {"(", Op::Open},         {")", Op::Close}};
// Compared with a whole lowercased word, so the order is free and a name such as "android" is not
// split after "and".
constexpr Spelling kWords[] = {{"not", Op::Not},   {"and", Op::And},         {"nand", Op::Nand},
                               {"or", Op::Or},     {"nor", Op::Nor},         {"xor", Op::Xor},
                               {"xnor", Op::Xnor}, {"implies", Op::Implies}, {"iff", Op::Iff}};

std::string lower(std::string_view word) {
  std::string out;
  for (char c : word) out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The word must not be empty, since word[0] is read; tokens_of ensures that. Nothing is returned
// for a word that starts with a digit, such as "2x", unless it is exactly "0" or "1".
std::optional<Token> word_token(std::string_view word) {
  const std::string w = lower(word);
  for (const Spelling& s : kWords) {
    if (w == s.text) return Token{s.op};
  }
  if (w == "true" || w == "false") return Token{Op::Constant, w == "true"};
  if (std::isdigit(static_cast<unsigned char>(word[0]))) {
    if (word == "0" || word == "1") return Token{Op::Constant, word == "1"};
    return std::nullopt;
  }
  // The original spelling is kept, so "A" and "a" are different variables although "AND" and "and"
  // are the same operator.
  return Token{Op::Variable, false, std::string(word)};
}

std::optional<std::vector<Token>> tokens_of(std::string_view text) {
  std::vector<Token> tokens;
  std::size_t i = 0;
  while (i < text.size()) {
    if (std::isspace(static_cast<unsigned char>(text[i]))) {
      ++i;
      continue;
    }
    const auto symbol = std::find_if(std::begin(kSymbols), std::end(kSymbols),
                                     [&](const Spelling& s) { return text.substr(i).starts_with(s.text); });
    if (symbol != std::end(kSymbols)) {
      tokens.push_back({symbol->op});
      i += symbol->text.size();
      continue;
    }
    const std::size_t start = i;
    while (i < text.size() && (std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '_')) ++i;
    // No progress means a character that fits neither a symbol nor a word, such as "+". Refusing
    // it here also keeps the outer loop from running forever.
    if (i == start) return std::nullopt;
    std::optional<Token> token = word_token(text.substr(start, i - start));
    if (!token) return std::nullopt;
    tokens.push_back(std::move(*token));
  }
  return tokens;
}

// The formula as a tree in one array: each node's operands come before it.
struct Node {
  Op op;
  bool constant = false;
  // Index into the sorted variable list, used by Variable nodes only.
  std::size_t variable = 0;
  std::size_t left = 0;
  std::size_t right = 0;
};

// Recursive descent with one method per precedence level, from loosest to tightest: iff, implies,
// or/nor, xor/xnor, and/nand, not, atom. Each method consumes tokens from at_ onwards and returns
// the index of the node it built, or nothing on a syntax error, which every caller passes on. A
// parser serves one parse, because the nodes are moved out at the end.
class Parser {
 public:
  Parser(const std::vector<Token>& tokens, const std::vector<std::string>& variables)
      : tokens_(tokens), variables_(variables) {}

  std::optional<std::vector<Node>> parse() {
    const std::optional<std::size_t> root = equivalence();
    // Leftover tokens are an error too: "a b" parses a and then stops before b.
    if (!root || at_ != tokens_.size()) return std::nullopt;
    return std::move(nodes_);
  }

 private:
  bool next_is(std::initializer_list<Op> ops) const {
    return at_ < tokens_.size() && std::find(ops.begin(), ops.end(), tokens_[at_].op) != ops.end();
  }
  std::size_t add(Node node) {
    nodes_.push_back(node);
    return nodes_.size() - 1;
  }
  // One level of left-associative binary operators over the next level down.
  std::optional<std::size_t> chain(std::initializer_list<Op> ops,
                                   std::optional<std::size_t> (Parser::*operand)()) {
    std::optional<std::size_t> left = (this->*operand)();
    while (left && next_is(ops)) {
      const Op op = tokens_[at_++].op;
      const std::optional<std::size_t> right = (this->*operand)();
      if (!right) return std::nullopt;
      // The result becomes the left operand of the next round. Grouping matters for nand: (1 nand
      // 1) nand 0 is 1, while 1 nand (1 nand 0) is 0.
      left = add({op, false, 0, *left, *right});
    }
    return left;
  }
  std::optional<std::size_t> equivalence() { return chain({Op::Iff}, &Parser::implication); }
  std::optional<std::size_t> implication() {  // right-associative
    const std::optional<std::size_t> left = disjunction();
    if (!left || !next_is({Op::Implies})) return left;
    ++at_;
    // Recursing into the same level groups "a -> b -> c" as a -> (b -> c). With all three false
    // that is true, where grouping from the left would give false.
    const std::optional<std::size_t> right = implication();
    if (!right) return std::nullopt;
    return add({Op::Implies, false, 0, *left, *right});
  }
  std::optional<std::size_t> disjunction() { return chain({Op::Or, Op::Nor}, &Parser::exclusive); }
  std::optional<std::size_t> exclusive() { return chain({Op::Xor, Op::Xnor}, &Parser::conjunction); }
  std::optional<std::size_t> conjunction() { return chain({Op::And, Op::Nand}, &Parser::negation); }
  std::optional<std::size_t> negation() {
    if (!next_is({Op::Not})) return atom();
    ++at_;
    // Calls itself so that "!!a" works, and takes no binary operator, so "!a & b" means (!a) & b.
    const std::optional<std::size_t> operand = negation();
    if (!operand) return std::nullopt;
    return add({Op::Not, false, 0, *operand, 0});
  }
  std::optional<std::size_t> atom() {
    // Reached when an operand is missing at the end, as in "a &", or when there are no tokens at
    // all.
    if (at_ == tokens_.size()) return std::nullopt;
    const Token& token = tokens_[at_++];
    if (token.op == Op::Constant) return add({Op::Constant, token.constant});
    if (token.op == Op::Variable) {
      // The search succeeds because formula_truth collects the variables from these same tokens.
      const auto k = std::find(variables_.begin(), variables_.end(), token.name) - variables_.begin();
      return add({Op::Variable, false, static_cast<std::size_t>(k)});
    }
    if (token.op != Op::Open) return std::nullopt;
    // A bracket starts again at the loosest level. It adds no node of its own; the inner index is
    // simply returned.
    const std::optional<std::size_t> inner = equivalence();
    if (!inner || !next_is({Op::Close})) return std::nullopt;
    ++at_;
    return inner;
  }

  // References only, so the tokens and the variables must outlive the parser.
  const std::vector<Token>& tokens_;
  const std::vector<std::string>& variables_;
  std::size_t at_ = 0;
  std::vector<Node> nodes_;
};

// The formula's value with variable k holding bit (n - 1 - k) of the assignment.
bool value_of(const std::vector<Node>& nodes, std::size_t n, std::uint64_t assignment) {
  std::vector<bool> v(nodes.size());
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const Node& node = nodes[i];
    // Operands have lower indices and are already computed. Leaves keep left and right at 0, so
    // these reads stay in range and their results go unused.
    const bool a = v[node.left];
    const bool b = v[node.right];
    switch (node.op) {
      case Op::Constant: v[i] = node.constant; break;
      // With n = 3 and assignment 5, binary 101, variables 0 and 2 are true and variable 1 is
      // false.
      case Op::Variable: v[i] = ((assignment >> (n - 1 - node.variable)) & 1) != 0; break;
      case Op::Not: v[i] = !a; break;
      case Op::And: v[i] = a && b; break;
      case Op::Nand: v[i] = !(a && b); break;
      case Op::Or: v[i] = a || b; break;
      case Op::Nor: v[i] = !(a || b); break;
      case Op::Xor: v[i] = a != b; break;
      case Op::Xnor: v[i] = a == b; break;
      case Op::Implies: v[i] = !a || b; break;
      default: v[i] = a == b; break;  // Iff; brackets make no nodes
    }
  }
  // The root is added after all its operands, so it is the last node. A successful parse yields at
  // least one node.
  return v.back();
}

json::Value witness_of(const std::vector<std::string>& variables, std::uint64_t assignment) {
  json::Object members;
  const std::size_t n = variables.size();
  for (std::size_t k = 0; k < n; ++k) {
    // Must take the same bit as value_of, or the witness would name an assignment other than the
    // one tested.
    members.emplace_back(variables[k], json::Value::boolean(((assignment >> (n - 1 - k)) & 1) != 0));
  }
  return json::Value::object(std::move(members));
}

}  // namespace

core::ProcedureOutcome formula_truth(const core::ProcedureArgs& args) {
  const std::string& text = text_arg(args, "f");
  // Checked before any parsing, the size limit also bounds the parser's recursion, since each
  // bracket or negation uses up text.
  if (text.size() > kMostTextBytes) return refused("f must have at most 400 characters");
  const std::optional<std::vector<Token>> tokens = tokens_of(text);
  if (!tokens) return refused("f must be a formula of names, 0, 1, brackets and and, or, not, xor, ->, <->");
  std::vector<std::string> variables;
  for (const Token& token : *tokens) {
    if (token.op == Op::Variable) variables.push_back(token.name);
  }
  std::sort(variables.begin(), variables.end());
  // unique removes only neighbouring duplicates, so the sort must come first. The sorted order
  // also fixes which bit belongs to which variable.
  variables.erase(std::unique(variables.begin(), variables.end()), variables.end());
  if (variables.size() > kMostVariables) return refused("f must have at most 12 variables");
  const std::optional<std::vector<Node>> nodes = Parser(*tokens, variables).parse();
  if (!nodes) return refused("f is not a well-formed formula");
  // A formula without variables has one row, and its witness, if it is true, is an empty object.
  const std::uint64_t rows = std::uint64_t{1} << variables.size();
  std::optional<std::uint64_t> first_true;
  bool holds = true;
  for (std::uint64_t assignment = 0; assignment < rows; ++assignment) {
    // Each row is charged by the node count before it is evaluated; a refused charge ends the
    // whole call without a partial answer.
    if (!charge(nodes->size())) return core::ProcedureDeclined{};
    const bool value = value_of(*nodes, variables.size(), assignment);
    holds = holds && value;
    // Counting upwards makes the first hit the smallest assignment. The loop goes on after it
    // because holds depends on every row.
    if (value && !first_true) first_true = assignment;
  }
  // For "a -> b" only the row a = 1, b = 0 is false, so holds is false, satisfiable is true and
  // the witness sets both to false. Without a true row the witness is a default JSON value.
  return answered({{"holds", json::Value::boolean(holds)},
                   {"satisfiable", json::Value::boolean(first_true.has_value())},
                   {"witness", first_true ? witness_of(variables, *first_true) : json::Value()}});
}

}  // namespace ob::synthetic
