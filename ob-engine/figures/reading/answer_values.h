#pragma once
// An answer as the figure code reads it: one record per output (symbol, unit, meaning, JSON
// value), whether the capability is a procedure or a formula relation.

#include <string>
#include <string_view>
#include <vector>

#include "core/answer.h"
#include "core/pack.h"
#include "json/json_value.h"

namespace ob::figures {

struct AnswerValue {
  std::string symbol;
  std::string unit;  // may be empty; "1" means dimensionless
  std::string meaning;
  json::Value value;
  std::string kind{};  // the pack's kind of the output ("time", "angular_frequency"); may be empty
};

using AnswerValues = std::vector<AnswerValue>;

AnswerValues fig_answer_values(const core::Pack& pack, std::string_view key, const core::Answer& answer);

// The first answer value with this symbol, or none.
const AnswerValue* fig_find_value(const AnswerValues& values, std::string_view symbol);

// " (unit)" for a unit that is neither empty nor "1"; else nothing.
std::string fig_unit_part(std::string_view unit);

}  // namespace ob::figures
