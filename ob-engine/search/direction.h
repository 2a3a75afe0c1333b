#pragma once
// The direction a text writes: which of its words name what it is given and which what it asks
// for. A query and a capability's other names are read by the same rule, so that "zeta from OS"
// holds the name "OS to zeta" and not "zeta to OS".

#include <string>
#include <string_view>
#include <vector>

#include "search/reading_index.h"

namespace ob::search {

// The side of each word: the first "from" or "for" asks for what stands before it and is given
// what stands after it ("zeta from OS", "overshoot for zeta 0.5"); the first "to" that joins two
// names (`ReadingIndex::to_writes_direction`) is given what stands before it and asks for what
// stands after it ("Ti Td to Ki Kd"). The direction word itself, and every word of a text that
// writes no direction, is Unsaid. `words` are lower case, without apostrophes.
std::vector<Side> direction_sides(const ReadingIndex& index, const std::vector<std::string>& words);

// A name (a key without the model's prefix written with blanks, a keyword written in words) as
// units on the sides of its direction; no units when a stop word other than its direction's is
// among its words and `stop_words_unread` is set ("locus gain at point" is no name, "tf to ss"
// is).
DirectedUnits directed_name(const ReadingIndex& index, std::string_view text, bool stop_words_unread);

// The share of the query's units that the name takes where the query holds it: the name's units
// in a row, each read as the query's unit (that word, its stem, a word the model never writes
// within the near-miss reach of it, or, for the word being typed, a start of it). A name that
// writes a direction is held, in a query that writes one too, by what it is given among what the
// query is given and by what it asks among what the query asks; any other name is held where it
// stands not only among what the query is given. 0 when the query does not hold the name.
float name_share(const ReadingIndex& index, const DirectedUnits& query, bool last_typed,
                 const DirectedUnits& name);

}  // namespace ob::search
