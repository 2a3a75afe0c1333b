#pragma once
// Reading a question as a use of the pack's formula relations (packs that carry relations).

#include <span>
#include <string>
#include <vector>

#include "ask/reading.h"
#include "core/pack.h"
#include "search/capability_scoring.h"
#include "search/reading_index.h"
#include "search/tokenizer.h"

namespace ob::ask {

struct TermsResult {
  std::vector<Reading> readings;      // relation readings, in candidate order
  std::vector<std::string> wordings;  // wording the reader noticed but does not read
};

// Relations are solved through the formula layer, which this engine does not have yet; until it
// does, no relation gives a reading and no wording is reported. The built-in pack has no
// relations, so its answers do not depend on this.
TermsResult read_terms(const search::ReadingIndex& index, const core::Pack& pack,
                       std::span<const search::Token> tokens, std::span<const search::Candidate> candidates);

}  // namespace ob::ask
