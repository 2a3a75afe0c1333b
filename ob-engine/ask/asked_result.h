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

// The result a question that names the capability asks for: its primary output, else its only
// output, else nothing.
std::optional<std::string> primary_result(const core::ProcedureSpec& procedure);

// The question asks for the capability by the name its documented questions give it ("Tustin
// discretization num = [1], ..."): its asked phrase has the words of a documented question's.
bool asks_by_documented_name(const core::ProcedureSpec& procedure, std::span<const words::Token> tokens,
                             const TakenTokens& taken);

}  // namespace ob::ask
