#pragma once
// The last stage of the formula reader: a parse tree turned into a canonical expression
// through the same constructors the symbolic module's operations use.

#include <optional>
#include <string>
#include <string_view>

#include "runtime/expected.h"
#include "symbolic/expr.h"
#include "symbolic/formula_parser.h"

namespace ob::sym {

// The expression of the tree, or the message that refuses it. `text` is the formula as the
// user gave it, quoted in the messages.
rt::Expected<Expr, std::string> formula_to_sym(const FormulaNode& node, std::string_view text);

// The expression is, or holds anywhere, complex infinity or nan.
bool expr_has_undefined(const Expr& e);

// |value| of a symbol-free expression (infinite when it lies beyond the double range); nothing
// when it has symbols or no real value.
std::optional<double> exponent_magnitude(const Expr& e);

}  // namespace ob::sym
