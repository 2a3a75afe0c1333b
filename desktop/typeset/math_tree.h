#pragma once
// Formula trees: a node is a JSON array whose element 0 is a short tag and whose further elements
// are its arguments (texts, numbers, nodes, lists of nodes). The check that a tree is well formed
// before it is laid out, and the small readers the layouts share.

#include <optional>
#include <string>
#include <string_view>

#include "json/json_value.h"

namespace ob::typeset {

// Trees nested deeper than this many nodes are refused, so that no tree can exhaust the stack;
// the model's own trees nest at most 11 deep.
inline constexpr int kMaxMathDepth = 24;

// The first problem of the tree, depth first in argument order, or nothing when it is well formed.
std::optional<std::string> validate_math(const json::Value& node);

// The node ["g", children].
json::Value row_node(json::Array children);

// The tag of a node: element 0 when the value is a non-empty array whose element 0 is a text.
std::optional<std::string_view> node_tag(const json::Value& node);

// Element i of an array when it is a text, else the empty text.
std::string_view text_at(const json::Value& node, std::size_t i);

// Element i of an array, or nothing when the array is shorter (or the value is not an array).
const json::Value* element(const json::Value& node, std::size_t i);

}  // namespace ob::typeset
