#pragma once
// The engine's JSON face of solve: a request {"key", "inputs", "target"} as text in, the Answer
// as compact JSON text out. The desktop, the self-test and the developer CLI all call this.

#include <string>
#include <string_view>

#include "core/pack.h"

namespace ob::core {

// Never fails: a text that is not JSON gives an "UNRECOGNIZED_FORMAT" answer. Leaves a solved
// answer in this thread's answer cache and empties the cache otherwise.
std::string engine_solve_json(const Pack& model, std::string_view request);

}  // namespace ob::core
