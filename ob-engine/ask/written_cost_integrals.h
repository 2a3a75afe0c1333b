#pragma once
// A quadratic cost written as its integral with numbers ("J = ∫(4x² + 2u²) dt", "∫ (x^2 + 0.1 u^2)
// dt"): the number before x² is the state weight and the one before u² the input weight, 1 where
// none is written; weights written as symbols ("∫ (q x^2 + r u^2) dt") are notation, no value.

namespace ob::ask {

struct Binding;

// On a capability whose inputs q and r are weights, takes the tokens of every such cost before any
// value is read and binds its weights to q and r; elsewhere the cost's numbers stay unread, and
// doubted as any number no input takes.
void take_written_cost_integrals(Binding& b);

}  // namespace ob::ask
