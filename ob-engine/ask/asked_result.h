#pragma once
// Which output of a capability a question asks for, by the words of its asked phrase.

#include <optional>
#include <span>
#include <string>

#include "core/pack.h"
#include "words/tokenizer.h"

namespace ob::ask {

// The symbol of the output the question names, or nothing when its words single out none.
std::optional<std::string> read_asked_result(const core::ProcedureSpec& procedure,
                                             std::span<const words::Token> tokens);

}  // namespace ob::ask
