#include "runtime/special_operands.h"

#include "runtime/mpf.h"

namespace ob::rt {
namespace {

bool is_symbolic(const PyValue& v) {
  return v.is(Kind::Expr) || v.is(Kind::Poly);
}

// The symbolic layer is not part of this build yet, and no value of its kinds can be made;
// an operand of those kinds is refused until it arrives.
PyError not_yet_available() {
  return PyError::unsupported("unsupported");
}

}  // namespace

std::optional<PyResult> hand_over_special_operands(const PyValue& a, const PyValue& b, const char* op) {
  if (auto handled = mpf_binary_op(a, b, op)) return handled;
  if (is_symbolic(a) || is_symbolic(b)) return PyResult(not_yet_available());
  return std::nullopt;
}

std::optional<PyResult> hand_over_special_negation(const PyValue& a) {
  if (a.is(Kind::Mpf)) return PyResult(mpf_negate(a));
  if (is_symbolic(a)) return PyResult(not_yet_available());
  return std::nullopt;
}

}  // namespace ob::rt
