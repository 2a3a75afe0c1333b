#pragma once
// What a query writes as given and as asked besides the direction words "from", "for" and "to": a
// symbol or quantity written with its value ("OS = 15%", "15% overshoot", "zeta 0.4", "overshoot
// under 10 percent", "poles at -2+3j") is given; the words after "what", "which", "find", "want",
// "how much", an arrow ("Ki, Kd -> Ti, Td") or a colon after a value are asked, those after
// "given", "have", "gives" or "know" given, and the words before the first of them stand on the
// other side.

#include <cstddef>
#include <vector>

#include "search/reading_index.h"
#include "words/tokenizer.h"

namespace ob::search {

// Whether the word token at `i` is written with its value: set equal to a number or a list
// ("Kp=3", "K=[4 1]", not "Mr = 1/(2 zeta ...)" nor "s=-2+j3"), followed by a number ("zeta 0.4"),
// after a percentage ("15% overshoot"), or before "to", "under", "below", "within" or a comparison
// and a number ("overshoot to 10 percent"), or before "at" and a complex number ("poles at -2+3j").
bool written_with_value(const std::vector<words::Token>& tokens, std::size_t i);

// Whether the token at `i` is a "to" that writes a value ("overshoot to 10 percent"), no direction.
bool to_before_value(const std::vector<words::Token>& tokens, std::size_t i);

// The side of each query word, `word_tokens` holding each word's token index in order: the sides
// of `direction` (`direction_sides`) where it writes one, else those that the words that ask and
// give set; a word written with its value is given either way. A word that asks or gives is
// Unsaid itself.
std::vector<Side> written_sides(const std::vector<words::Token>& tokens,
                                const std::vector<std::size_t>& word_tokens,
                                const std::vector<Side>& direction);

}  // namespace ob::search
