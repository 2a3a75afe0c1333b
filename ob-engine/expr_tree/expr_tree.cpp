/*
 * Turns JSON nodes into ExprTree values by recursion. expr_from_json picks a node's kind from the
 * keys it carries; sums, products, powers and calls go through list_node to expr_list_from_json,
 * which calls expr_from_json again for their elements. The keys are tried in a fixed order, so a
 * node holding several of them is read by the first that matches. A refusal met at any depth is
 * handed up unchanged as the whole result, and no partial tree comes back.
 */
#include "expr_tree/expr_tree.h"

#include <array>
#include <charconv>
#include <cmath>
#include <utility>

namespace ob::tree {
namespace {

using Node = TreeOr<ExprTree>;

// Codes 0 to 13 by name; LambertW (14 and 15) takes its code from its branch argument.
constexpr std::array<std::string_view, 14> kFunctionNames = {"sin",  "cos",  "tan",   "asin", "acos",
                                                             "atan", "exp",  "expm1", "log",  "log1p",
                                                             "Abs",  "sinh", "cosh",  "tanh"};

// The pointer refers into `object`, so it is valid only while that object lives unchanged. It is
// null for a missing key and for a non-object alike.
const json::Value* member(const json::Value& object, std::string_view key) {
  const std::optional<std::size_t> at = json_key_index(object, key);
  return at ? &object.members()[*at].second : nullptr;
}

// A JSON number as a finite double, or nothing.
std::optional<double> finite_number(const json::Value& value) {
  if (!value.is_number()) return std::nullopt;
  const std::optional<double> x = value.to_double();
  // An empty conversion, an infinity and a NaN all count as no number, so the numbers stored from
  // here are finite.
  if (!x || !std::isfinite(*x)) return std::nullopt;
  return x;
}

// Element i of an array as a finite number, else the default (also past the end).
double number_or(const json::Array& items, std::size_t i, double fallback) {
  if (i >= items.size()) return fallback;
  return finite_number(items[i]).value_or(fallback);
}

// A number in plain decimal notation, shortest round trip: 2 for 2.0, 0.5, 100000000000000000000.
std::string plain_decimal(double x) {
  // Fixed notation has no exponent, so a tiny negative double can need about 327 characters; the
  // buffer must stay larger than that.
  std::array<char, 400> buffer{};
  const auto [end, error] =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), x, std::chars_format::fixed);
  return error == std::errc() ? std::string(buffer.data(), end) : std::string("nan");
}

ExprTree node_of(NodeKind kind, double first = 0.0, double second = 0.0) {
  ExprTree tree;
  tree.kind = kind;
  tree.first = first;
  tree.second = second;
  return tree;
}

// An empty array is accepted and gives a node without children. The evaluators rely on that being
// possible: they give an empty sum 0, an empty product 1, and refuse an empty call.
Node list_node(NodeKind kind, const json::Value& value) {
  if (!value.is_array()) return std::string("bad list");
  TreeOr<std::vector<ExprTree>> children = expr_list_from_json(value.items());
  if (!children.ok()) return std::move(children).error();
  ExprTree tree = node_of(kind);
  tree.children = std::move(children).value();
  return tree;
}

// This is what guarantees that a Power read from JSON has exactly two children, which the
// evaluators index without a check. For example [a, b, c] becomes base b and exponent c.
Node power_node(const json::Value& value) {
  Node list = list_node(NodeKind::Power, value);
  if (!list.ok()) return list;
  std::vector<ExprTree>& elements = list.value().children;
  if (elements.size() < 2) return std::string("bad power");
  // The last two elements are base and exponent; any before them are read and dropped.
  elements.erase(elements.begin(), elements.end() - 2);
  return list;
}

// The code of a LambertW call from its argument list, or the refusal.
TreeOr<TreeFunc> lambert_branch(const json::Value& arguments) {
  if (!arguments.is_array() || arguments.items().empty() || arguments.items().size() > 2)
    return std::string("bad LambertW arguments");
  if (arguments.items().size() == 1) return TreeFunc::LambertW;
  const json::Value& branch = arguments.items()[1];
  // The branch has to be a number node such as {"n": -1}; a symbol or a ratio is refused even if
  // its value would be 0 or -1.
  const json::Value* n = branch.is_object() ? member(branch, "n") : nullptr;
  if (n == nullptr || !n->is_number()) return std::string("bad LambertW branch");
  // A number that does not convert becomes NaN, which equals neither 0 nor -1 and so ends in the
  // refusal below.
  const double k = n->to_double().value_or(std::nan(""));
  if (k == 0.0) return TreeFunc::LambertW;
  if (k == -1.0) return TreeFunc::LambertWLower;
  return "unsupported LambertW branch " + plain_decimal(k);
}

Node call_node(const json::Value& function, const json::Value& arguments) {
  const std::string name = function.is_string() ? function.as_string() : std::string();
  TreeFunc code{};
  if (name == "LambertW") {
    TreeOr<TreeFunc> branch = lambert_branch(arguments);
    if (!branch.ok()) return std::move(branch).error();
    code = branch.value();
  } else {
    // The position in the name table is cast to the function code, so the table and TreeFunc must
    // keep the same order: "tan" is found at 2, which is TreeFunc::Tan.
    std::size_t index = 0;
    while (index < kFunctionNames.size() && kFunctionNames[index] != name) ++index;
    if (index == kFunctionNames.size()) return "unsupported function " + name;
    code = static_cast<TreeFunc>(index);
  }
  // The arguments are read after the code is settled, so an unknown function is reported before
  // any refusal inside its arguments.
  Node call = list_node(NodeKind::Call, arguments);
  if (call.ok()) call.value().func = code;
  return call;
}

}  // namespace

std::optional<std::size_t> json_key_index(const json::Value& object, std::string_view key) {
  if (!object.is_object()) return std::nullopt;
  const json::Object& members = object.members();
  for (std::size_t i = 0; i < members.size(); ++i)
    if (members[i].first == key) return i;
  return std::nullopt;
}

TreeOr<ExprTree> expr_from_json(const json::Value& node) {
  if (!node.is_object()) return std::string("an expression node must be an object");
  // Once "n" is present it decides the node: a bad value is refused and the later keys are not
  // tried.
  if (const json::Value* n = member(node, "n")) {
    const std::optional<double> x = finite_number(*n);
    if (!x) return std::string("bad number");
    return node_of(NodeKind::Num, *x);
  }
  // Unlike "n", a "k" that is not a string, or a "q" that is not an array, is passed over and the
  // remaining keys are still tried.
  if (const json::Value* k = member(node, "k"); k != nullptr && k->is_string()) {
    // Constants become ordinary Num nodes, so later stages cannot tell pi from the same number
    // written out.
    if (k->as_string() == "e") return node_of(NodeKind::Num, 2.718281828459045);
    if (k->as_string() == "pi") return node_of(NodeKind::Num, 3.141592653589793);
    return "unknown constant " + k->as_string();
  }
  if (const json::Value* q = member(node, "q"); q != nullptr && q->is_array()) {
    // A ratio needs both of its numbers; a shorter array says nothing about the value.
    if (q->items().size() < 2) return std::string("bad ratio");
    // The two numbers are stored undivided. The evaluator needs them to recognise an exponent of
    // exactly 1/3, which the quotient alone would not show.
    return node_of(NodeKind::Ratio, number_or(q->items(), 0, 0.0), number_or(q->items(), 1, 1.0));
  }
  if (const json::Value* c = member(node, "c")) {
    if (!c->is_array() || c->items().size() < 2) return std::string("bad complex");
    return node_of(NodeKind::Complex, number_or(c->items(), 0, 0.0), number_or(c->items(), 1, 0.0));
  }
  if (const json::Value* s = member(node, "s")) {
    if (!s->is_string()) return std::string("bad symbol");
    ExprTree symbol = node_of(NodeKind::Sym);
    symbol.name = s->as_string();
    return symbol;
  }
  if (const json::Value* terms = member(node, "+")) return list_node(NodeKind::Sum, *terms);
  if (const json::Value* factors = member(node, "*")) return list_node(NodeKind::Product, *factors);
  if (const json::Value* power = member(node, "^")) return power_node(*power);
  // A call needs both keys; either one alone falls into the unknown-node refusal.
  const json::Value* function = member(node, "f");
  const json::Value* arguments = member(node, "a");
  if (function == nullptr || arguments == nullptr) return std::string("unknown expression node");
  return call_node(*function, *arguments);
}

TreeOr<std::vector<ExprTree>> expr_list_from_json(const json::Array& elements) {
  std::vector<ExprTree> trees;
  trees.reserve(elements.size());
  for (const json::Value& element : elements) {
    TreeOr<ExprTree> tree = expr_from_json(element);
    if (!tree.ok()) return std::move(tree).error();
    trees.push_back(std::move(tree).value());
  }
  return trees;
}

}  // namespace ob::tree
