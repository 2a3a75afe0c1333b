#pragma once
// Symbolic differentiation by one symbol.

#include <string>

#include "runtime/error.h"
#include "symbolic/expr.h"
#include "symbolic/work_budget.h"

namespace ob::sym {

// The derivative of e by the symbol named x, built with the canonical constructors. Each
// node visited is kStepsPerNodeDifferentiated steps of the budget.
rt::Result<Expr> sym_diff(const Expr& e, const std::string& x, WorkBudget& work);

}  // namespace ob::sym
