#pragma once
// The transfer function of a float state-space model kept on doubles from start to end: ss_to_tf
// (realisations.cpp) with the runtime's operations in its order, so the same bits, and the work
// meter charged the same steps at once.

#include <optional>

#include "framework/state_space_model.h"
#include "numerics/tf_input_check.h"

namespace ob::control {

// ss_to_tf(model) for A a non-empty n x n matrix of floats, B and C lists of n floats and D a
// float or an int a double holds exactly. Nothing, and the meter untouched, for other models or
// when the work limit would be passed: the runtime-value path then runs and fails where it
// should.
std::optional<TransferFunction> ss_to_tf_on_doubles(const StateSpace& model);

}  // namespace ob::control
