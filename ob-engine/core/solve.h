#pragma once
// The engine's one entry point for computing an answer.

#include <optional>
#include <string>
#include <string_view>

#include "core/answer.h"
#include "core/pack.h"
#include "core/request_inputs.h"

namespace ob::core {

Answer solve(const Pack& pack, std::string_view key, const RequestInputs& inputs,
             const std::optional<std::string>& target);

}  // namespace ob::core
