#pragma once
// Matching a question against a documented form's template: the same tokens in the same
// places, and a value of the documented shape wherever the form holds an input's value.

#include <optional>
#include <span>

#include "core/request_inputs.h"
#include "forms/form_template.h"
#include "json/json_value.h"
#include "words/tokenizer.h"

namespace ob::forms {

// The values the question gives for the template's inputs, in the template's order, or
// nothing when the question is not this form. `tokens` are trimmed like the template's.
std::optional<core::RequestInputs> match_form_template(const FormTemplate& form,
                                                       std::span<const words::Token> tokens);

// Levels met by following first entries; an empty list counts one.
std::size_t literal_depth(const json::Value& literal);

}  // namespace ob::forms
