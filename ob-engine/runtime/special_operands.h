#pragma once
// The hand-over of operands that the arbitrary-precision floats and the symbolic layer
// own: the operators ask here first and apply their own rules only when nothing is returned.

#include <optional>

#include "runtime/value.h"

namespace ob::rt {

// An mpf operand with no complex one goes to the mpf arithmetic; otherwise an Expr or Poly
// operand goes to the symbolic layer. Nothing when neither applies. `op` is the
// operator's text ("+", "-", "*", "/", "**").
std::optional<PyResult> hand_over_special_operands(const PyValue& a, const PyValue& b, const char* op);

// Unary minus of an Expr, Poly or mpf; nothing for every other kind.
std::optional<PyResult> hand_over_special_negation(const PyValue& a);

}  // namespace ob::rt
