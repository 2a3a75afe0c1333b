/*
 * Turns call arguments into the names and expressions that the symbolic routines work on, and
 * builds the Type errors for arguments that are absent or unsuitable.
 */
#include "symbolic/sympy_args.h"

#include "symbolic/expr_value.h"

namespace ob::sym {

rt::PyResult sympy_first_arg(std::string_view function, const rt::ValueList& args) {
  if (args.empty()) return type_error("sympy." + std::string(function) + "() missing an argument");
  return args.front();
}

rt::Result<std::string> arg_symbol_name(const rt::PyValue& value) {
  // A text is taken as the name itself, so "x" and the symbol x mean the same variable.
  if (value.is(rt::Kind::Str)) return value.as_str();
  if (value.is(rt::Kind::Expr) && value_as_expr(value).is(ExprKind::Symbol))
    return value_as_expr(value).symbol_name();
  return type_error("a variable is expected");
}

rt::Result<std::vector<SubsPair>> subs_pairs_from_args(const std::vector<rt::ValuePair>& pairs) {
  std::vector<SubsPair> read;
  read.reserve(pairs.size());
  for (const auto& [key, value] : pairs) {
    OB_TRY(std::string name, arg_symbol_name(key));
    OB_TRY(Expr e, value_to_expr(value));
    // Equal names are kept: if "x" and the symbol x are both keys, both pairs are stored and
    // sym_subs uses the earlier.
    read.push_back({std::move(name), std::move(e)});
  }
  return read;
}

rt::PyError type_error(std::string_view message) {
  return rt::PyError::type(std::string(message));
}

rt::PyError eval_needs_point_error() {
  return type_error("eval() needs a point");
}

}  // namespace ob::sym
