#pragma once
// A value, or why there is none: what the pack loader and the input readers return.
// Failures travel as values, as they do in the runtime, and pass on with OB_TRY.

#include <string>

#include "base/expected.h"

namespace ob::core {

// The common failure: a text for the user or the caller's own message.
struct Failure {
  std::string message;
};

template <class T, class E = Failure>
using OrError = base::Expected<T, E>;

}  // namespace ob::core
