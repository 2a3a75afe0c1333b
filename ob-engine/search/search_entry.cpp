#include "search/search_entry.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "core/request_guard.h"
#include "json/json_value.h"
#include "json/writer.h"
#include "runtime/text_forms.h"
#include "search/capability_scoring.h"
#include "search/index_building.h"
#include "search/reading_index.h"
#include "text/unicode_text.h"
#include "text/utf8.h"
#include "words/tokenizer.h"
#include "words/word_normal_form.h"

namespace ob::search {
namespace {

constexpr float kNameCoverageBonus = 3.0F;
constexpr float kExactKeyBonus = 10.0F;
constexpr float kNameContainsBonus = 3.0F;
constexpr std::size_t kMinNameQueryChars = 3;
constexpr std::size_t kSnippetChars = 160;

struct QueryWord {
  std::string text;  // lower case, apostrophes removed
  bool typing;
};

bool ends_in_white_space(std::string_view q) {
  bool white = false;
  text::for_each_code_point(q,
                            [&](char32_t c, std::size_t, std::size_t) { white = text::is_white_space(c); });
  return white;
}

std::vector<QueryWord> query_words(std::string_view q) {
  std::vector<QueryWord> words;
  for (const words::Token& token : words::tokenize_text(q)) {
    if (token.kind != words::TokenKind::Word) continue;
    std::string word = token.lower;
    std::erase(word, '\'');
    words.push_back(QueryWord{std::move(word), false});
    if (words.size() == kMaxQueryWords) break;
  }
  if (!words.empty() && !ends_in_white_space(q)) words.back().typing = true;
  return words;
}

// One list per word; a word joined by "-" or "_" also gets one per piece of two bytes or more,
// so that "pid-tuning" and a key typed as "ctrl_lqr" find the words they are made of.
MatchLists match_lists(const ReadingIndex& index, const std::vector<QueryWord>& words) {
  MatchLists lists;
  for (const QueryWord& word : words) {
    if (words::is_stop_word(word.text) && !word.typing) continue;
    lists.push_back(fuzzy_match(index.vocabulary, words::normalise_word(word.text), word.typing));
    if (word.text.find_first_of("-_") == std::string::npos) continue;
    for (const std::string_view piece : words::word_pieces(word.text, "-_"))
      if (piece.size() >= 2)
        lists.push_back(fuzzy_match(index.vocabulary, words::normalise_word(piece), false));
  }
  return lists;
}

std::unordered_map<std::string, float> best_match_weights(const MatchLists& lists) {
  std::unordered_map<std::string, float> best;
  for (const std::vector<WordMatch>& list : lists)
    for (const WordMatch& match : list) {
      float& weight = best[match.text];
      weight = std::max(weight, match.weight);
    }
  return best;
}

float name_coverage(const NameWords& name, const std::unordered_map<std::string, float>& best) {
  float sum = 0.0F;
  for (const std::string& word : name.words)
    if (const auto found = best.find(word); found != best.end()) sum += found->second;
  return sum * kNameCoverageBonus / static_cast<float>(name.words.size());
}

// The key as written, or without the model's prefix: "lqr" is ctrl_lqr's own abbreviation, as
// "dlqr" is ctrl_dlqr's.
bool is_typed_key(const std::string& key, const std::string& typed) {
  const std::string lower = text::to_lower_full(key);
  const std::size_t prefix = lower.find('_');
  return lower == typed ||
         (prefix != std::string::npos && lower.compare(prefix + 1, std::string::npos, typed) == 0);
}

float key_or_name_bonus(const CapabilityEntry& entry, const std::string& lq, const std::string& typed) {
  if (lq.empty()) return 0.0F;
  std::string typed_key = lq;
  std::replace(typed_key.begin(), typed_key.end(), ' ', '_');
  // The capability's key, abbreviation or other name typed whole ("static gain" of the DC gain).
  if (is_typed_key(entry.key, typed_key) ||
      std::find(entry.other_names.begin(), entry.other_names.end(), typed) != entry.other_names.end())
    return kExactKeyBonus;
  if (text::code_point_count(lq) >= kMinNameQueryChars &&
      text::to_lower_full(entry.name).find(lq) != std::string::npos)
    return kNameContainsBonus;
  return 0.0F;
}

void add_bonuses(const ReadingIndex& index, std::string_view q,
                 const std::unordered_map<std::string, float>& best, std::vector<Candidate>& candidates) {
  const std::string lq = text::to_lower_full(text::trim_white_space(q));
  const std::string typed = typed_whole(lq);
  for (Candidate& candidate : candidates) {
    const NameWords& name = index.name_words[candidate.entry];
    if (!name.words.empty()) candidate.score = name_coverage(name, best) + candidate.score;
    candidate.score += key_or_name_bonus(index.entries[candidate.entry], lq, typed);
  }
}

json::Value score_number(float score) {
  const double rounded = std::round(static_cast<double>(score) * 1000.0) / 1000.0;
  if (!std::isfinite(rounded)) return json::Value();
  return json::Value::number(rt::float_repr(rounded));
}

std::string snippet(const CapabilityEntry& entry, const std::unordered_map<std::string, float>& matched) {
  const std::string* source = &entry.summary;
  for (std::size_t i = 0; i < entry.sentences.size() && !matched.empty(); ++i) {
    const std::vector<std::string>& words = entry.sentence_words[i];
    if (std::any_of(words.begin(), words.end(), [&](const std::string& w) { return matched.contains(w); })) {
      source = &entry.sentences[i];
      break;
    }
  }
  if (text::code_point_count(*source) <= kSnippetChars) return *source;
  return source->substr(0, text::byte_offset_of_char(*source, kSnippetChars)) + "\u2026";
}

json::Value search_result(const CapabilityEntry& entry, float score,
                          const std::unordered_map<std::string, float>& matched) {
  return json::Value::object({{"key", json::Value::string(entry.key)},
                              {"name", json::Value::string(entry.name)},
                              {"kind", json::Value::string(entry.kind)},
                              {"topic", json::Value::string(entry.topic)},
                              {"score", score_number(score)},
                              {"snippet", json::Value::string(snippet(entry, matched))}});
}

}  // namespace

std::string search_capabilities(const core::Pack& pack, std::string_view query, std::size_t limit) {
  if (std::holds_alternative<core::RequestRefusal>(
          core::guard_request(pack, query, core::RequestSyntax::Text)))
    return "[]";
  const SharedReadingIndex index = reading_index(pack);
  const std::string_view q = query.substr(0, text::byte_offset_of_char(query, kMaxQueryChars));
  const MatchLists lists = match_lists(*index, query_words(q));
  std::vector<Candidate> candidates = score_capabilities(*index, lists);
  const std::unordered_map<std::string, float> matched = best_match_weights(lists);
  add_bonuses(*index, q, matched, candidates);
  sort_candidates(*index, candidates);
  if (candidates.size() > limit) candidates.resize(limit);
  json::Value results = json::Value::array();
  for (const Candidate& candidate : candidates)
    results.push_back(search_result(index->entries[candidate.entry], candidate.score, matched));
  return json::write(results);
}

}  // namespace ob::search
