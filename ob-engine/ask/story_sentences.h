#pragma once
// The sentences a question tells its story in around what it asks: one that opens with its
// subject's article or possessive, past a number heading it ("A DC servo is modelled by G(s) = ...",
// "4.2 An RC filter ...", "The conveyor introduces a transport delay of 0.5 s."), ends with "." or
// "!" and holds no word that asks. Its values are read; its words name nothing asked for.

#include <cstddef>
#include <span>

#include "ask/question_words.h"
#include "words/tokenizer.h"

namespace ob::ask {

// Where the sentence that asks starts, after the story sentences the question opens with (each
// sentence before them headed by a label `taken` holds, "Problem 7.2(a)."), when one that is no
// story sentence follows them; 0 otherwise.
std::size_t opening_story_end(std::span<const words::Token> tokens, const TakenTokens& taken);
// One flag per token of a story sentence outside the asked span.
TakenTokens story_tokens(std::span<const words::Token> tokens, const TakenTokens& taken);

}  // namespace ob::ask
