#pragma once
// The tokens and content words of the pack's own texts (names, meanings, topics, keywords),
// made once per thread: each question reads the same texts again for every candidate.

#include <memory>
#include <string>
#include <vector>

#include "words/tokenizer.h"

namespace ob::ask {

using SharedWords = std::shared_ptr<const std::vector<std::string>>;
using SharedTokens = std::shared_ptr<const std::vector<words::Token>>;

SharedWords text_content_words(const std::string& text);
SharedTokens text_tokens(const std::string& text);
// The normal forms of the text's word pieces, split at "-" and "_" ("phase-crossover frequency"
// gives phase, crossover, frequency).
SharedWords text_normal_pieces(const std::string& text);
// The normal forms of the "-" pieces of the head of the name a meaning gives its quantity:
// outside parentheses and before what ":" or ";" explains ("decay", "rate" of "decay rate: the
// poles' real part ..."; "steady", "state", "gain" of "steady-state (DC) gain of the system").
SharedWords text_name_head_pieces(const std::string& meaning);
// The complement of the noun phrase a capability's name is, as its words are written ("second-order",
// "system" of "peak time of a second-order system").
SharedWords text_name_complement(const std::string& name);

}  // namespace ob::ask
