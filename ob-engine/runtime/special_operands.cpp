#include "runtime/special_operands.h"

#include "runtime/mpf.h"
#include "symbolic/symbolic_operands.h"

namespace ob::rt {

std::optional<PyResult> hand_over_special_operands(const PyValue& a, const PyValue& b, const char* op) {
  if (auto handled = mpf_binary_op(a, b, op)) return handled;
  return sym::sym_binary_op(a, b, op);
}

std::optional<PyResult> hand_over_special_negation(const PyValue& a) {
  if (a.is(Kind::Mpf)) return PyResult(mpf_negate(a));
  return sym::sym_negate(a);
}

}  // namespace ob::rt
