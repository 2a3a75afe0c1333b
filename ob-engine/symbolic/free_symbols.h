#pragma once
// The free symbols of an expression, in order of first appearance.

#include <string>
#include <vector>

#include "symbolic/expr.h"

namespace ob::sym {

// Appends to names every symbol name of e not in it yet: depth first, left to right.
void free_symbols(const Expr& e, std::vector<std::string>& names);
// No free symbols.
bool is_constant(const Expr& e);
// The name is among e's free symbols.
bool expr_has_symbol(const Expr& e, const std::string& name);

}  // namespace ob::sym
