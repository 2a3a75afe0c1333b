#include "ask/reading.h"

#include <algorithm>

#include "ask/pack_text_words.h"
#include "ask/question_words.h"
#include "words/word_normal_form.h"

namespace ob::ask {
namespace {

constexpr float kRivalFactor = 1.2F;
constexpr float kSameResultFactor = 2.0F;

bool is_relation(const core::Pack& pack, std::string_view key) {
  return std::any_of(pack.relations.begin(), pack.relations.end(),
                     [&](const core::RelationSpec& r) { return r.key == key; });
}

std::size_t values_missing(const Reading& reading) {
  return reading.needs.size() + reading.unread;
}

// The question writes the words of `later` that `earlier` lacks: the words that tell `later`
// from a sibling `earlier`; or, between close scores, the names of the values that `later`
// places every one of while `earlier` misses one, or a result that only `later` gives while it
// reads the question's values as well.
bool better_said(const Reading& earlier, const Reading& later) {
  const bool earlier_untold = untold_from(earlier, later.key);
  const bool later_untold = untold_from(later, earlier.key);
  if (earlier_untold != later_untold) return earlier_untold;
  if (later.score * kRivalFactor < earlier.score) return false;
  if (values_missing(later) == 0 && values_missing(earlier) > 0) return true;
  return !earlier.target && later.target && values_missing(later) <= values_missing(earlier);
}

// The last later reading that the question says better than the reading at `i`.
std::optional<std::size_t> later_better_said(const std::vector<Reading>& readings, std::size_t i) {
  std::optional<std::size_t> found;
  for (std::size_t j = i + 1; j < readings.size(); ++j)
    if (better_said(readings[i], readings[j])) found = j;
  return found;
}

}  // namespace

bool key_listed(const std::vector<std::string>& keys, const std::string& key) {
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

bool untold_from(const Reading& reading, const std::string& key) {
  return key_listed(reading.untold_siblings, key);
}

void sort_readings(std::vector<Reading>& readings) {
  std::stable_sort(readings.begin(), readings.end(), [](const Reading& a, const Reading& b) {
    if (a.score != b.score) return a.score > b.score;
    return a.key < b.key;
  });
  // Each move sends a reading further down; the bound ends a cycle.
  const std::size_t bound = readings.size() * readings.size();
  for (std::size_t i = 0, moves = 0; i < readings.size() && moves < bound;) {
    const std::optional<std::size_t> told = later_better_said(readings, i);
    if (!told) {
      ++i;
      continue;
    }
    const auto at = readings.begin() + static_cast<std::ptrdiff_t>(i);
    std::rotate(at, at + 1, readings.begin() + static_cast<std::ptrdiff_t>(*told) + 1);
    ++moves;
  }
}

std::optional<std::vector<std::string>> target_meaning_words(const core::Pack& pack, const Reading& reading) {
  const core::ProcedureSpec* procedure = core::find_procedure(pack.procedures, reading.key);
  if (procedure == nullptr || !reading.target) return std::nullopt;
  const core::OutputSpec* output = core::find_output(*procedure, *reading.target);
  if (output == nullptr) return std::nullopt;
  const SharedTokens tokens = text_tokens(output->meaning);
  const NounPhrase phrase = read_noun_phrase(*tokens, 0, tokens->size());
  if (phrase.head.empty()) return std::nullopt;
  std::vector<std::string> words;
  for (const std::string& word : phrase.head) words.push_back(words::normalise_word(word));
  return words;
}

bool close_rival(const core::Pack& pack, const Reading& chosen, const Reading& later) {
  // Nearly the chosen score: a rival whatever either asks for.
  if (later.score * kRivalFactor >= chosen.score) return true;
  // Further behind, a sibling the question tells the chosen capability from, by a word the
  // sibling cannot claim back, is no rival for the same result ("exact settling time" is not the
  // settling time by the rule).
  if (key_listed(chosen.told_siblings, later.key) && !key_listed(later.told_siblings, chosen.key))
    return false;
  const bool half_score = later.score * kSameResultFactor >= chosen.score;
  if (chosen.target && later.target && *chosen.target == *later.target) return half_score;
  const std::optional<std::vector<std::string>> later_words = target_meaning_words(pack, later);
  if (!later_words) return false;
  const std::optional<std::vector<std::string>> chosen_words = target_meaning_words(pack, chosen);
  return chosen_words && *chosen_words == *later_words && half_score;
}

NameKind capability_name_kind(const core::Pack& pack, std::string_view key) {
  for (const core::RelationSpec& relation : pack.relations)
    if (relation.key == key) return {relation.name, "formula"};
  if (const core::ProcedureSpec* procedure = core::find_procedure(pack.procedures, key))
    return {procedure->name, "procedure"};
  return {};
}

void keep_relation_readings(std::vector<Reading>& readings, const core::Pack& pack) {
  std::erase_if(readings, [&](const Reading& r) { return !is_relation(pack, r.key); });
}

std::vector<std::string> candidate_keys(const search::ReadingIndex& index,
                                        std::span<const search::Candidate> candidates, std::size_t count) {
  std::vector<std::string> keys;
  for (std::size_t i = 0; i < candidates.size() && i < count; ++i)
    keys.push_back(index.entries[candidates[i].entry].key);
  return keys;
}

}  // namespace ob::ask
