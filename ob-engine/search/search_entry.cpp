#include "search/search_entry.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <unordered_map>

#include "core/request_guard.h"
#include "json/json_value.h"
#include "json/writer.h"
#include "runtime/text_forms.h"
#include "search/capability_scoring.h"
#include "search/direction.h"
#include "search/domain_twins.h"
#include "search/index_building.h"
#include "search/query_reading.h"
#include "search/reading_index.h"
#include "text/unicode_text.h"
#include "text/utf8.h"

namespace ob::search {
namespace {

constexpr float kNameCoverageBonus = 3.0F;
constexpr float kExactKeyBonus = 10.0F;
constexpr float kNameContainsBonus = 3.0F;
constexpr std::size_t kMinNameQueryChars = 3;
constexpr std::size_t kSnippetChars = 160;

using BestWeights = std::unordered_map<std::string, float>;

BestWeights best_match_weights(std::span<const std::vector<WordMatch>> lists) {
  BestWeights best;
  for (const std::vector<WordMatch>& list : lists)
    for (const WordMatch& match : list) {
      float& weight = best[match.text];
      weight = std::max(weight, match.weight);
    }
  return best;
}

// The best match weights of the query's words by the side of its direction: what it asks (all
// of it when it writes no direction) and what it is given.
struct QueryParts {
  BestWeights asked;
  BestWeights given;
};

QueryParts query_parts(const QueryReading& reading) {
  MatchLists asked;
  MatchLists given;
  for (std::size_t l = 0; l < reading.words.size(); ++l)
    (reading.sides[l] == Side::Given ? given : asked).push_back(reading.words[l]);
  return {best_match_weights(asked), best_match_weights(given)};
}

float summed_weights(const std::vector<std::string>& words, const BestWeights& best) {
  float sum = 0.0F;
  for (const std::string& word : words)
    if (const auto found = best.find(word); found != best.end()) sum += found->second;
  return sum;
}

// A name that says what the capability takes after "from" is covered by what the query asks and
// by what it is given: "percentage overshoot" names the overshoot that one capability gives, not
// the one that another takes.
float name_coverage(const NameWords& name, const BestWeights& best, const QueryParts& parts) {
  const float sum = name.given.empty()
                        ? summed_weights(name.words, best)
                        : summed_weights(name.asked, parts.asked) + summed_weights(name.given, parts.given);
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

// The capability's key, abbreviation or other name typed whole ("static gain" of the DC gain).
bool typed_as_name(const CapabilityEntry& entry, const std::string& lq, const std::string& typed) {
  std::string typed_key = lq;
  std::replace(typed_key.begin(), typed_key.end(), ' ', '_');
  return is_typed_key(entry.key, typed_key) ||
         std::find(entry.other_names.begin(), entry.other_names.end(), typed) != entry.other_names.end();
}

// The text holds the formula with its letters renamed one for one ("AP + PA' = -Q" is the
// formula "AX + XA' = -Q" solved for P): the same marks in the same places, and each letter of
// the formula always the same letter of the text.
bool holds_renamed(const std::string& text, const std::string& formula) {
  const auto letter = [](char c) { return c >= 'a' && c <= 'z'; };
  for (std::size_t at = 0; at + formula.size() <= text.size(); ++at) {
    std::unordered_map<char, char> to;
    std::unordered_map<char, char> from;
    bool same = true;
    for (std::size_t i = 0; i < formula.size() && same; ++i) {
      const char f = formula[i];
      const char t = text[at + i];
      if (!letter(f) || !letter(t)) {
        same = f == t;
        continue;
      }
      same = to.emplace(f, t).first->second == t && from.emplace(t, f).first->second == f;
    }
    if (same) return true;
  }
  return false;
}

// The largest share of the query's units that one of the capability's names takes where the
// query holds it: a name in words read through inflections and misspellings ("controlability",
// "LQR controller") the way round it is written, a formula as written, white space aside, outside
// what the query is given ("compute e^At at t = 1").
float held_name_share(const ReadingIndex& index, const CapabilityEntry& entry, const QueryReading& reading) {
  float share = 0.0F;
  for (const DirectedUnits& name : entry.worded_names)
    share = std::max(share, name_share(index, reading.units, reading.last_typed, name));
  const std::size_t units = reading.units.units.size();
  if (units == 0) return share;
  for (const auto& [formula, formula_units] : entry.formula_names)
    if (holds_renamed(reading.formula_text, formula))
      share = std::max(share, std::min(1.0F, static_cast<float>(formula_units) / static_cast<float>(units)));
  return share;
}

float key_or_name_bonus(const ReadingIndex& index, const CapabilityEntry& entry, const std::string& lq,
                        const std::string& typed, const QueryReading& reading) {
  if (lq.empty()) return 0.0F;
  if (typed_as_name(entry, lq, typed)) return kExactKeyBonus;
  // A name held in a longer query earns the bonus of a name typed whole in the share it takes.
  const float worded = held_name_share(index, entry, reading) * kExactKeyBonus;
  if (text::code_point_count(lq) >= kMinNameQueryChars &&
      text::to_lower_full(entry.name).find(lq) != std::string::npos)
    return std::max(worded, kNameContainsBonus);
  return worded;
}

void add_bonuses(const ReadingIndex& index, std::string_view q, const QueryReading& reading,
                 const BestWeights& best, std::vector<Candidate>& candidates) {
  const std::string lq = text::to_lower_full(text::trim_white_space(q));
  const std::string typed = typed_whole(lq);
  const QueryParts parts = query_parts(reading);
  for (Candidate& candidate : candidates) {
    const NameWords& name = index.name_words[candidate.entry];
    if (!name.words.empty()) candidate.score = name_coverage(name, best, parts) + candidate.score;
    candidate.score += key_or_name_bonus(index, index.entries[candidate.entry], lq, typed, reading);
  }
}

// The phrases' best products join the base scores; a capability that only a phrase reaches
// becomes a candidate.
void add_phrase_scores(const ReadingIndex& index, const MatchLists& phrases,
                       std::vector<Candidate>& candidates) {
  if (phrases.empty()) return;
  std::vector<float> sums =
      best_products(index.entries.size(), index.phrases.postings, index.phrases.weights, phrases);
  for (Candidate& candidate : candidates) {
    candidate.score += sums[candidate.entry];
    sums[candidate.entry] = 0.0F;
  }
  for (std::size_t entry = 0; entry < sums.size(); ++entry)
    if (sums[entry] > 0.0F) candidates.push_back(Candidate{entry, sums[entry]});
}

bool names_one_of(const std::vector<WordMatch>& list, const WordSet& symbols) {
  return std::any_of(list.begin(), list.end(), [&](const WordMatch& m) { return symbols.contains(m.text); });
}

// A symbol written on the side of a direction where the capability has it the other way round
// ("Ti Td to Ki Kd" gives Ti and Td, which the parallel-to-standard conversion gives) is not
// held; a symbol it has on both sides, or on the side written, is. So with the names of its
// quantities.
bool holds_as_written(const CapabilityEntry& entry, const std::vector<WordMatch>& list, Side side) {
  if (side == Side::Unsaid) return true;
  const bool given = side == Side::Given;
  const auto held = [&](const WordSet& own, const WordSet& other) {
    return names_one_of(list, own) || !names_one_of(list, other);
  };
  // A quantity named in words on the wrong side ("overshoot to damping ratio" of the overshoot
  // from the damping ratio) is not held either.
  return held(given ? entry.takes : entry.gives, given ? entry.gives : entry.takes) &&
         held(given ? entry.takes_named : entry.gives_named, given ? entry.gives_named : entry.takes_named);
}

// A capability that holds only part of what the query asks for is that much less likely what it
// asks: its score is weighed by the share of the query's word weight that it holds. A symbol
// written with its value is given: "Kp=3 Ki=2 Kd=1 ... poles" is not held by the PI design that
// gives Kp and Ki.
void weigh_by_held_share(const ReadingIndex& index, const QueryReading& reading,
                         std::vector<Candidate>& candidates) {
  const std::vector<float> shares =
      held_shares(index.entries.size(), index.postings, index.word_weights, reading.words,
                  [&](std::size_t list, std::size_t entry) {
                    const Side side = reading.valued[list] != 0 ? Side::Given : reading.sides[list];
                    return holds_as_written(index.entries[entry], reading.words[list], side);
                  });
  for (Candidate& candidate : candidates) candidate.score *= shares[candidate.entry];
}

// A symbol written as an English word ("stable", "poles") names a quantity, read by the names of
// the quantities: a symbol is a short word, a Greek letter's name or one written with "_".
bool reads_as_symbol(const std::string& word) {
  constexpr std::string_view kGreek[] = {"alpha", "sigma", "theta", "omega", "gamma", "delta", "lambda"};
  return word.size() <= 4 || word.find('_') != std::string::npos ||
         std::find(std::begin(kGreek), std::end(kGreek), word) != std::end(kGreek);
}

// Where the capability has a word the query writes on a side: +1 on that side only, -1 on the
// other side only, 0 on both or neither. Its symbols are read before the names of its quantities.
int side_agreement(const ReadingIndex& index, const CapabilityEntry& entry, const std::string& word,
                   Side side) {
  const auto agreement = [&](const WordSet& takes, const WordSet& gives) {
    const bool taken = takes.contains(word);
    const bool given = gives.contains(word);
    if (taken == given) return 0;
    return taken == (side == Side::Given) ? 1 : -1;
  };
  const int by_symbol = reads_as_symbol(word) ? agreement(entry.takes, entry.gives) : 0;
  if (by_symbol != 0 || index.common_quantity_words.contains(word)) return by_symbol;
  return agreement(entry.takes_named, entry.gives_named);
}

// A capability that takes what the query gives and gives what it asks is what it asks more likely
// than a sibling that reads it the other way round ("15% overshoot, which zeta" of the damping
// ratio from the overshoot, not the overshoot from the damping ratio): its score is weighed by the
// square root of (1 + the words it has on their side) / (1 + the words it has on the other side).
void weigh_by_written_sides(const ReadingIndex& index, const QueryReading& reading,
                            std::vector<Candidate>& candidates) {
  if (reading.written.empty()) return;
  for (Candidate& candidate : candidates) {
    int with = 0;
    int against = 0;
    for (const auto& [word, side] : reading.written) {
      const int agreement = side_agreement(index, index.entries[candidate.entry], word, side);
      with += agreement > 0 ? 1 : 0;
      against += agreement < 0 ? 1 : 0;
    }
    candidate.score *= std::sqrt(static_cast<float>(1 + with) / static_cast<float>(1 + against));
  }
}

// A capability of the other time domain than the query's notation says ("lyapunov x[k+1] = A x[k]"
// of the continuous Lyapunov equation), or that has the letters the query writes only in the other
// case ("LQR for x[k+1] = A x[k] + B u[k]" of the scalar LQR's a and b), is its twin's less likely.
constexpr float kOtherNotation = 0.5F;

bool of_other_domain(const CapabilityEntry& entry, Domain domain) {
  return domain != Domain::Unsaid && entry.domain != Domain::Unsaid && entry.domain != domain;
}

bool of_other_case(const CapabilityEntry& entry, const std::string& letters) {
  int same = 0;
  int other = 0;
  for (const char letter : letters) {
    const char flipped =
        letter >= 'a' ? static_cast<char>(letter - 'a' + 'A') : static_cast<char>(letter - 'A' + 'a');
    if (entry.letters.find(letter) != std::string::npos)
      ++same;
    else if (entry.letters.find(flipped) != std::string::npos)
      ++other;
  }
  return other > same;
}

void weigh_by_notation(const ReadingIndex& index, const QueryReading& reading,
                       std::vector<Candidate>& candidates) {
  carry_to_domain_twins(index, reading.domain, candidates);
  for (Candidate& candidate : candidates) {
    const CapabilityEntry& entry = index.entries[candidate.entry];
    if (of_other_domain(entry, reading.domain)) candidate.score *= kOtherNotation;
    if (of_other_case(entry, reading.letters)) candidate.score *= kOtherNotation;
  }
}

json::Value score_number(float score) {
  const double rounded = std::round(static_cast<double>(score) * 1000.0) / 1000.0;
  if (!std::isfinite(rounded)) return json::Value();
  return json::Value::number(rt::float_repr(rounded));
}

std::string snippet(const CapabilityEntry& entry, const BestWeights& matched) {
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

json::Value search_result(const CapabilityEntry& entry, float score, const BestWeights& matched) {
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
  const QueryReading reading = read_query(*index, q);
  std::vector<Candidate> candidates = score_capabilities(*index, reading.words);
  add_phrase_scores(*index, reading.phrases, candidates);
  weigh_by_held_share(*index, reading, candidates);
  const BestWeights matched = best_match_weights(reading.words);
  add_bonuses(*index, q, reading, matched, candidates);
  weigh_by_written_sides(*index, reading, candidates);
  weigh_by_notation(*index, reading, candidates);
  sort_candidates(*index, candidates);
  if (candidates.size() > limit) candidates.resize(limit);
  json::Value results = json::Value::array();
  for (const Candidate& candidate : candidates)
    results.push_back(search_result(index->entries[candidate.entry], candidate.score, matched));
  return json::write(results);
}

}  // namespace ob::search
