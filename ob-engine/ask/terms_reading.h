#pragma once
// Reading a question's wording against the pack's terms and labels (packs that carry
// relations): the wording the reader does not read, the situation, the stated values and the
// asked quantity, then each candidate relation's reading.

#include <span>
#include <string>
#include <vector>

#include "ask/reading.h"
#include "core/pack.h"
#include "search/capability_scoring.h"
#include "search/reading_index.h"
#include "words/tokenizer.h"

namespace ob::ask {

struct TermsResult {
  std::vector<Reading> readings;      // relation readings, in candidate order
  std::vector<std::string> wordings;  // wording the reader noticed but does not read
};

TermsResult read_terms(const search::ReadingIndex& index, const core::Pack& pack,
                       std::span<const words::Token> tokens, std::span<const search::Candidate> candidates);

}  // namespace ob::ask
