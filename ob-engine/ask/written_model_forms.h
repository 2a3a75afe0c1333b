#pragma once
// A model written with numbers in the standard form a capability takes by its parameters: a
// first-order lag "K/(tau s + 1)" ("2/(5s + 1)"), with a dead time "K e^{-theta s}/(tau s + 1)"
// ("2e^{-3s}/(10s+1)"), a dead time alone "e^{-theta s}" ("e^(-2s)", "exp(-0.5s)"), a lead or a
// lag "(s + z)/(s + p)" ("(s + 0.5)/(s + 4)").

#include <optional>
#include <span>

#include "ask/binding_state.h"

namespace ob::ask {

// Binds the numbers of each form written whole to the inputs of the capability that take them,
// and takes its tokens; a form written in those inputs' symbols ("K/(tau s + 1)") is taken as
// notation. A form whose inputs the capability lacks, whose numbers do not fit it ("2/(s + 3)" is
// no "K/(tau s + 1)"), or that mixes numbers and symbols is left to the other readers.
void take_written_model_forms(Binding& b);

// The capability's one number input that fits; null for none or several.
template <typename Fits>
const core::InputSpec* sole_number_input(const core::ProcedureSpec& procedure, Fits fits) {
  const core::InputSpec* found = nullptr;
  for (const core::InputSpec& input : procedure.inputs) {
    if (input.type != "number" || !fits(input)) continue;
    if (found != nullptr) return nullptr;
    found = &input;
  }
  return found;
}

// The capability's gain "K" of its model (a DC, process or plant gain), or null.
const core::InputSpec* model_gain_input(const core::ProcedureSpec& procedure);

// Nothing written against the form from `start` to `end` makes it part of a longer expression
// ("1 + 2/(5s + 1)", "2/(5s + 1)^2", a product with what is written before it); a function's name
// and "=" before it are no such thing.
bool form_stands_alone(std::span<const words::Token> tokens, std::size_t start, std::size_t end);
// The bracket that closes the one opened at `open`, or nothing.
std::optional<std::size_t> closing_bracket(std::span<const words::Token> tokens, std::size_t open);

}  // namespace ob::ask
