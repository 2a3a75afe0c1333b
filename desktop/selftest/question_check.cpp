/*
 * Each example question is handed to a reader function, and the reading is compared with the
 * capability the question came from. The reader is a parameter; read_with_ask adapts the window's
 * ask to it by reducing search hits to model id and key.
 */
#include "selftest/question_check.h"

#include <algorithm>
#include <variant>

#include "bridge/ask_flow.h"

namespace ob::desktop {

std::optional<QuestionReading> read_with_ask(std::string_view question) {
  const AskOutcome outcome = ask(question);
  const AskPrefill* prefill = std::get_if<AskPrefill>(&outcome);
  if (prefill == nullptr) return std::nullopt;
  const auto ref = [](const SearchHit& hit) { return CapabilityRef{std::string(hit.model_id), hit.key}; };
  QuestionReading reading{ref(prefill->hit), {}};
  for (const SearchHit& hit : prefill->alternatives) reading.alternatives.push_back(ref(hit));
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
    // Both parts must match, since the same key under another model is a different capability.
    auto is_own = [&, &key = key](const CapabilityRef& ref) {
      return ref.model_id == model_id && ref.key == key;
    };
    // An own reading raises both counters, so own_in_top6 is never below read_as_own_capability; a
    // match among the alternatives raises only the second.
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
