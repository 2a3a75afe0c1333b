#pragma once
// Reading the arguments of the symbolic module's functions and of the expression methods.

#include <string>
#include <string_view>
#include <vector>

#include "runtime/value.h"
#include "symbolic/substitute.h"

namespace ob::sym {

// A copy of the first argument, or Type "sympy.{}() missing an argument".
rt::PyResult sympy_first_arg(std::string_view function, const rt::ValueList& args);
// A str's text or a symbol's name; Type "a variable is expected" otherwise.
rt::Result<std::string> arg_symbol_name(const rt::PyValue& value);
// The (symbol, value) pairs of a dict in insertion order; the first failure ends the reading.
rt::Result<std::vector<SubsPair>> subs_pairs_from_args(const std::vector<rt::ValuePair>& pairs);
rt::PyError type_error(std::string_view message);
// Type "eval() needs a point".
rt::PyError eval_needs_point_error();

}  // namespace ob::sym
