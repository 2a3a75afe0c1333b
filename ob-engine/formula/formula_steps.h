#pragma once
// The steps the formula entry applies to a read formula by name: the variable a step names, and
// a substitution refused where the formula reader would refuse the text it stands for.

#include <string>
#include <string_view>

#include "base/expected.h"
#include "symbolic/expr.h"

namespace ob::formula {

// The variable a step is taken by ("--diff x"): one of the formula reader's symbols, or the
// message that refuses the text ("x+1" and "2" are no variables).
base::Expected<sym::Expr, std::string> read_formula_variable(std::string_view text);

// The formula with the variable replaced by the value, or the reader's refusal of the result: a
// divisor that becomes zero is a division by zero, and any other undefined part (log(0)) leaves
// the expression undefined.
base::Expected<sym::Expr, std::string> substitute_formula(const sym::Expr& formula, const sym::Expr& variable,
                                                          const sym::Expr& value);

}  // namespace ob::formula
