#pragma once
// Symbol name to value in SI units: the inputs a capability run read as numbers, and the
// symbols the formula path knows; the expression trees are evaluated in it.

#include "symbolic/expr_tree_eval.h"

namespace ob::core {

using sym::SymbolValues;

}  // namespace ob::core
