#pragma once
// The JSON form of an Answer: its keys in the record's order, empty fields left out.

#include <string>

#include "core/answer.h"
#include "json/json_value.h"

namespace ob::core {

json::Value answer_to_json(const Answer& answer);
// Compact text, as the engine's JSON entries return it.
std::string answer_json_text(const Answer& answer);

}  // namespace ob::core
