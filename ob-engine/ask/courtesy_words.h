#pragma once
// The courtesy a question is written with: politeness and filler ("pls", "thx", "anyone:", "quick
// q:", "Sanity check please:"), a greeting with the names it greets ("Hi Dana,", "Hi Prof. Okafor,"),
// a sign-off with the name signed ("Cheers, Ines", "Thanks, Tom") and a clause of what the asker
// does before or with the answer ("before I flash the firmware", "so I can pick the RC values"), and
// the asker's remark after the question ("? The ZOH one I already have."). None of it is asked
// about, and none of it holds a value.

#include <span>

#include "ask/question_words.h"
#include "words/tokenizer.h"

namespace ob::ask {

// One flag per token of such courtesy, with the mark that closes a greeting or a heading.
TakenTokens courtesy_tokens(std::span<const words::Token> tokens);

}  // namespace ob::ask
