#pragma once
// The value of a transfer function, or its magnitude, asked by the function's name ("the value of
// G at that point", "magnitude and angle of G at the test point"): G's own value there, no
// property of it.

#include "ask/binding_state.h"
#include "core/pack.h"

namespace ob::ask {

enum class FunctionQuantity { None, Value, Magnitude };

// What the head of the asked phrase asks of the transfer function named after it: "value of G",
// "value of G(s) = ...", "magnitude of H", "magnitude and angle of G"; None when it asks neither.
FunctionQuantity asked_function_quantity(const Binding& b);

// The capability gives that quantity: its name, keywords or results write "value of" a transfer
// function ("Value of a transfer function at a complex point", "value of G at zero"), or a result
// is a function's magnitude between bars ("|G(s0)|", "|G(jw)|").
bool gives_function_quantity(const core::ProcedureSpec& procedure, FunctionQuantity quantity);

// Doubts the reading of a capability that does not give the function's value or magnitude the
// question asks: the root-locus gain at a test point is no value of G there.
void check_asked_function_value(Binding& b);

}  // namespace ob::ask
