#pragma once
// Reads the prefix form of expressions that the symbolic golden file uses into canonical
// expressions: 3, -3/4, pi, E, x, (+ a b ...), (* a b ...), (^ b e), (sin a).

#include <optional>
#include <string_view>

#include "symbolic/expr.h"

namespace ob::sym::testing {

// Nothing for a malformed text.
std::optional<Expr> read_prefix(std::string_view text);

}  // namespace ob::sym::testing
