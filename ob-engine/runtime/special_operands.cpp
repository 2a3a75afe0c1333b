#include "runtime/special_operands.h"

namespace ob::rt {
namespace {

bool is_symbolic(const PyValue& v) {
  return v.is(Kind::Expr) || v.is(Kind::Poly);
}

// The mpf arithmetic and the symbolic layer are not part of this build yet, and no value
// of their kinds can be made; an operand of those kinds is refused until they arrive.
PyError not_yet_available() {
  return PyError::unsupported("unsupported");
}

}  // namespace

std::optional<PyResult> hand_over_special_operands(const PyValue& a, const PyValue& b, const char*) {
  bool either_mpf = a.is(Kind::Mpf) || b.is(Kind::Mpf);
  bool either_complex = a.is(Kind::Complex) || b.is(Kind::Complex);
  if (either_mpf && !either_complex) return PyResult(not_yet_available());
  if (is_symbolic(a) || is_symbolic(b)) return PyResult(not_yet_available());
  return std::nullopt;
}

std::optional<PyResult> hand_over_special_negation(const PyValue& a) {
  if (a.is(Kind::Mpf) || is_symbolic(a)) return PyResult(not_yet_available());
  return std::nullopt;
}

}  // namespace ob::rt
