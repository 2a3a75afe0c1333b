#pragma once
// The last stage of the formula reader: a parse tree turned into a canonical expression
// through the same constructors the symbolic module's operations use.

#include <optional>
#include <string>
#include <string_view>

#include "base/expected.h"
#include "formula/formula_parser.h"
#include "symbolic/expr.h"

namespace ob::formula {

// The expression of the tree, or the message that refuses it. `text` is the formula as the
// user gave it, quoted in the messages.
base::Expected<sym::Expr, std::string> formula_to_sym(const FormulaNode& node, std::string_view text);

// The expression is, or holds anywhere, complex infinity or nan.
bool expr_has_undefined(const sym::Expr& e);

// |value| of a symbol-free expression (infinite when it lies beyond the double range); nothing
// when it has symbols or no real value.
std::optional<double> exponent_magnitude(const sym::Expr& e);

}  // namespace ob::formula
