#pragma once
// A noise's variance written as "var(w) = 0.1": the variance of the noise a state equation adds
// ("x[k+1] = 0.9 x[k] + w[k]", the process noise) or an output equation adds ("z[k] = 2 x[k] +
// v[k]", the measurement noise).

#include <cstddef>
#include <optional>

#include "ask/binding_state.h"

namespace ob::ask {

struct NoiseVariance {
  const core::InputSpec* input;  // the process or measurement noise variance
  std::size_t value;             // where the value starts, after "=" or ":"
};

// "var(w) =" written at `i` for a noise that the question's own equations add to the state or to
// the output, and the capability's input of that noise's variance; nothing when the question
// writes no such equation or the capability takes no such variance.
std::optional<NoiseVariance> noise_variance_at(const Binding& b, std::size_t i);

}  // namespace ob::ask
