/*
 * Answers three questions about the symbols in an expression with one depth-first walk, whose
 * visitor decides by its return value whether the walk goes on.
 */
#include "symbolic/free_symbols.h"

#include <algorithm>

namespace ob::sym {
namespace {

// Visits every symbol depth first, left to right, until visit answers true.
template <class Visit>
bool any_symbol(const Expr& e, const Visit& visit) {
  switch (e.kind()) {
    case ExprKind::Symbol: return visit(e.symbol_name());
    case ExprKind::Add:
    case ExprKind::Mul:
    case ExprKind::Pow:
    case ExprKind::Func:
      return std::any_of(e.operands().begin(), e.operands().end(),
                         [&](const Expr& m) { return any_symbol(m, visit); });
    default: return false;
  }
}

}  // namespace

void free_symbols(const Expr& e, std::vector<std::string>& names) {
  // Answering false keeps the walk going through the whole tree. Names already in the list on
  // entry count as seen, so calls over several expressions can share one list.
  any_symbol(e, [&](const std::string& name) {
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    return false;
  });
}

bool is_constant(const Expr& e) {
  // The visitor accepts the first symbol met, so the walk ends there.
  return !any_symbol(e, [](const std::string&) { return true; });
}

bool expr_has_symbol(const Expr& e, const std::string& name) {
  return any_symbol(e, [&](const std::string& found) { return found == name; });
}

}  // namespace ob::sym
