#include "ask/ask_entry.h"

#include <algorithm>
#include <array>
#include <optional>
#include <unordered_set>
#include <variant>

#include "ask/ask_result.h"
#include "ask/ask_trace.h"
#include "ask/asked_result.h"
#include "ask/binding.h"
#include "ask/inverse_twins.h"
#include "ask/misspelt_words.h"
#include "ask/named_capabilities.h"
#include "ask/negated_pages.h"
#include "ask/pack_text_words.h"
#include "ask/question_words.h"
#include "ask/reading.h"
#include "ask/shortened_words.h"
#include "ask/standard_form_pages.h"
#include "ask/symbol_spelling.h"
#include "ask/terms_reading.h"
#include "ask/time_domains.h"
#include "ask/value_context.h"
#include "ask/value_words.h"
#include "ask/written_braces.h"
#include "ask/written_labels.h"
#include "ask/written_latex.h"
#include "ask/written_plane_mappings.h"
#include "ask/written_rows.h"
#include "ask/written_scalar_state_equations.h"
#include "ask/written_shorthands.h"
#include "ask/written_zero_pole_gain.h"
#include "core/answer.h"
#include "core/request_guard.h"
#include "forms/form_matching.h"
#include "forms/input_json.h"
#include "forms/question_values.h"
#include "json/writer.h"
#include "search/capability_scoring.h"
#include "search/reading_index.h"
#include "text/utf8.h"
#include "words/word_normal_form.h"

namespace ob::ask {
namespace {

using words::Token;
using words::TokenKind;

constexpr std::size_t kMaxFormMatches = 17;
constexpr std::size_t kMaxQueryWords = 60;
constexpr std::size_t kMaxCandidates = 12;
constexpr float kCandidateThreshold = 0.3F;
constexpr float kAnswerFactor = 1.5F;
constexpr std::size_t kMaxAlternatives = 4;
constexpr std::size_t kMinWordingLength = 11;

constexpr std::array<std::string_view, 27> kMeaningChangingWords = {
    "no",         "not",           "nor",
    "cant",       "dont",          "isnt",
    "wont",       "omit",          "never",
    "arent",      "except",        "ignore",
    "rather",     "cannot",        "doesnt",
    "without",    "neither",       "instead",
    "neglect",    "ignoring",      "shouldnt",
    "omitting",   "excluding",     "clockwise",
    "neglecting", "anticlockwise", "counterclockwise"};

constexpr std::string_view kUnansweredForm =
    "This documented question is not answered by the package: see the capability's guide for what it "
    "computes.";

struct FormMatch {
  const forms::FormTemplate* form;
  core::RequestInputs inputs;
};

std::string form_text(const FormMatch& match) {
  if (!match.form->key.empty()) return match.form->key;
  return "!" + match.form->outcome;
}

bool same_inputs(const core::RequestInputs& a, const core::RequestInputs& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].first != b[i].first ||
        forms::input_value_to_json(a[i].second) != forms::input_value_to_json(b[i].second))
      return false;
  return true;
}

std::vector<FormMatch> form_matches(const search::ReadingIndex& index, std::span<const Token> trimmed) {
  std::vector<FormMatch> matches;
  for (const forms::FormTemplate& form : index.form_templates) {
    std::optional<core::RequestInputs> inputs = forms::match_form_template(form, trimmed);
    if (!inputs) continue;
    matches.push_back(FormMatch{&form, std::move(*inputs)});
    if (matches.size() == kMaxFormMatches) break;
  }
  // A documented question that a keyed form reads names its capability: a keyless counter-example
  // matching the same words must not turn that reading into a refusal.
  if (std::any_of(matches.begin(), matches.end(), [](const FormMatch& m) { return !m.form->key.empty(); }))
    std::erase_if(matches, [](const FormMatch& m) { return m.form->key.empty(); });
  return matches;
}

bool matches_agree(const std::vector<FormMatch>& matches, const std::vector<std::string>& texts) {
  if (texts.size() != 1) return false;
  const FormMatch& first = matches.front();
  return std::all_of(matches.begin(), matches.end(), [&](const FormMatch& m) {
    return m.form->target == first.form->target && same_inputs(m.inputs, first.inputs);
  });
}

std::vector<std::string> distinct_texts(const std::vector<FormMatch>& matches) {
  std::vector<std::string> texts;
  for (const FormMatch& match : matches) texts.push_back(form_text(match));
  std::sort(texts.begin(), texts.end());
  texts.erase(std::unique(texts.begin(), texts.end()), texts.end());
  return texts;
}

json::Value with_member(json::Value result, std::string name, json::Value value) {
  result.set(std::move(name), std::move(value));
  return result;
}

json::Value keyed_form_reading(const core::Pack& pack, const FormMatch& match,
                               std::span<const Token> tokens) {
  Reading reading;
  reading.key = match.form->key;
  reading.inputs = match.inputs;
  reading.target = match.form->target;
  if (const core::ProcedureSpec* procedure = core::find_procedure(pack.procedures, reading.key))
    reading.target = read_asked_result(pack, *procedure, tokens);
  return answer_record(pack, reading, "form", {});
}

json::Value disagreeing_forms(const core::Pack& pack, std::vector<std::string> texts) {
  std::erase_if(texts, [](const std::string& text) { return text.starts_with("!"); });
  json::Value result =
      ask_failure(kAmbiguous,
                  "This question matches documented questions of different capabilities, or reads "
                  "its values differently: choose one.");
  result.set("alternatives", json::Value::array(alternative_entries(pack, texts)));
  return with_member(std::move(result), "reading", json::Value::string("form"));
}

// The word itself; an adjective in "-ble" also finds its noun in "-bility", so that "is it
// stable?" reaches the stability tests as "stability" does.
std::vector<search::WordMatch> word_matches(std::string word) {
  std::vector<search::WordMatch> matches;
  if (word.size() > 4 && word.ends_with("ble"))
    matches.push_back(search::WordMatch{word.substr(0, word.size() - 2) + "ility", 1.0F});
  matches.insert(matches.begin(), search::WordMatch{std::move(word), 1.0F});
  return matches;
}

// An order written with its ordinal against the number ("2nd-order" is the number 2 and the label
// "nd-order"): the order as the pages spell it ("second-order").
std::optional<std::string> spelled_order(std::span<const Token> tokens, std::size_t i) {
  const std::string_view ending = ordinal_ending(tokens[i].lower);
  if (ending.empty() || i == 0 || tokens[i].space_before || tokens[i - 1].kind != TokenKind::Number ||
      tokens[i].lower != std::string(ending) + "-order")
    return std::nullopt;
  const double n = tokens[i - 1].value;
  const std::span<const std::string_view> ordinals = spelled_ordinals();
  if (n < 1 || n > static_cast<double>(ordinals.size()) || n != static_cast<double>(static_cast<int>(n)))
    return std::nullopt;
  return std::string(ordinals[static_cast<std::size_t>(n) - 1]) + "-order";
}

// The words a question's word ranks the capabilities by, as the reader reads it elsewhere: Greek
// letters as the symbols spell them ("ζ" is zeta, "ωn" wn) and an abbreviation as the words it
// shortens ("freq resp", "PO").
std::vector<std::string> ranking_words(std::string written) {
  std::erase(written, '\'');
  if (written != "ω") written = spelled_as_symbols_are(std::move(written));
  return spelled_out(written);
}

// The question's words that rank the capabilities; a label ("plant 2", "problem 3"), a number's
// unit of time, the signals of state equations written one per state ("x1" is no first peak) and
// the "large" of "how large" name none. An order written "2nd-order" ranks as "second-order" does.
search::MatchLists query_words(const core::Pack& pack, std::span<const Token> trimmed) {
  search::MatchLists lists;
  std::unordered_set<std::string> seen;
  const TakenTokens labels = written_labels(pack, trimmed);
  const std::optional<ScalarStateModel> model = written_scalar_state_model(trimmed);
  for (std::size_t i = 0; i < trimmed.size(); ++i) {
    const Token& token = trimmed[i];
    const std::optional<std::string> order = spelled_order(trimmed, i);
    if (token.kind != TokenKind::Word || (labels[i] && !order) || time_unit_of_number(trimmed, i) ||
        (model && writes_signal_at(*model, i)) || asks_how_large(trimmed, i))
      continue;
    for (std::string word : ranking_words(order.value_or(token.lower))) {
      word = words::normalise_word(word);
      if (words::is_stop_word(word) || !seen.insert(word).second) continue;
      lists.push_back(word_matches(std::move(word)));
    }
    if (lists.size() >= kMaxQueryWords) break;
  }
  return lists;
}

std::vector<Reading> procedure_readings(const search::ReadingIndex& index, const core::Pack& pack,
                                        std::span<const Token> tokens,
                                        std::span<const search::Candidate> candidates,
                                        const std::vector<std::string>& wordings) {
  std::vector<Reading> readings;
  const float best = candidates.front().score;
  for (std::size_t c = 0; c < candidates.size() && c < kMaxCandidates; ++c) {
    if (candidates[c].score < kCandidateThreshold * best) break;
    const core::ProcedureSpec* procedure =
        core::find_procedure(pack.procedures, index.entries[candidates[c].entry].key);
    if (procedure == nullptr) continue;
    Reading reading = bind_question(index, pack, *procedure, tokens);
    reading.score = candidates[c].score + reading.fit;
    for (const std::string& wording : wordings)
      if (wording.size() >= kMinWordingLength && wording.starts_with("the wording"))
        reading.doubts.push_back(wording);
    readings.push_back(std::move(reading));
  }
  return readings;
}

// "don't agree", "doesn't match": how the asker's own answer compares, no change to what is
// asked.
bool negates_an_agreement(std::span<const Token> tokens, std::size_t i) {
  static constexpr std::array<std::string_view, 4> kAgreeing = {"agree", "match", "agrees", "matches"};
  return i + 1 < tokens.size() &&
         std::find(kAgreeing.begin(), kAgreeing.end(), tokens[i + 1].lower) != kAgreeing.end();
}

const search::CapabilityEntry* entry_of(const search::ReadingIndex& index, const std::string& key) {
  const auto found = std::find_if(index.entries.begin(), index.entries.end(),
                                  [&](const search::CapabilityEntry& entry) { return entry.key == key; });
  return found == index.entries.end() ? nullptr : &*found;
}

// The negation at `i` leaves the reading's result as asked: it negates what another page does
// ("no prewarping" on the plain Tustin page).
bool negates_beside_the_reading(const search::ReadingIndex& index, std::span<const Token> tokens,
                                std::size_t i, const Reading& reading) {
  const search::CapabilityEntry* entry = entry_of(index, reading.key);
  return entry != nullptr && negates_another_page(index, *entry, tokens, i);
}

// A direction the page's results are counted in ("clockwise" of the Nyquist criterion's net
// clockwise encirclements) is the page's own word, no change of what is asked; the other direction
// ("counterclockwise", "counter-clockwise") keeps its doubt.
bool counted_in_by_the_page(const core::Pack& pack, std::span<const Token> tokens, std::size_t i,
                            const Reading& reading) {
  static constexpr std::array<std::string_view, 3> kDirections = {"clockwise", "anticlockwise",
                                                                  "counterclockwise"};
  const core::ProcedureSpec* procedure = core::find_procedure(pack.procedures, reading.key);
  if (procedure == nullptr ||
      std::find(kDirections.begin(), kDirections.end(), tokens[i].lower) == kDirections.end())
    return false;
  return std::any_of(procedure->outputs.begin(), procedure->outputs.end(),
                     [&](const core::OutputSpec& output) {
                       const SharedTokens meaning = text_tokens(output.meaning);
                       return std::any_of(meaning->begin(), meaning->end(),
                                          [&](const Token& t) { return t.lower == tokens[i].lower; });
                     });
}

// The first word that may change the meaning, of those the reading does not leave as asked, doubts
// it; "no" of "no more than" bounds a value, which the value reading reads or doubts.
void add_meaning_changing_doubt(const core::Pack& pack, const search::ReadingIndex& index,
                                std::span<const Token> tokens, Reading& reading) {
  for (std::size_t i = 0; i < tokens.size(); ++i)
    for (const std::string& word : word_pieces(tokens.subspan(i, 1))) {
      if (std::find(kMeaningChangingWords.begin(), kMeaningChangingWords.end(), word) ==
              kMeaningChangingWords.end() ||
          negates_an_agreement(tokens, i) || opens_a_negated_comparison(tokens, i) ||
          negates_beside_the_reading(index, tokens, i, reading) ||
          counted_in_by_the_page(pack, tokens, i, reading))
        continue;
      reading.doubts.push_back("the word '" + word +
                               "' changes the meaning in a way this reader does not read");
      return;
    }
}

json::Value complete_reading_result(const core::Pack& pack, const std::vector<Reading>& ranked,
                                    std::size_t chosen) {
  const Reading& s = ranked[chosen];
  std::vector<std::string> contenders;
  for (std::size_t r = chosen + 1; r < ranked.size(); ++r)
    if (ranked[r].complete() && close_rival(pack, s, ranked[r])) contenders.push_back(ranked[r].key);
  if (contenders.empty()) {
    const Reading& top = ranked.front();
    // A top reading that leaves a value of the question unplaced reads less of it than the
    // complete one, whatever its words: it is no other reading of the question.
    if (top.key == s.key || s.score * kAnswerFactor > top.score || top.unread > 0)
      return answer_record(pack, s, "reader", {});
    const std::vector<std::string> other{s.key};
    json::Value record = answer_record(pack, top, "reader", alternative_entries(pack, other, ranked));
    make_ambiguous(record, "This could be " + capability_name_kind(pack, top.key).name + " or " +
                               capability_name_kind(pack, s.key).name + ": choose one.");
    return record;
  }
  json::Value record = answer_record(pack, s, "reader", alternative_entries(pack, contenders, ranked));
  std::vector<std::string> keys{s.key};
  keys.insert(keys.end(), contenders.begin(), contenders.end());
  make_ambiguous(
      record, "This question can be read by several capabilities (" + joined(keys, ", ") + "): choose one.");
  return record;
}

// How well a capability's name covers the words the question asks for: the asked words its whole
// name holds, then those the head of its name holds ("step response" is the head of "Step
// response of a transfer function at a given time", and no head words of "DC gain and final value
// of a step response").
// The head words of the name, and those of the other name written in parentheses after a word
// ("Eigenvalues (poles) of a state matrix" is headed by eigenvalues and by poles).
std::vector<std::string> head_words_with_other_names(const std::string& name) {
  std::vector<std::string> head = name_head_words(name);
  const std::size_t open = name.find('(');
  const std::size_t close = name.find(')', open);
  if (open == std::string::npos || close == std::string::npos) return head;
  const std::size_t word = name.find_last_of(' ', open == 0 ? 0 : open - 1);
  const std::size_t kept = word == std::string::npos ? 0 : word + 1;
  const std::string other =
      name.substr(0, kept) + name.substr(open + 1, close - open - 1) + name.substr(close + 1);
  for (std::string& w : name_head_words(other))
    if (std::find(head.begin(), head.end(), w) == head.end()) head.push_back(std::move(w));
  return head;
}

std::pair<std::size_t, std::size_t> name_cover(const core::Pack& pack, const std::string& key,
                                               const WordSet& asked) {
  const std::string& name = capability_name_kind(pack, key).name;
  const std::vector<std::string> pieces = text_word_pieces(name);
  const std::vector<std::string> name_words = label_word_pieces(pieces);
  const std::vector<std::string> head = head_words_with_other_names(name);
  const auto covered = [&](const std::vector<std::string>& words) {
    return static_cast<std::size_t>(std::count_if(asked.begin(), asked.end(), [&](const std::string& w) {
      return std::find(words.begin(), words.end(), w) != words.end();
    }));
  };
  return {covered(name_words), covered(head)};
}

// A reading that lacks only inputs, of the capability the question names better than the complete
// reading `s`, asks for what it lacks: "step response: num = [2], den = [1, 3, 2]" is the step
// response without its time, never the DC gain. One that places none of the values `s` places is
// no reading of them ("the steady-state gain of G(s) = ..." gives no A, B, C of a state-space DC
// gain, whatever the "state" of "steady-state").
const Reading* named_incomplete_reading(const core::Pack& pack, std::span<const Token> tokens,
                                        const std::vector<Reading>& ranked, const Reading& s,
                                        const std::vector<std::string>& named) {
  const std::vector<std::string> asked_words = asked_phrase_words(tokens);
  const std::vector<std::string> pieces = label_word_pieces(asked_words);
  const WordSet asked(pieces.begin(), pieces.end());
  if (asked.empty()) return nullptr;
  // The words that ask for the complete reading's own result name no capability the question does
  // not name whole ("at what gains" of the breakaway points' gains is no root-locus gain at a test
  // point; "root locus gain at a point: ..." is).
  WordSet asked_of_others = asked;
  if (const std::optional<std::vector<std::string>> result = target_meaning_words(pack, s))
    for (const std::string& w : *result) asked_of_others.erase(w);
  for (const Reading& r : ranked) {
    if (r.key == s.key || !r.doubts.empty() || r.unread != 0 || r.needs.empty() ||
        (r.inputs.empty() && !s.inputs.empty()) || !(r.score * kAnswerFactor > s.score))
      continue;
    const WordSet& words =
        std::find(named.begin(), named.end(), r.key) != named.end() ? asked : asked_of_others;
    if (name_cover(pack, r.key, words) > name_cover(pack, s.key, words)) return &r;
  }
  return nullptr;
}

bool doubts_word(const Reading& reading, const std::string& word) {
  return std::find(reading.unknown_words.begin(), reading.unknown_words.end(), word) !=
         reading.unknown_words.end();
}

// The reading reads more of the question than the page, which doubts words it writes: it leaves
// no more values unplaced and lacks no more inputs, and doubts fewer words, each one the page
// doubts too; or, where the page leaves values unplaced, it places them all, lacks nothing and
// doubts no more words than the page. A reading that doubts other words the page knows reads
// another part of the question ("rise time and BW" is the rise time's, doubting "BW"), and a
// sibling the question does not tell from the page keeps that doubt.
bool reads_more_than(const Reading& r, const Reading& page) {
  if (r.key == page.key || r.unread > page.unread || r.needs.size() > page.needs.size()) return false;
  // A sibling the question does not tell from the page stays doubted there ("peak settling time").
  if (untold_from(r, page.key)) return false;
  const auto page_doubts = [&](const std::string& w) { return doubts_word(page, w); };
  const bool fewer = r.unknown_words.size() < page.unknown_words.size() &&
                     std::all_of(r.unknown_words.begin(), r.unknown_words.end(), page_doubts);
  const bool places_all = r.unread == 0 && r.needs.empty();
  return fewer || (places_all && page.unread > 0 && r.unknown_words.size() <= page.unknown_words.size());
}

// The question writes the word that tells the reading's capability from the page's sibling, and
// nothing that tells the page back, and the reading is complete: "exact Ts"
// names the settling time by "Ts" but asks for the exact one.
bool tells_itself_from(const Reading& r, const Reading& page) {
  return r.key != page.key && key_listed(r.told_siblings, page.key) &&
         !key_listed(page.told_siblings, r.key) && r.complete();
}

// The first reading that reads more of the question than the named page, which doubts words the
// question writes: "c2d" names the zero-order hold, but "Tustin c2d: num = ..., den = ..., T =
// 0.1" is the Tustin discretization's, "exact Ts" the exact settling time's, "eig(A - BK): A =
// ..., B = ..., K = ..." the closed-loop poles under state feedback, and "poles for 10% overshoot
// and a 2% settling time of 2 s" no settling time's.
std::optional<std::size_t> reading_outreading(const Reading& page, const std::vector<Reading>& ranked) {
  if (page.unknown_words.empty()) {
    for (std::size_t r = 0; r < ranked.size(); ++r)
      if (tells_itself_from(ranked[r], page)) return r;
    return std::nullopt;
  }
  for (std::size_t r = 0; r < ranked.size(); ++r)
    if (reads_more_than(ranked[r], page)) return r;
  return std::nullopt;
}

// The reading doubts no word of the question that `other` knows.
bool doubts_only_words_of(const Reading& reading, const Reading& other) {
  return std::all_of(reading.unknown_words.begin(), reading.unknown_words.end(),
                     [&](const std::string& w) { return doubts_word(other, w); });
}

// Without a complete reading, the question asks for what it lacks on the capability that takes
// its values as written: one that places them all without a doubt is the capability the question
// names ("second-order step response: zeta = 0.4, wn = 10" lacks t; it is no peak time), and a
// top reading that leaves a value unplaced has dropped it (the values of "z-plane pole to the
// s-plane: z_re = ..." are no s-plane pole's) where another places them all. Where none does, a
// top reading that places none of the values gives way to the first within the answer factor of
// its score that places the most ("the magnitude and phase at 4 rad/s" of "the prototype
// wn^2/(s^2 + 2 zeta wn s + wn^2) with zeta = 0.2 and wn = 5 rad/s" are the second-order
// frequency response's, not a Bode point's without num and den). A reading that still
// lacks an input and doubts a word that a top reading placing values knows takes no values from it
// ("the gain in dB" of a first-order lag with its gain and time constant is no PI pole placement's).
const Reading& reading_to_complete(const std::vector<Reading>& ranked) {
  const Reading& top = ranked.front();
  const auto placed_without_doubt = std::find_if(ranked.begin(), ranked.end(), [](const Reading& r) {
    return r.unread == 0 && !r.inputs.empty() && r.doubts.empty();
  });
  if (placed_without_doubt != ranked.end()) return *placed_without_doubt;
  if (top.unread == 0) return top;
  const auto claims_values = [&](const Reading& r) {
    return !r.inputs.empty() && (r.needs.empty() || top.inputs.empty() || doubts_only_words_of(r, top));
  };
  const auto places_all = std::find_if(ranked.begin(), ranked.end(),
                                       [&](const Reading& r) { return r.unread == 0 && claims_values(r); });
  if (places_all != ranked.end()) return *places_all;
  const Reading* most = &top;
  if (top.inputs.empty())
    for (const Reading& r : ranked)
      if (r.unread < most->unread && !r.inputs.empty() && r.score * kAnswerFactor > top.score) most = &r;
  return *most;
}

// The incomplete reading chosen, with the other ranked capabilities as alternatives.
json::Value incomplete_record(const core::Pack& pack, const Reading& chosen,
                              const std::vector<Reading>& ranked) {
  std::vector<std::string> others;
  for (std::size_t r = 0; r < ranked.size() && others.size() < kMaxAlternatives; ++r)
    if (ranked[r].key != chosen.key && std::find(others.begin(), others.end(), ranked[r].key) == others.end())
      others.push_back(ranked[r].key);
  return answer_record(pack, chosen, "reader", alternative_entries(pack, others, ranked));
}

json::Value incomplete_reading_result(const core::Pack& pack, const std::vector<Reading>& ranked) {
  return incomplete_record(pack, reading_to_complete(ranked), ranked);
}

json::Value out_of_scope(const core::Pack& pack, const search::ReadingIndex& index,
                         std::span<const search::Candidate> candidates,
                         const std::vector<std::string>& wordings) {
  const std::string detail = wordings.empty() ? "" : " (" + joined(wordings, "; ") + ")";
  json::Value result =
      ask_failure("OUT_OF_SCOPE", "No capability of this model reads this question" + detail +
                                      ". Search the capabilities, or use a documented example.");
  const std::vector<std::string> keys = candidate_keys(index, candidates, kMaxAlternatives);
  return with_member(std::move(result), "alternatives", json::Value::array(alternative_entries(pack, keys)));
}

// The capability of `other` knows every word of the name the question gives the named page
// ("controllability" of "Gramian of controllability"): that name may sit inside a longer name of
// it. A name it does not know ("Tustin" beside a step response's values) asks for the named page.
bool knows_name_written(const search::ReadingIndex& index, const core::Pack& pack,
                        std::span<const Token> tokens, const Reading& named, const Reading& other) {
  const core::ProcedureSpec* procedure = core::find_procedure(pack.procedures, named.key);
  const auto entry = std::find_if(index.entries.begin(), index.entries.end(),
                                  [&](const search::CapabilityEntry& e) { return e.key == other.key; });
  if (procedure == nullptr || entry == index.entries.end()) return true;
  const std::vector<std::string> pieces = written_name_pieces(*procedure, tokens);
  return std::all_of(pieces.begin(), pieces.end(), [&](const std::string& w) {
    return capability_has_term(*entry, words::normalise_word(w));
  });
}

// The question writes a word that `other`'s capability knows and the named page's does not
// ("prewarping" of "Tustin discretisation ... prewarping at 5 rad/s"): it adds to the name. A
// value's name is no such word ("w = 1" on the Tustin page stays a value it does not take).
bool writes_word_only_other_knows(const search::ReadingIndex& index, std::span<const Token> tokens,
                                  const Reading& named, const Reading& other) {
  const search::CapabilityEntry* named_entry = entry_of(index, named.key);
  const search::CapabilityEntry* other_entry = entry_of(index, other.key);
  if (named_entry == nullptr || other_entry == nullptr) return false;
  for (std::size_t t = 0; t < tokens.size(); ++t) {
    const Token& token = tokens[t];
    const bool names_value =
        t + 1 < tokens.size() && (tokens[t + 1].text == "=" || tokens[t + 1].text == ":");
    const bool input_symbol = std::any_of(other.inputs.begin(), other.inputs.end(),
                                          [&](const auto& input) { return input.first == token.text; });
    if (token.kind != TokenKind::Word || names_value || input_symbol || words::is_stop_word(token.lower))
      continue;
    const std::string word = words::normalise_word(token.lower);
    if (capability_has_term(*other_entry, word) && !capability_has_term(*named_entry, word)) return true;
  }
  return false;
}

// The page of the capability the question names: answered there when its reading is complete,
// else asked there, whatever a capability the question does not name would make of its values
// ("ZOH equivalent of a first-order system: K = 2, tau = 1, T = 0.5, a = 3" stays on that
// capability and doubts the result a, never opening a step response with t = 0.5). So when a
// named capability places every input it requires, or when no reading is complete and a named one
// places as many of the values as any reading ("discrete PID: ..., sampling 50" asks the discrete
// PID for T); a reading of another capability that takes more of the values is the question's
// otherwise ("closed-loop bandwidth for zeta = 0.7 and wn = 1", "the step response at t = 3 of a
// first-order system with K = 2").
std::optional<json::Value> named_page(const search::ReadingIndex& index, const core::Pack& pack,
                                      std::span<const Token> tokens, const std::vector<Reading>& readings,
                                      const std::vector<std::string>& named) {
  std::vector<Reading> pages;
  for (const Reading& reading : readings)
    if (std::find(named.begin(), named.end(), reading.key) != named.end()) pages.push_back(reading);
  auto placing = std::find_if(pages.begin(), pages.end(), [](const Reading& r) { return r.needs.empty(); });
  if (placing == pages.end() &&
      std::none_of(readings.begin(), readings.end(), [](const Reading& r) { return r.complete(); })) {
    std::size_t most = 1;
    for (const Reading& reading : readings) most = std::max(most, reading.inputs.size());
    placing =
        std::find_if(pages.begin(), pages.end(), [&](const Reading& r) { return r.inputs.size() == most; });
  }
  if (placing == pages.end()) return std::nullopt;
  if (const std::optional<std::size_t> more = reading_outreading(*placing, readings))
    return readings[*more].complete() ? complete_reading_result(pack, readings, *more)
                                      : incomplete_record(pack, readings[*more], readings);
  // A name written inside a longer name of another capability ("Gramian of controllability") is
  // outweighed: a complete reading of that capability at half again the named page's score reads
  // the words the named page doubts, and one that places a value the named page leaves unplaced
  // reads what the question adds to the name in its own words ("Tustin discretisation ...
  // prewarping at 5 rad/s"); without such a word the value stays unplaced ("first-order step
  // response: ..., y at time 3" is no dead time of 3).
  if (!placing->complete() && std::any_of(readings.begin(), readings.end(), [&](const Reading& r) {
        const bool adds_to_name =
            placing->unread > 0 && writes_word_only_other_knows(index, tokens, *placing, r);
        return r.complete() && (r.score > kAnswerFactor * placing->score || adds_to_name) &&
               knows_name_written(index, pack, tokens, *placing, r);
      }))
    return std::nullopt;
  for (std::size_t r = 0; r < pages.size(); ++r)
    if (pages[r].complete()) return complete_reading_result(pack, pages, r);
  std::vector<std::string> others;
  for (const Reading& reading : readings)
    if (reading.key != placing->key && others.size() < kMaxAlternatives) others.push_back(reading.key);
  return answer_record(pack, *placing, "reader", alternative_entries(pack, others, readings));
}

// Readings of the named capabilities the base score left out, so that their page can be opened.
void add_named_readings(const search::ReadingIndex& index, const core::Pack& pack,
                        std::span<const Token> tokens, const std::vector<std::string>& named,
                        std::vector<Reading>& readings) {
  for (const std::string& key : named) {
    if (std::any_of(readings.begin(), readings.end(), [&](const Reading& r) { return r.key == key; }))
      continue;
    if (const core::ProcedureSpec* procedure = core::find_procedure(pack.procedures, key))
      readings.push_back(bind_question(index, pack, *procedure, tokens));
  }
}

// A question in one time domain is read by the capabilities that work in it: a reading on a
// capability of the other domain moves to that capability's twin, which takes the same values
// (the DC gain of "H(z)" is the discrete DC gain), or without a twin is doubted.
void read_in_named_domain(const search::ReadingIndex& index, const core::Pack& pack,
                          std::span<const Token> tokens, const NamedDomain& named,
                          std::vector<Reading>& readings) {
  const TimeDomain other =
      named.domain == TimeDomain::Discrete ? TimeDomain::Continuous : TimeDomain::Discrete;
  std::vector<Reading> twins;
  for (Reading& reading : readings) {
    const core::ProcedureSpec* procedure = core::find_procedure(pack.procedures, reading.key);
    if (procedure == nullptr || capability_domain(*procedure) != other) continue;
    const core::ProcedureSpec* twin = domain_twin(pack, *procedure, named.domain);
    if (twin == nullptr) {
      reading.doubts.push_back(other_domain_doubt(named));
      continue;
    }
    Reading read = bind_question(index, pack, *twin, tokens);
    read.score = reading.score - reading.fit + read.fit;
    twins.push_back(std::move(read));
    reading.key.clear();
  }
  std::erase_if(readings, [](const Reading& r) { return r.key.empty(); });
  for (Reading& twin : twins) {
    const auto same =
        std::find_if(readings.begin(), readings.end(), [&](const Reading& r) { return r.key == twin.key; });
    if (same == readings.end())
      readings.push_back(std::move(twin));
    else
      same->score = std::max(same->score, twin.score);
  }
}

// The capabilities the question names, each of the other domain replaced by its twin.
std::vector<std::string> named_in_domain(const core::Pack& pack, const NamedDomain& named,
                                         std::vector<std::string> keys) {
  const TimeDomain other =
      named.domain == TimeDomain::Discrete ? TimeDomain::Continuous : TimeDomain::Discrete;
  for (std::string& key : keys) {
    const core::ProcedureSpec* procedure = core::find_procedure(pack.procedures, key);
    if (procedure == nullptr || capability_domain(*procedure) != other) continue;
    if (const core::ProcedureSpec* twin = domain_twin(pack, *procedure, named.domain)) key = twin->key;
  }
  return keys;
}

// The capabilities the question names, with those that map a pole the way it writes ("s to z"):
// the mapping tells which of two inverse twins it asks for.
std::vector<std::string> with_mapping_written(const core::Pack& pack, std::span<const Token> tokens,
                                              const std::vector<Reading>& readings,
                                              std::vector<std::string> named) {
  for (const Reading& reading : readings)
    if (const core::ProcedureSpec* procedure = core::find_procedure(pack.procedures, reading.key);
        procedure != nullptr && maps_as_written(*procedure, tokens))
      named.push_back(reading.key);
  return named;
}

// Steps 5 on: the word reader over the base-score candidates.
json::Value read_by_words(const core::Pack& pack, const search::ReadingIndex& index,
                          std::span<const Token> tokens, std::span<const Token> trimmed) {
  const std::vector<search::Candidate> candidates =
      search::score_capabilities(index, query_words(pack, trimmed));
  if (candidates.empty())
    return ask_failure(
        "UNRECOGNIZED_FORMAT",
        "No capability of this model matches these words. Search the capabilities or use one of the "
        "documented examples.");
  TermsResult terms;
  if (!pack.relations.empty()) terms = read_terms(index, pack, tokens, candidates);
  std::vector<Reading> readings = std::move(terms.readings);
  for (Reading& reading : procedure_readings(index, pack, tokens, candidates, terms.wordings))
    readings.push_back(std::move(reading));
  std::vector<std::string> named = named_capabilities(pack, trimmed);
  add_named_readings(index, pack, tokens, named, readings);
  if (const NamedDomain domain = named_domain(trimmed); domain.domain != TimeDomain::Either) {
    read_in_named_domain(index, pack, tokens, domain, readings);
    named = named_in_domain(pack, domain, std::move(named));
  }
  doubt_untold_inverse_twins(pack, with_mapping_written(pack, tokens, readings, named), readings);
  choose_standard_form_page(pack, tokens, readings);
  sort_readings(readings);
  for (Reading& reading : readings) add_meaning_changing_doubt(pack, index, tokens, reading);
  if (!pack.relations.empty() && std::any_of(readings.begin(), readings.end(), [&](const Reading& r) {
        return r.complete() && capability_name_kind(pack, r.key).kind == "formula";
      }))
    keep_relation_readings(readings, pack);
  trace_readings(readings);
  if (readings.empty()) return out_of_scope(pack, index, candidates, terms.wordings);
  if (std::optional<json::Value> page = named_page(index, pack, tokens, readings, named))
    return std::move(*page);
  for (std::size_t r = 0; r < readings.size(); ++r) {
    if (!readings[r].complete()) continue;
    if (const Reading* lacking = named_incomplete_reading(pack, tokens, readings, readings[r], named))
      return answer_record(pack, *lacking, "reader",
                           alternative_entries(pack, std::vector{readings[r].key}, readings));
    return complete_reading_result(pack, readings, r);
  }
  return incomplete_reading_result(pack, readings);
}

std::size_t shared_opening(std::span<const Token> a, std::span<const Token> b) {
  std::size_t n = 0;
  while (n < a.size() && n < b.size() && a[n].kind == b[n].kind && a[n].lower == b[n].lower) ++n;
  return n;
}

// The capability whose documented questions open with the most of the question's words, when
// exactly one does.
const core::ProcedureSpec* documented_capability(const core::Pack& pack, const search::ReadingIndex& index,
                                                 std::span<const Token> trimmed) {
  std::size_t longest = 0;
  const std::string* key = nullptr;
  for (const forms::FormTemplate& form : index.form_templates) {
    if (form.key.empty()) continue;
    const std::size_t shared = shared_opening(trimmed, form.tokens);
    if (shared > longest) {
      longest = shared;
      key = &form.key;
    } else if (shared == longest && key != nullptr && *key != form.key) {
      key = nullptr;
    }
  }
  return key == nullptr ? nullptr : core::find_procedure(pack.procedures, *key);
}

// A documented question without a key that records a missing input still names its capability
// (the one whose documented questions it opens like): the reading lists what to give, so that
// the capability's page can open with that input.
json::Value unanswered_form(const core::Pack& pack, const search::ReadingIndex& index, const FormMatch& match,
                            std::span<const Token> tokens, std::span<const Token> trimmed) {
  const std::string& outcome = match.form->outcome;
  if (outcome == core::kNeedsInput)
    if (const core::ProcedureSpec* procedure = documented_capability(pack, index, trimmed))
      return answer_record(pack, bind_question(index, pack, *procedure, tokens), "form", {});
  json::Value result =
      ask_failure(outcome.empty() ? "UNRECOGNIZED_FORMAT" : outcome, std::string(kUnansweredForm));
  return with_member(std::move(result), "reading", json::Value::string("form"));
}

// "@" is written for "at" ("zero@1 rad/s", "ypeak 6.5 @ 2.1 s"): the word, with its mark kept.
std::vector<Token> at_signs_as_words(std::vector<Token> tokens) {
  for (Token& token : tokens)
    if (token.text == "@") {
      token.lower = "at";
      token.kind = TokenKind::Word;
    }
  return tokens;
}

// The asker's contractions ("I'm", "we've", "you're") are the pronoun and its verb written apart: "I'm
// discretising ..." says who does it, and its "m" is no symbol "im" asked for.
std::vector<Token> contractions_as_words(std::vector<Token> tokens) {
  static constexpr std::array<std::string_view, 4> kAskers = {"i", "we", "you", "they"};
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 5> kVerbs = {
      {{"m", "am"}, {"re", "are"}, {"ve", "have"}, {"d", "would"}, {"ll", "will"}}};
  std::vector<Token> out;
  for (Token& token : tokens) {
    const std::size_t mark = token.lower.find('\'');
    const auto verb = std::find_if(kVerbs.begin(), kVerbs.end(), [&](const auto& v) {
      return mark != std::string::npos && token.lower.substr(mark + 1) == v.first;
    });
    if (token.kind != TokenKind::Word || verb == kVerbs.end() ||
        std::find(kAskers.begin(), kAskers.end(), token.lower.substr(0, mark)) == kAskers.end()) {
      out.push_back(std::move(token));
      continue;
    }
    Token pronoun = token;
    pronoun.text = token.text.substr(0, mark);
    pronoun.lower = token.lower.substr(0, mark);
    out.push_back(std::move(pronoun));
    out.push_back(
        Token{std::string(verb->second), std::string(verb->second), token.value, true, TokenKind::Word});
  }
  return out;
}

}  // namespace

json::Value ask_question(const core::Pack& pack, std::string_view question) {
  const std::variant<json::Value, core::RequestRefusal> guarded =
      core::guard_request(pack, question, core::RequestSyntax::Text);
  if (const core::RequestRefusal* refused = std::get_if<core::RequestRefusal>(&guarded))
    return ask_failure(refused->outcome, refused->message);
  if (text::code_point_count(question) > kMaxQuestionChars)
    return ask_failure(core::kInvalidInput,
                       "The question is longer than " + std::to_string(kMaxQuestionChars) + " characters.");
  const search::SharedReadingIndex index = search::reading_index(pack);
  const std::vector<Token> tokens = zero_pole_gain_written_out(misspellings_corrected(
      *index, shorthands_written_out(keys_as_words(
                  pack, at_signs_as_words(contractions_as_words(words::tokenize_text(
                            line_breaks_as_rows(braces_as_brackets(latex_as_plain(question))))))))));
  if (tokens.size() >= words::kMaxTokens)
    return ask_failure(core::kInvalidInput, "The question is too long to read.");
  if (tokens.empty())
    return ask_failure("UNRECOGNIZED_FORMAT", "Type a question, e.g. one of the documented examples.");
  const auto [start, end] = forms::trim_question_tokens(tokens);
  const std::span<const Token> trimmed = std::span(tokens).subspan(start, end - start);
  const std::vector<FormMatch> matches = form_matches(*index, trimmed);
  if (!matches.empty()) {
    const std::vector<std::string> texts = distinct_texts(matches);
    if (!matches_agree(matches, texts)) return disagreeing_forms(pack, texts);
    if (matches.front().form->key.empty())
      return unanswered_form(pack, *index, matches.front(), tokens, trimmed);
    return keyed_form_reading(pack, matches.front(), tokens);
  }
  return read_by_words(pack, *index, tokens, trimmed);
}

std::string engine_ask_json(const core::Pack& pack, std::string_view question) {
  return json::write(ask_question(pack, question));
}

}  // namespace ob::ask
