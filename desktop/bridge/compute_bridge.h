#pragma once
// The road from a filled capability form to what a page shows: the form written as an engine
// request, the engine's JSON solve entry timed, and its answer read back into a ComputeResult.

#include <string>
#include <string_view>
#include <utility>

#include "bridge/capability_form.h"
#include "bridge/compute_result.h"
#include "bridge/model_document.h"
#include "bridge/model_table.h"
#include "json/json_value.h"

namespace ob::desktop {

struct WrittenRequest {
  std::string text;                // {"key", "inputs", "target"}, compact
  json::Value explanation_inputs;  // symbol -> {"value", "unit"}, for explanation templates
};

// Every field with a value, trimmed, in the form's order; the target's own field left out; the
// unit appended only for a kind that has one.
WrittenRequest write_request(const CapabilityForm& form);

// A trimmed value as the explanation templates see it: a boolean, an integer of any length, a
// finite decimal number, or else the text.
json::Value typed_input_value(std::string_view value, std::string_view type);

// The answer text read back; `document` gives output meanings and explanations (may be null).
ComputeResult read_answer(std::string_view answer_text, const CapabilityForm& form,
                          const ModelDocument* document, const json::Value& explanation_inputs);

// The result and the request text. Never fails: every answer, an unreadable one included,
// becomes a result.
std::pair<ComputeResult, std::string> compute_request(const ModelEntry& entry, const CapabilityForm& form);

}  // namespace ob::desktop
