#pragma once
// Symbol name to value in SI units: the inputs a capability run read as numbers, and the
// symbols the formula path knows; the expression trees are evaluated in it.

#include "expr_tree/expr_tree_eval.h"

namespace ob::core {

using tree::SymbolValues;

}  // namespace ob::core
