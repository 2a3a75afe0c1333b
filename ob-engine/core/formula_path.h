#pragma once
// Answering a request whose key names one of the pack's formula relations: the given values
// read into SI, the target chosen, defaults filled in, the relation solved for the target and
// the result checked once more before it is shown.

#include <optional>
#include <string>
#include <string_view>

#include "core/answer.h"
#include "core/pack.h"
#include "core/request_inputs.h"

namespace ob::core {

Answer solve_relation(const Pack& pack, const RelationSpec& relation, std::string_view key,
                      const RequestInputs& inputs, const std::optional<std::string>& target);

}  // namespace ob::core
