#pragma once
// The runtime's operation tables of the kinds Expr and Poly.

namespace ob::sym {

// Installs both tables; make_expr_value and poly_to_value call it before the first value.
void install_value_slots();

}  // namespace ob::sym
