#pragma once
// A model written as one equation per state, with numbers ("dx1/dt = x2, dx2/dt = -4x1 - 2x2 + u",
// "x1' = x2, x2' = -4x1 - 5x2 + u", "y = x1 + x2"): the coefficient of x_j in the equation of x_i is
// the entry (i, j) of the state matrix, that of u the entry i of the input vector, and the output
// equation's coefficients the output vector and the feedthrough. A coefficient left unwritten is 1,
// a state that an equation leaves out 0.

#include <optional>
#include <span>

#include "json/json_value.h"
#include "words/tokenizer.h"

namespace ob::ask {

struct ScalarStateModel {
  std::size_t start;  // the state equations, written one after another
  std::size_t end;
  // The output equation "y = ...", where one is written.
  std::optional<std::pair<std::size_t, std::size_t>> output;
  bool every_state;              // an equation for each state from x1 to the last one written
  json::Value a;                 // the state matrix, n x n
  std::optional<json::Value> b;  // the input vector, where an equation writes u
  std::optional<json::Value> c;  // the output vector, from "y = ..."
  std::optional<json::Value> d;  // the feedthrough, where "y = ..." writes u
};

// The model written that way, with two states or more; nothing when none is written. An equation
// whose right side is more than a sum of numbers times x1, x2, ... and u ("x2' = -4 x1^2 + u") is
// none.
std::optional<ScalarStateModel> written_scalar_state_model(std::span<const words::Token> tokens);

// Token `t` lies in the model's state or output equations.
bool writes_signal_at(const ScalarStateModel& model, std::size_t t);

}  // namespace ob::ask
