#pragma once
// A search query read against the reading index: the match lists of its words (with the words
// of the same stem, and the words that its initials spell), the match lists of its phrases, and
// its units, in which a name typed whole is recognised.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "search/capability_scoring.h"
#include "search/reading_index.h"

namespace ob::search {

struct QueryReading {
  MatchLists words;         // one list per word, hyphen piece and spelt-out initial, in order
  std::vector<Side> sides;  // the side of each of `words`
  // Whether each of `words` is written with its value ("Kp=3", "K = [4 1]"): a value typed is
  // given, whatever side the direction puts its symbol on.
  std::vector<char> valued;
  MatchLists phrases;  // one list per pair of adjacent units
  // The query's units in order, initials spelt out; none when the query cannot be a name typed
  // whole (initials that spell more than one run of words).
  DirectedUnits units;
  bool last_typed = false;  // the last unit is the word being typed
  // The query without what its direction says it is given, in `compact_text` form: where a
  // formula that names a capability is held ("zeta from %OS" does not ask for %OS).
  std::string formula_text;
  // The normal forms of the words that the query writes as given or as asked (`written_sides`),
  // each once: by them a capability that reads the query the other way round is told from one
  // that reads it forwards.
  std::vector<std::pair<std::string, Side>> written;
  // The time domain that the query's notation and words say (`written_domain`).
  Domain domain = Domain::Unsaid;
  // The symbols of one letter that the query writes in a formula or with a value, as written: "A"
  // of "A x[k]" and of "Ax + Bu" is a matrix, "a" of "a=1" a scalar.
  std::string letters;
};

// `q` is the query already cut to its first 200 characters.
QueryReading read_query(const ReadingIndex& index, std::string_view q);

}  // namespace ob::search
