#pragma once
// Typing one raw request input by the type its capability declares: text, choice, boolean,
// integer, vector, matrix or edge list, with the declared length limits and bounds.

#include <optional>
#include <string>

#include "core/or_error.h"
#include "core/pack.h"
#include "core/request_inputs.h"
#include "runtime/typed_input.h"

namespace ob::core {

// Why an input was not typed. Without a message the raw value is of a kind the type cannot take
// at all, and the caller words it.
struct TypingRefusal {
  std::optional<std::string> message;
};

OrError<rt::TypedInput, TypingRefusal> coerce_input(const InputSpec& spec, const InputValue& value);

}  // namespace ob::core
