#pragma once
// Which output of a capability a question asks for, by the words of its asked phrase.

#include <optional>
#include <span>
#include <string>

#include "ask/question_words.h"
#include "core/pack.h"
#include "words/tokenizer.h"

namespace ob::ask {

// The symbol of the output the question names, or nothing when its words single out none. The
// words `taken` marks (values and their names) are no part of the asked phrase.
std::optional<std::string> read_asked_result(const core::ProcedureSpec& procedure,
                                             std::span<const words::Token> tokens,
                                             const TakenTokens& taken = {});

}  // namespace ob::ask
