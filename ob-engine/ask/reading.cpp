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

}  // namespace

void sort_readings(std::vector<Reading>& readings) {
  std::stable_sort(readings.begin(), readings.end(), [](const Reading& a, const Reading& b) {
    if (a.score != b.score) return a.score > b.score;
    return a.key < b.key;
  });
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
  if (later.score * kRivalFactor >= chosen.score) return true;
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
