#include "selftest/question_check.h"

#include <algorithm>

#include "ask/ask_entry.h"
#include "bridge/model_table.h"
#include "framework/model_record.h"
#include "text/unicode_text.h"

namespace ob::desktop {

std::optional<QuestionReading> read_with_engine(std::string_view question) {
  const json::Value result = ask::ask_question(control::model(), text::trim_white_space(question));
  const json::Value* capability = result.find("capability");
  if (capability == nullptr || !capability->is_string()) return std::nullopt;
  QuestionReading reading{{std::string(kOwnModelId), capability->as_string()}, {}};
  if (const json::Value* alternatives = result.find("alternatives"); alternatives != nullptr && alternatives->is_array())
    for (const json::Value& alternative : alternatives->items())
      if (const json::Value* key = alternative.find("capability"); key != nullptr && key->is_string())
        reading.alternatives.push_back({std::string(kOwnModelId), key->as_string()});
  return reading;
}

AskCounts check_questions(const ModelDocument& document, std::string_view model_id,
                          const ReadQuestion& read) {
  AskCounts counts;
  for (const auto& [key, cap] : document.caps) {
    if (cap.question.empty()) continue;
    ++counts.example_questions;
    if (!read) continue;
    std::optional<QuestionReading> reading = read(cap.question);
    if (!reading) continue;
    auto is_own = [&](const CapabilityRef& ref) { return ref.model_id == model_id && ref.key == key; };
    if (is_own(reading->capability)) {
      ++counts.read_as_own_capability;
      ++counts.own_in_top6;
    } else if (std::ranges::any_of(reading->alternatives, is_own)) {
      ++counts.own_in_top6;
    }
  }
  return counts;
}

}  // namespace ob::desktop
