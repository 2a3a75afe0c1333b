/*
 * Checks the shape of a formula tree by recursion and offers readers that tolerate any shape.
 * validate_math starts check_node at depth 1; each tag there demands its own argument count and
 * types, then its child nodes are checked one level deeper, directly or through check_all and
 * check_matrix. A problem is a message that travels straight up through every caller, so the walk
 * stops at the first one. The readers at the end do not rely on that check: a wrong shape gives
 * them nothing, null or an empty text.
 */
#include "typeset/math_tree.h"

#include <initializer_list>
#include <span>

#include "json/writer.h"

namespace ob::typeset {
namespace {

using json::Value;
using Problem = std::optional<std::string>;

Problem check_node(const Value& node, int depth);

// The list order is the argument order, which decides which problem is reported when several nodes
// are bad.
Problem check_all(std::initializer_list<const Value*> nodes, int depth) {
  for (const Value* node : nodes) {
    if (Problem problem = check_node(*node, depth)) return problem;
  }
  return std::nullopt;
}

bool is_text_tag(std::string_view tag) {
  // The size test comes first, so tag[0] is not read on an empty tag and a longer tag such as "in"
  // does not match.
  return tag.size() == 1 && std::string_view("iknoprt").find(tag[0]) != std::string_view::npos;
}

Problem check_matrix(const std::span<const Value> args, int depth) {
  if (!args[0].is_array()) return "m: rows";
  for (const Value& row : args[0].items()) {
    if (!row.is_array()) return "m: row";
    for (const Value& cell : row.items()) {
      if (Problem problem = check_node(cell, depth)) return problem;
    }
  }
  if (!args[1].is_string() || !args[2].is_string()) return "m: text";
  return std::nullopt;
}

Problem check_node(const Value& node, int depth) {
  if (!node.is_array() || node.items().empty() || !node.items()[0].is_string()) {
    return "not a node: " + json::write(node);
  }
  // The root counts as depth 1, so a chain of 24 nodes passes and the 25th is refused before its
  // children are visited.
  if (depth > kMaxMathDepth) return "nested deeper than " + std::to_string(kMaxMathDepth) + " levels";
  const std::string& tag = node.items()[0].as_string();
  const std::span<const Value> args = std::span(node.items()).subspan(1);
  const int inner = depth + 1;
  const auto text_arg = [&](std::size_t i) { return args.size() > i && args[i].is_string(); };
  // A known tag with the wrong argument count is not caught here; it falls through to the "unknown
  // node" message at the end, which states the count.
  if (tag == "^_" && args.size() == 3) return check_all({&args[0], &args[1], &args[2]}, inner);
  if (is_text_tag(tag)) {
    if (!text_arg(0)) return tag + ": text";
    return std::nullopt;
  }
  if (tag == "s") {
    if (args.empty() || !args[0].is_number()) return "s: em";
    return std::nullopt;
  }
  if (tag == "g") {
    if (args.empty() || !args[0].is_array()) return "g: row";
    for (const Value& child : args[0].items()) {
      if (Problem problem = check_node(child, inner)) return problem;
    }
    return std::nullopt;
  }
  if (tag == "f" && args.size() >= 2) return check_all({&args[0], &args[1]}, inner);
  if (tag == "q" && args.size() == 1) return check_node(args[0], inner);
  if (tag == "q" && args.size() >= 2) return check_all({&args[0], &args[1]}, inner);
  if ((tag == "_" || tag == "^") && args.size() == 2) return check_all({&args[0], &args[1]}, inner);
  if (tag == "a" && args.size() == 2) {
    if (!text_arg(0)) return "a: text";
    return check_node(args[1], inner);
  }
  if (tag == "d" && args.size() == 3) {
    if (!text_arg(0) || !text_arg(1)) return "d: text";
    return check_node(args[2], inner);
  }
  if (tag == "L" && args.size() == 3) {
    if (!text_arg(0)) return "L: text";
    for (const Value* limit : {&args[1], &args[2]}) {
      // A null limit means that side has none, the same reading as present() in the scripts
      // layout.
      if (limit->is_null()) continue;
      if (Problem problem = check_node(*limit, inner)) return problem;
    }
    return std::nullopt;
  }
  if (tag == "m" && args.size() >= 3) return check_matrix(args, inner);
  return "unknown node " + tag + " with " + std::to_string(args.size()) + " arguments";
}

}  // namespace

std::optional<std::string> validate_math(const Value& node) {
  return check_node(node, 1);
}

Value row_node(json::Array children) {
  return Value::array({Value::string("g"), Value::array(std::move(children))});
}

std::optional<std::string_view> node_tag(const Value& node) {
  // This is the same test check_node opens with. The returned view points into the node's own
  // string, so it must not outlive the node.
  if (!node.is_array() || node.items().empty() || !node.items()[0].is_string()) return std::nullopt;
  return std::string_view(node.items()[0].as_string());
}

const Value* element(const Value& node, std::size_t i) {
  if (!node.is_array() || node.items().size() <= i) return nullptr;
  return &node.items()[i];
}

std::string_view text_at(const Value& node, std::size_t i) {
  const Value* value = element(node, i);
  return value != nullptr && value->is_string() ? std::string_view(value->as_string()) : std::string_view();
}

}  // namespace ob::typeset
