#pragma once
// An expression tree of the pack, kept as its JSON node. The symbolic layer that reads and
// evaluates these trees is not part of this build yet: the loader keeps each tree so that its
// structure checks and messages hold, and every path that would evaluate one answers as an
// engine defect (see capability_run.cpp).

#include <vector>

#include "core/or_error.h"
#include "json/json_value.h"

namespace ob::core {

class ExprTree {
 public:
  explicit ExprTree(json::Value node) : node_(std::move(node)) {}
  const json::Value& node() const { return node_; }

 private:
  json::Value node_;
};

// One tree from one JSON node; a node that is not an object fails.
OrError<ExprTree> expr_from_json(const json::Value& node);
// The trees of an array's elements in order, or the failure of the first that fails.
OrError<std::vector<ExprTree>> expr_list_from_json(const json::Array& nodes);

}  // namespace ob::core
