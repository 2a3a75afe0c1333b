#pragma once
// The direction a text writes: which of its words name what it is given and which what it asks
// for. A query and a capability's other names are read by the same rule, so that "zeta from OS"
// holds the name "OS to zeta" and not "zeta to OS".
//
// A query also writes what it is given and what it asks besides the direction words "from", "for"
// and "to": a symbol or quantity written with its value ("OS = 15%", "15% overshoot", "zeta 0.4",
// "overshoot under 10 percent", "poles at -2+3j") is given; the words after "what", "which",
// "find", "want", "how much", an arrow ("Ki, Kd -> Ti, Td") or a colon after a value are asked,
// those after "given", "have", "gives" or "know" given, and the words before the first of them
// stand on the other side; a symbol set equal to a formula of others ("Ki = Kp/Ti") is asked.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "search/reading_index.h"
#include "words/tokenizer.h"

namespace ob::search {

// The side of each word: the first "from" or "for" asks for what stands before it and is given
// what stands after it ("zeta from OS", "overshoot for zeta 0.5"); without one, the first "to" that
// joins two names (`ReadingIndex::to_writes_direction`) is given what stands before it and asks
// for what stands after it ("Ti Td to Ki Kd"). The direction word itself, and every word of a text that
// writes no direction, is Unsaid. `words` are lower case, without apostrophes.
std::vector<Side> direction_sides(const ReadingIndex& index, const std::vector<std::string>& words);

// A name (a key without the model's prefix written with blanks, a keyword written in words) as
// units on the sides of its direction, its manner words left out as a query's are; no units when
// a stop word other than its direction's is among its words and `stop_words_unread` is set ("locus
// gain at point" is no name, "tf to ss" is).
DirectedUnits directed_name(const ReadingIndex& index, std::string_view text, bool stop_words_unread);

// The share of the query's units that the name takes where the query holds it: the name's units
// in a row, each read as the query's unit (that word, its stem, a word the model never writes
// within the near-miss reach of it, or, for the word being typed, a start of it). A name that
// writes a direction is held, in a query that writes one too, by what it is given among what the
// query is given and by what it asks among what the query asks; any other name is held where it
// stands not only among what the query is given. 0 when the query does not hold the name.
float name_share(const ReadingIndex& index, const DirectedUnits& query, bool last_typed,
                 const DirectedUnits& name);

// "+", "-", "*", "/", "^", "=" or "'": a word beside one is a symbol of a formula.
bool is_operator(const words::Token& token);

// Whether the word token at `i` is written with its value: set equal to a number or a list
// ("Kp=3", "K=[4 1]", not "Mr = 1/(2 zeta ...)" nor "s=-2+j3"), followed by a number ("zeta 0.4"),
// after a percentage ("15% overshoot"), or before "to", "under", "below", "within" or a comparison
// and a number ("overshoot to 10 percent"), or before "at" and a complex number ("poles at -2+3j").
bool written_with_value(const std::vector<words::Token>& tokens, std::size_t i);

// Whether the token at `i` is a "to" that writes a value ("overshoot to 10 percent"), no direction.
bool to_before_value(const std::vector<words::Token>& tokens, std::size_t i);

// The side of each query word, `word_tokens` holding each word's token index in order: the sides
// of `direction` (`direction_sides`) where it writes one, else those that the words that ask and
// give set, or, where neither is written, a symbol set equal to a formula of other symbols ("Ki =
// Kp/Ti": Ki asked, Kp and Ti given); a word written with its value is given either way. A word
// that asks or gives is Unsaid itself.
std::vector<Side> written_sides(const std::vector<words::Token>& tokens,
                                const std::vector<std::size_t>& word_tokens,
                                const std::vector<Side>& direction);

}  // namespace ob::search
