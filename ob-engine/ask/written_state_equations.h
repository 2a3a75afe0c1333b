#pragma once
// State and output equations written with numbers, as engineers write a model ("dx/dt = [0 1; -2
// -3] x + [0; 1] u", "x[k+1] = 0.9 x[k] + w[k]", "y = [2 1] x + 2 u", "x(0) = [1; 0]"): each
// matrix or coefficient is the value of the input whose role it plays, the state matrix A or
// coefficient a, the input matrix B or coefficient b, the output matrix C or coefficient c, the
// feedthrough D and the initial state x0. A coefficient left unwritten is 1; a noise term ("+
// w[k]", "+ v") holds no value.

namespace ob::ask {

struct Binding;

// Takes the tokens of every such equation before any value is read, so that no other step reads
// its numbers or lists as values, nor its marks as arithmetic asked for.
void take_written_state_equations(Binding& b);

// Binds each value of those equations to the input of its role, once the named values are read:
// a value the capability takes no input for, matrices whose sizes disagree, a value that differs
// from the one written under the input's name, and an equation in the other time domain are
// doubted, never placed on another input.
void place_written_state_equations(Binding& b);

}  // namespace ob::ask
