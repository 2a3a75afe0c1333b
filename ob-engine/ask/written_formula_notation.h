#pragma once
// A formula written in symbols names what a question is about, no arithmetic asked for: one in the
// capability's symbols and the names engineers give transfer functions and signals ("4/(ζωn)",
// "T(s) = G/(1+G)", "Y(s)/U(s)", "sY(s)", "C (sI - A)^-1 B"), a magnitude or norm between bars
// ("|G(jω)|", "max|S|", "|1/(1 + L(jω))|", "||G||_inf"), and a formula in s or z that the
// capability's own texts write ("K/(tau s + 1)", "wn^2/(s^2 + 2 zeta wn s + wn^2)"), and a call
// with the capability's input symbols as its arguments ("K = lqr(A,B,Q,R)").

#include "ask/binding_state.h"

namespace ob::ask {

// Takes the tokens of each such formula, so that its marks are no operator asked about and its
// numbers ("+ 1", "2 zeta") no values. A mark between numbers or between results ("PO / 2",
// "Ts / Tp") and a formula in s or z that the capability does not write ("K/(tau s + 1)^2") are
// left to the other readers.
void take_formula_notation(Binding& b);

// The token writes a symbol of the capability (an input's or a result's), the transform variable or
// a function's name ("G", "S", "Y", "I" of an identity).
bool is_formula_name(const core::ProcedureSpec& procedure, const words::Token& token);

}  // namespace ob::ask
