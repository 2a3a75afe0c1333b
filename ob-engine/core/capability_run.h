#pragma once
// Answering a request for a capability that the pack describes by a procedure record: input
// names checked, every input typed, required inputs and conditions checked, the procedure run
// through the model's dispatcher, and the Answer built.

#include <optional>
#include <string>
#include <string_view>

#include "core/answer.h"
#include "core/pack.h"
#include "core/request_inputs.h"

namespace ob::core {

// The target does not steer a procedure: the answer always names the procedure's primary output.
Answer run_capability(const Pack& pack, std::string_view key, const RequestInputs& inputs,
                      const std::optional<std::string>& target);

}  // namespace ob::core
