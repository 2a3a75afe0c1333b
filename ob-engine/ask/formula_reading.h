#pragma once
// Reading a question as a use of one formula relation of the pack: the asked quantity picks the
// symbol to solve for, the stated values go to the other symbols by dimension and by the words
// around them, implied values fill in, and what is still missing becomes a need.

#include <optional>
#include <string>
#include <vector>

#include "ask/pack_terms.h"
#include "ask/question_words.h"
#include "ask/reading.h"
#include "ask/value_context.h"
#include "core/pack.h"
#include "core/units.h"
#include "search/capability_scoring.h"
#include "search/reading_index.h"

namespace ob::ask {

// A number written in the question, with its unit when one follows it.
struct StatedValue {
  std::string text;  // the number as written, then a blank and the unit when there is one
  std::vector<ContextWord> context;
  core::Dimension dimension{};  // zero without a unit
};

// The label of the quantity the question asks for.
struct AskedLabel {
  std::string kind;
  std::string role;
  std::vector<std::string> words;  // the label phrase's words
};

// What the wording reader learned from the question as a whole.
struct QuestionTerms {
  std::vector<std::string> question_words;
  WordSet context_tags;
  std::vector<StatedValue> stated_values;
  WordSet asked_set;
  std::optional<AskedLabel> asked_label;
  std::vector<std::string> asked_rest;  // byte order
  std::vector<std::string> wordings;    // the wording texts made before the candidates are read
};

// Nothing when the candidate is not a relation or the question cannot be read as a use of it.
std::optional<Reading> formula_reading(const search::ReadingIndex& index, const core::Pack& pack,
                                       const PackTerms& terms, const QuestionTerms& question,
                                       const search::Candidate& candidate);

}  // namespace ob::ask
