/*
 * Turns one candidate relation and the terms found in a question into a Reading, or into nothing
 * when the two do not fit together. The steps hand symbols on as indices into the relation's
 * symbol list, and one SymbolValues vector is filled first from stated values, then from implied
 * ones. A stated value that finds no symbol ends the reading, while a gap left after both fillings
 * only becomes a need. Differences in situation or wording are kept as doubts beside the result.
 */
#include "ask/formula_reading.h"

#include <algorithm>
#include <cstddef>

#include "ask/pack_text_words.h"
#include "runtime/text_forms.h"

namespace ob::ask {
namespace {

constexpr float kPlacingMargin = 1.25F;
// Keeps a dimension match visible without matching words: an overlap of 0 still scores 1.0, not
// the 0.0 that also marks a misfit.
constexpr float kOnlySymbolOfDimension = 1.0F;

// The result points into pack.relations, so it holds only while that vector is unchanged; null
// when no relation has the key.
const core::RelationSpec* find_relation(const core::Pack& pack, const std::string& key) {
  const auto found = std::find_if(pack.relations.begin(), pack.relations.end(),
                                  [&](const core::RelationSpec& relation) { return relation.key == key; });
  return found == pack.relations.end() ? nullptr : &*found;
}

WordSet words_of(const std::string& text) {
  const SharedWords words = text_content_words(text);
  return WordSet(words->begin(), words->end());
}

std::size_t shared_count(const WordSet& a, const WordSet& b) {
  return static_cast<std::size_t>(
      std::count_if(a.begin(), a.end(), [&](const std::string& w) { return b.contains(w); }));
}

// The symbol the asked label names: the only one of its kind and role ("plain" takes every
// role), or among several the one whose description shares the most asked words, if alone.
std::optional<std::size_t> target_symbol(const core::RelationSpec& relation, const AskedLabel& label,
                                         const WordSet& asked_set) {
  std::vector<std::size_t> matching;
  for (std::size_t s = 0; s < relation.symbols.size(); ++s) {
    const core::SymbolSpec& symbol = relation.symbols[s];
    if (symbol.kind == label.kind && (label.role == "plain" || symbol.role == label.role))
      matching.push_back(s);
  }
  // A lone match is taken without comparing words, so its description may share nothing with the
  // question.
  if (matching.size() <= 1) return matching.empty() ? std::nullopt : std::optional(matching.front());
  std::optional<std::size_t> best;
  std::size_t best_count = 0;
  bool tied = false;
  for (const std::size_t s : matching) {
    const std::size_t count = shared_count(words_of(relation.symbols[s].desc), asked_set);
    // A higher count clears an earlier tie, an equal one sets it: counts 2, 2, 3 pick the third
    // symbol, while 1, 2, 2 pick none.
    if (count > best_count) {
      best = s;
      best_count = count;
      tied = false;
    } else if (count == best_count) {
      tied = true;
    }
  }
  return best_count == 0 || tied ? std::nullopt : best;
}

bool any_tag_in(const std::vector<std::string>& tags, const WordSet& context_tags) {
  return std::any_of(tags.begin(), tags.end(),
                     [&](const std::string& tag) { return context_tags.contains(tag); });
}

std::string spaced(std::string tag) {
  std::replace(tag.begin(), tag.end(), '_', ' ');
  return tag;
}

// The words that place a value on the symbol: its description and the phrases of the labels
// of its kind and role.
WordSet match_words(const core::Pack& pack, const core::SymbolSpec& symbol) {
  WordSet words = words_of(symbol.desc);
  // The role must be equal here, unlike in target_symbol: a "plain" label adds its words only to
  // symbols whose own role is "plain".
  for (const auto& [phrase, label] : pack.labels)
    if (label.kind == symbol.kind && label.role == symbol.role)
      for (const std::string& word : *text_content_words(phrase)) words.insert(word);
  return words;
}

// Null for a kind the pack does not know; placing_scores then lets no value fit that symbol.
const core::Dimension* kind_dimension(const core::Pack& pack, const std::string& kind) {
  const core::KindSpec* spec = core::find_kind(pack, kind);
  return spec == nullptr ? nullptr : &spec->dim;
}

// One row per stated value, one column per other symbol; a value scores only on a symbol of
// its dimension, by the words around it, and a symbol alone with that dimension gets a bonus.
ScoreMatrix placing_scores(const search::ReadingIndex& index, const core::Pack& pack,
                           const std::vector<StatedValue>& values,
                           const std::vector<const core::SymbolSpec*>& others) {
  // Sized before the early return, so the caller gets one row per value even when nothing can be
  // scored.
  ScoreMatrix scores(values.size(), std::vector<float>(others.size(), 0.0F));
  if (values.empty() || others.empty() || pack.kinds.empty()) return scores;
  std::vector<WordSet> words;
  std::vector<const core::Dimension*> dimensions;
  for (const core::SymbolSpec* symbol : others) {
    words.push_back(match_words(pack, *symbol));
    dimensions.push_back(kind_dimension(pack, symbol->kind));
  }
  for (std::size_t v = 0; v < values.size(); ++v) {
    const auto fits = [&](const core::Dimension* d) { return d != nullptr && *d == values[v].dimension; };
    // Counted over the other symbols only, so one sharing its dimension with just the target is
    // still alone. An overlap of 0.5 then becomes 1.5; with two fitting symbols it stays 0.5 and
    // the words must decide.
    const bool alone = std::count_if(dimensions.begin(), dimensions.end(), fits) == 1;
    for (std::size_t c = 0; c < others.size(); ++c) {
      if (!fits(dimensions[c])) continue;
      const float overlap = word_overlap_score(values[v].context, words[c], index.word_weights);
      scores[v][c] = alone ? overlap + kOnlySymbolOfDimension : overlap;
    }
  }
  return scores;
}

using SymbolValues = std::vector<std::optional<std::string>>;  // by the relation's symbol order

// Places every stated value on an other symbol; false when some value stays free.
bool place_stated_values(const search::ReadingIndex& index, const core::Pack& pack,
                         const std::vector<StatedValue>& values, const std::vector<std::size_t>& others,
                         const core::RelationSpec& relation, SymbolValues& placed) {
  // Built in the order of `others`, so that column c of the scores stands for others[c].
  std::vector<const core::SymbolSpec*> symbols;
  for (const std::size_t s : others) symbols.push_back(&relation.symbols[s]);
  const Assignment assignment =
      assign_unambiguous(placing_scores(index, pack, values, symbols), kPlacingMargin);
  if (!assignment.rows_left.empty()) return false;
  // Columns count within `others`, not within the relation: with three symbols and target 1,
  // `others` is {0, 2}, and column 1 fills placed[2].
  for (const auto& [row, column] : assignment.pairs) placed[others[column]] = values[row].text;
  return true;
}

void add_implied_values(const PackTerms& terms, const QuestionTerms& question,
                        const std::vector<std::size_t>& others, const core::RelationSpec& relation,
                        SymbolValues& placed) {
  for (const ImpliedValue& implied : terms.implied) {
    if (!phrase_occurs(question.question_words, text_word_pieces(implied.phrase))) continue;
    // Only an empty slot is taken, so a stated value is never overwritten, and a second implied
    // value of the same kind and role goes to the next open symbol. With none open it is dropped.
    const auto open = std::find_if(others.begin(), others.end(), [&](std::size_t s) {
      const core::SymbolSpec& symbol = relation.symbols[s];
      return symbol.kind == implied.kind && symbol.role == implied.role && !placed[s];
    });
    if (open != others.end()) placed[*open] = rt::float_repr(implied.value) + " " + implied.unit;
  }
}

// A symbol without a value is needed unless its default applies in the stated situation.
bool needed(const core::SymbolSpec& symbol, const WordSet& context_tags) {
  // The test for a missing default must come first, as the right side reads through default_value.
  return !symbol.default_value || any_tag_in(symbol.default_value->unless, context_tags);
}

WordSet target_words(const core::SymbolSpec& symbol) {
  WordSet words = words_of(symbol.desc);
  for (std::string& word : split_normalise(symbol.kind, '_')) words.insert(std::move(word));
  for (std::string& word : split_normalise(symbol.role, '_')) words.insert(std::move(word));
  return words;
}

// The first asked word that the target does not describe.
std::optional<std::string> asked_word_outside(const core::SymbolSpec& target, const QuestionTerms& question) {
  const WordSet words = target_words(target);
  // asked_rest is in byte order, so the word returned is the first by bytes, not the first written
  // in the question.
  for (const std::string& word : question.asked_rest)
    if (!words.contains(word) && !is_list_noun(word)) return word;
  return std::nullopt;
}

}  // namespace

std::optional<Reading> formula_reading(const search::ReadingIndex& index, const core::Pack& pack,
                                       const PackTerms& terms, const QuestionTerms& question,
                                       const search::Candidate& candidate) {
  const core::RelationSpec* relation = find_relation(pack, index.entries[candidate.entry].key);
  if (relation == nullptr || !question.asked_label || relation->symbols.empty()) return std::nullopt;
  const std::optional<std::size_t> target =
      target_symbol(*relation, *question.asked_label, question.asked_set);
  // An excluded situation rejects the relation outright, whereas an unstated requirement further
  // down only adds a doubt.
  if (!target || any_tag_in(relation->excludes, question.context_tags)) return std::nullopt;
  const core::SymbolSpec& solved_for = relation->symbols[*target];

  std::vector<std::size_t> others;
  // Compared by name, so any symbol sharing the target's name is left out along with it.
  for (std::size_t s = 0; s < relation->symbols.size(); ++s)
    if (relation->symbols[s].name != solved_for.name) others.push_back(s);
  // One slot for each symbol, the target included; its slot stays empty because both filling steps
  // write only through `others`.
  SymbolValues placed(relation->symbols.size());
  if (!place_stated_values(index, pack, question.stated_values, others, *relation, placed))
    return std::nullopt;
  // Must follow the stated values, which take precedence, and precede the needs, which count
  // whatever is still empty.
  add_implied_values(terms, question, others, *relation, placed);

  Reading reading;
  reading.key = relation->key;
  reading.target = solved_for.name;
  reading.score = candidate.score;
  for (const std::string& tag : relation->requirements)
    if (!question.context_tags.contains(tag))
      reading.doubts.push_back("the situation '" + spaced(tag) + "' is not stated");
  for (const std::size_t s : others)
    if (!placed[s] && needed(relation->symbols[s], question.context_tags))
      reading.needs.push_back(relation->symbols[s].name);
  // Inputs follow the relation's symbol order, whatever order the question gave the values in.
  for (std::size_t s = 0; s < relation->symbols.size(); ++s)
    if (placed[s]) reading.inputs.emplace_back(relation->symbols[s].name, core::InputValue::text(*placed[s]));
  reading.doubts.insert(reading.doubts.end(), question.wordings.begin(), question.wordings.end());
  if (const std::optional<std::string> word = asked_word_outside(solved_for, question))
    reading.doubts.push_back("the asked '" + *word + "' is not part of " + solved_for.desc);
  return reading;
}

}  // namespace ob::ask
