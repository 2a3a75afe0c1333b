/*
 * Wraps JSON nodes as expression trees, checking only that each node itself is an object, not what
 * it contains. A list stops at its first failing node and returns no trees.
 */
#include "core/expr_tree.h"

namespace ob::core {

OrError<ExprTree> expr_from_json(const json::Value& node) {
  if (!node.is_object()) return Failure{"an expression node must be an object"};
  return ExprTree(node);
}

OrError<std::vector<ExprTree>> expr_list_from_json(const json::Array& nodes) {
  std::vector<ExprTree> trees;
  trees.reserve(nodes.size());
  for (const json::Value& node : nodes) {
    OrError<ExprTree> tree = expr_from_json(node);
    if (!tree.ok()) return tree.error();
    trees.push_back(std::move(tree).value());
  }
  return trees;
}

}  // namespace ob::core
