/*
 * Asks the mpf arithmetic first, then the extension slots of each operand's kind, left before
 * right. An empty optional means that nobody took the operation; a handler's error counts as an
 * answer and ends the search.
 */
#include "runtime/special_operands.h"

#include "runtime/extension_slots.h"
#include "runtime/mpf.h"

namespace ob::rt {

std::optional<PyResult> hand_over_special_operands(const PyValue& a, const PyValue& b, const char* op) {
  if (auto handled = mpf_binary_op(a, b, op)) return handled;
  for (const PyValue* side : {&a, &b}) {
    const ExtensionSlots* slots = extension_slots(side->kind());
    if (slots && slots->binary_op) return slots->binary_op(a, b, op);
  }
  return std::nullopt;
}

std::optional<PyResult> hand_over_special_negation(const PyValue& a) {
  if (a.is(Kind::Mpf)) return PyResult(mpf_negate(a));
  const ExtensionSlots* slots = extension_slots(a.kind());
  if (slots && slots->negate) return slots->negate(a);
  return std::nullopt;
}

}  // namespace ob::rt
