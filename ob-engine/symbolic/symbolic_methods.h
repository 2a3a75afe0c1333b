#pragma once
// The methods of Expr and Poly receivers, reached through call_method.

#include <string_view>

#include "runtime/value.h"
#include "symbolic/expr.h"

namespace ob::sym {

// has, subs, diff, evalf, expand, as_expr, integrate; Unsupported "expression method .{}"
// for any other name.
rt::PyResult expr_method(const rt::PyValue& receiver, std::string_view name, const rt::ValueList& args);
// diff, integrate, monic, sqf_part, sqf_list, degree, as_expr, eval; a polynomial with
// expression coefficients offers only degree and as_expr.
rt::PyResult poly_method(const rt::PyValue& receiver, std::string_view name, const rt::ValueList& args);

// The target as a whole node of e: e itself, or inside a power, function, sum or product.
bool expr_has(const Expr& e, const Expr& target);

}  // namespace ob::sym
