#pragma once
// Each thread's slot for the last solved answer of the JSON solve entry, so that the figure
// entry, run next on the same thread for the same request, does not solve it again.

#include <cstdint>
#include <optional>
#include <string>

#include "core/answer.h"
#include "json/json_value.h"

namespace ob::core {

struct CachedAnswer {
  Answer answer;
  std::string key_text;    // figure_request_key of the request
  std::uint64_t work = 0;  // work-meter steps the solve took
};

std::optional<CachedAnswer>& answer_cache();  // this thread's slot

// The compact JSON text of [key, inputs, target] of a request, absent members as null.
std::string figure_request_key(const json::Value& request);

}  // namespace ob::core
