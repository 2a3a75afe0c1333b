#pragma once
// The desktop side of asking a question in words: the question reader's answer becomes either a
// prefill for the capability it read (the page then opens with the question's values) or a
// not-read notice with the capabilities that come closest.

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "bridge/search_hits.h"
#include "json/json_value.h"

namespace ob::desktop {

inline constexpr const char* kEmptyQuestionMessage = "Type a question, e.g. one of the worked examples.";
inline constexpr const char* kNotReadMessage =
    "No model reads this question. Try other words, use a worked example's wording, or search on the left.";
inline constexpr std::size_t kMaxAskHits = 6;

// One input as the capability page's editor takes it.
struct PrefillInput {
  std::string symbol;
  std::string value;
  std::string unit;  // empty when none

  bool operator==(const PrefillInput&) const = default;
};

// One reading of a question.
struct AskPrefill {
  SearchHit hit;                        // the capability read
  std::vector<PrefillInput> inputs;     // in the reader's order
  std::vector<SearchHit> alternatives;  // at most six, without the chosen one and without repeats
  // By key: the values the question gives an alternative whose reading places all it states.
  std::map<std::string, std::vector<PrefillInput>, std::less<>> alternative_inputs;
  std::string outcome;  // "SOLVED", "NEEDS_INPUT", ...; empty when none was given
  std::string message;
  std::vector<std::string> needs;
  std::optional<std::string> target;  // the quantity asked for
  bool answered = false;              // solved as asked, and not ambiguous
  std::string question;               // as it was read, trimmed
};

// A question that was not read: the message to show and the closest capabilities.
struct AskNotice {
  std::string message;
  std::vector<SearchHit> hits;
  std::string question;  // as it was read, trimmed
};

using AskOutcome = std::variant<AskPrefill, AskNotice>;

// What the flow asks of the engine: the question reader, the engine's search (JSON text) for the
// reading's score, and the desktop search for a notice without alternatives.
struct AskServices {
  std::function<json::Value(std::string_view question)> read;
  std::function<std::string(std::string_view query, std::size_t limit)> engine_search;
  std::function<std::vector<SearchHit>(std::string_view query, std::size_t limit)> search;
};

// Never fails. A blank question is not read and calls nothing.
AskOutcome ask(std::string_view question, const AskServices& services);

// The same over the built-in model.
AskOutcome ask(std::string_view question);

// The values a reading of the question gives a capability: the reading's own, or those the reader
// read for that alternative; an alternative it read none for is offered the reading's own, of
// which the page takes those whose names it has.
const std::vector<PrefillInput>& reading_inputs(const AskPrefill& prefill, std::string_view model_id,
                                                std::string_view key);

// A reader's input value as value and unit texts: numbers by their JSON text, strings split into a
// leading number and the unit after it, flat lists joined by ", ", anything else as compact JSON.
PrefillInput prefill_input(std::string symbol, const json::Value& value);

}  // namespace ob::desktop
