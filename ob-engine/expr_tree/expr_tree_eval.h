#pragma once
// Numeric evaluation of an expression tree in complex doubles, at given symbol values.
// Non-finite values are not errors: infinities and NaN flow through the arithmetic.

#include <string>
#include <unordered_map>

#include "expr_tree/expr_tree.h"
#include "expr_tree/tree_complex.h"

namespace ob::tree {

// Symbol name (compared exactly) to its value in SI units.
using SymbolValues = std::unordered_map<std::string, double>;

// The value, or a message ("no value for x", "complex atan", a LambertW message).
TreeOr<Complex> eval_expr(const ExprTree& tree, const SymbolValues& values);

// The message of a Call without arguments, which has no value.
inline constexpr const char* kCallWithoutArguments = "a function call needs an argument";

}  // namespace ob::tree
