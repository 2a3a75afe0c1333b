#pragma once
// A search query read against the reading index: the match lists of its words (with the words
// of the same stem, and the words that its initials spell), the match lists of its phrases, and
// its units, in which a name typed whole is recognised.

#include <string>
#include <string_view>
#include <vector>

#include "search/capability_scoring.h"
#include "search/reading_index.h"

namespace ob::search {

// Where a query writes a direction, which side of it a word stands on: "Ti Td to Ki Kd" is given
// Ti and Td and asks for Ki and Kd; "zeta from OS" and "overshoot for zeta 0.5" ask for what
// stands before the word.
enum class Side : unsigned char { Unsaid, Asked, Given };

struct QueryReading {
  MatchLists words;         // one list per word, hyphen piece and spelt-out initial, in order
  std::vector<Side> sides;  // the side of each of `words`
  MatchLists phrases;       // one list per pair of adjacent units
  // The query's units in order, initials spelt out; empty when the query cannot be a name typed
  // whole (initials that spell more than one run of words).
  std::vector<std::string> units;
};

// `q` is the query already cut to its first 200 characters.
QueryReading read_query(const ReadingIndex& index, std::string_view q);

// The share of the query's units that the name's units take where the query reads as them in a
// row (a unit reads as the name's when it is that word, has its stem, or is a word the model
// never writes within the near-miss reach of it); 0 when the query does not hold the name.
float name_share(const ReadingIndex& index, const std::vector<std::string>& units,
                 const std::vector<std::string>& name);

}  // namespace ob::search
