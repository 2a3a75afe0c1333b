#pragma once
// Notation that stands for words: the ratio of a system's output transform to its input's
// ("Y(s)/U(s)") asked is its transfer function, and the "Unknown:" of a question laid out as
// "Known: ... Unknown: ..." asks as "find" does.

#include <vector>

#include "words/tokenizer.h"

namespace ob::ask {

// The tokens with each "Y(s)/U(s)" that no "=" sets equal to a value read as the words "transfer
// function", so that it ranks the capabilities and names their result as those words do ("G(s) =
// Y(s)/U(s) = ..." still names the function written after it), and each "Unknown:" as "find".
std::vector<words::Token> notation_as_words(std::vector<words::Token> tokens);

}  // namespace ob::ask
