#pragma once
// The property both solve targets hold the entry to: every answer is a JSON object with an
// outcome text. A breach aborts, so libFuzzer records the input as a crash.

#include <string_view>

namespace ob::fuzz {

void check_answer(std::string_view answer);

}  // namespace ob::fuzz
