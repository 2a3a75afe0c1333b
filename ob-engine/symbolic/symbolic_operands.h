#pragma once
// The operators' hand-over for Expr and Poly operands: a polynomial result when both
// operands read as polynomials in the same generator, an expression otherwise.

#include <optional>

#include "runtime/value.h"

namespace ob::sym {

// op is "+", "-", "*", "/" or "**". Nothing when neither operand is an Expr or a Poly.
std::optional<rt::PyResult> sym_binary_op(const rt::PyValue& left, const rt::PyValue& right, const char* op);
// Unary minus of an Expr or a Poly; nothing for other kinds.
std::optional<rt::PyResult> sym_negate(const rt::PyValue& value);

}  // namespace ob::sym
