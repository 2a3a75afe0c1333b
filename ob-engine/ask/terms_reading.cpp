/*
 * Reduces the question once to its words, context tags, stated values and asked quantity, then
 * tries the leading candidates against that one summary. Wording that is noticed but not read is
 * no failure: the steps append it to a shared list, which is returned beside the readings. The
 * steps depend on their order, since values must be read before their dimensions can add tags, and
 * the tags must be complete before the role defaults are looked up among them.
 */
#include "ask/terms_reading.h"

#include <algorithm>
#include <optional>

#include "ask/formula_reading.h"
#include "ask/pack_terms.h"
#include "ask/question_words.h"
#include "ask/value_context.h"
#include "forms/question_values.h"
#include "words/word_normal_form.h"

namespace ob::ask {
namespace {

using words::Token;
using words::TokenKind;

// Counts candidates tried, not readings found: one that yields no reading still uses up a place,
// so the caller's order decides which are left out.
constexpr std::size_t kMaxRelationCandidates = 40;
// A one-word element of at least this many bytes also names the words it begins
// ("decelerat" for "decelerates").
constexpr std::size_t kMinStemBytes = 6;

bool wording_occurs(const std::vector<std::string>& words, const std::string& element, bool stems) {
  const std::vector<std::string> phrase = text_word_pieces(element);
  if (phrase_occurs(words, phrase)) return true;
  // The prefix match is only for an element of one piece: "decelerat" has nine bytes and
  // qualifies, while a five-byte element must occur as a whole word.
  if (!stems || phrase.size() != 1 || phrase.front().size() < kMinStemBytes) return false;
  return std::any_of(words.begin(), words.end(),
                     [&](const std::string& w) { return w.starts_with(phrase.front()); });
}

void add_unread_wordings(const std::vector<std::string>& words, const std::vector<std::string>& elements,
                         bool stems, std::vector<std::string>& wordings) {
  // An element gives one message however often the question repeats it.
  for (const std::string& element : elements)
    if (wording_occurs(words, element, stems))
      wordings.push_back("the wording '" + element + "' is not read by this reader");
}

WordSet stated_context_tags(const PackTerms& terms, const std::vector<std::string>& words) {
  WordSet tags;
  for (const ContextPhrase& entry : terms.context)
    if (phrase_occurs(words, text_word_pieces(entry.phrase))) tags.insert(entry.tag);
  return tags;
}

// Every number of the question but an exponent; a written list is noted as wording instead.
std::vector<StatedValue> stated_values(std::span<const Token> tokens, std::vector<std::string>& wordings) {
  std::vector<StatedValue> values;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i].kind == TokenKind::Group) wordings.emplace_back("a list of values");
    // The 2 of "s^2" is no stated value. A list token also leaves here, after its note, so its
    // members give no values.
    if (tokens[i].kind != TokenKind::Number || (i > 0 && tokens[i - 1].text == "^")) continue;
    const std::optional<forms::UnitReading> unit = forms::read_unit_after(tokens, i);
    StatedValue value;
    value.text = tokens[i].text;
    if (unit) {
      value.text += " " + unit->unit;
      value.dimension = unit->parsed.dims;
    }
    // Taken while `i` still points at the number; the span is 0 when no unit follows.
    value.context = value_context_words(tokens, i, unit ? unit->span : 0);
    values.push_back(std::move(value));
    // Steps over the unit so that a number inside it is not read as another value: a number at
    // token 4 with a two-token unit resumes at token 7, counting the loop's own increment.
    if (unit) i += unit->span;
  }
  return values;
}

// A value with the dimension of a kind states that kind's tag; a pure number states none.
void add_kind_tags(const core::Pack& pack, const PackTerms& terms, const std::vector<StatedValue>& values,
                   WordSet& tags) {
  for (const auto& [kind, tag] : terms.kind_tags) {
    const core::KindSpec* spec = core::find_kind(pack, kind);
    // A tag whose kind the pack does not define is passed over without an error.
    if (spec == nullptr || spec->dim == core::Dimension{}) continue;
    if (std::any_of(values.begin(), values.end(),
                    [&](const StatedValue& v) { return v.dimension == spec->dim; }))
      tags.insert(tag);
  }
}

std::vector<std::string> asked_words(std::span<const Token> tokens) {
  std::vector<std::string> words;
  const std::size_t start = find_intent_span(tokens).first;
  // Put back in front so that a label whose phrase begins with "how" can still match.
  if (start < tokens.size() && tokens[start].lower == "how") words.emplace_back("how");
  // Hyphenated words are split, so "steady-state" can match a label's "steady" and "state"; the
  // empty pieces of a stray hyphen are dropped.
  for (const std::string& word : asked_phrase_words(tokens))
    for (const std::string_view piece : words::word_pieces(word, "-"))
      if (!piece.empty()) words.emplace_back(piece);
  return words;
}

WordSet asked_word_set(const std::vector<std::string>& words) {
  WordSet set;
  for (const std::string& word : words) {
    // Normalised before the stop-word test, so an inflected form is judged by its normal form.
    std::string normal = words::normalise_word(word);
    if (!words::is_stop_word(normal)) set.insert(std::move(normal));
  }
  return set;
}

// The label with the most words among those the asked words hold, when all such labels agree
// on kind and role. Phrases are taken in byte order, so that of two agreeing labels of equal
// length the same one gives its words every time.
std::optional<AskedLabel> asked_label(const core::Pack& pack, const std::vector<std::string>& words) {
  std::vector<const std::pair<const std::string, core::LabelSpec>*> labels;
  for (const auto& entry : pack.labels) labels.push_back(&entry);
  std::sort(labels.begin(), labels.end(), [](const auto* a, const auto* b) { return a->first < b->first; });
  std::optional<AskedLabel> best;
  bool disagree = false;
  for (const auto* entry : labels) {
    const core::LabelSpec& label = entry->second;
    std::vector<std::string> phrase_words = text_word_pieces(entry->first);
    if (!phrase_occurs(words, phrase_words)) continue;
    // Byte order is not length order, so a shorter label can come after a longer one and must not
    // replace it.
    if (best && phrase_words.size() < best->words.size()) continue;
    if (best && phrase_words.size() == best->words.size()) {
      disagree = disagree || label.kind != best->kind || label.role != best->role;
      continue;
    }
    best = AskedLabel{label.kind, label.role, std::move(phrase_words)};
    // A longer label settles a conflict among shorter ones: two two-word labels of different kinds
    // set the flag, a later three-word label clears it and wins. Without that third label the
    // result is empty.
    disagree = false;
  }
  return disagree ? std::nullopt : best;
}

// The asked words that the label does not cover, "how" left out, in byte order.
std::vector<std::string> asked_rest(const WordSet& asked_set, const std::optional<AskedLabel>& label) {
  WordSet covered;
  // The label keeps its words as the pack writes them, while the asked set holds normal forms, so
  // they are normalised here to compare equal. Without a label nothing is covered and the asked
  // words all remain, except "how".
  if (label)
    for (const std::string& word : label->words) covered.insert(words::normalise_word(word));
  std::vector<std::string> rest;
  for (const std::string& word : asked_set)
    if (word != "how" && !covered.contains(word)) rest.push_back(word);
  std::sort(rest.begin(), rest.end());
  return rest;
}

QuestionTerms read_question(const core::Pack& pack, const PackTerms& terms, std::span<const Token> tokens) {
  QuestionTerms q;
  q.question_words = word_pieces(tokens);
  // Unsupported wordings must occur in full; the sign and refine wordings below may also match as
  // stems.
  add_unread_wordings(q.question_words, terms.unsupported, false, q.wordings);
  add_unread_wordings(q.question_words, terms.sign, true, q.wordings);
  add_unread_wordings(q.question_words, terms.refine, true, q.wordings);
  q.context_tags = stated_context_tags(terms, q.question_words);
  q.stated_values = stated_values(tokens, q.wordings);
  add_kind_tags(pack, terms, q.stated_values, q.context_tags);
  // Runs after the kind tags, so a tag that only a value's dimension stated counts too. Each
  // matching tag adds the same sentence, so it can appear more than once.
  for (const std::string& tag : terms.role_default_tags)
    if (q.context_tags.contains(tag))
      q.wordings.emplace_back("the wording sets which state a stated quantity belongs to");
  const std::vector<std::string> asked = asked_words(tokens);
  q.asked_set = asked_word_set(asked);
  // Takes the words as asked, not the normalised set, because a label is matched as a phrase and
  // needs their order.
  q.asked_label = asked_label(pack, asked);
  q.asked_rest = asked_rest(q.asked_set, q.asked_label);
  return q;
}

}  // namespace

TermsResult read_terms(const search::ReadingIndex& index, const core::Pack& pack,
                       std::span<const Token> tokens, std::span<const search::Candidate> candidates) {
  const PackTerms terms = read_pack_terms(pack.terms);
  QuestionTerms question = read_question(pack, terms, tokens);
  TermsResult result;
  for (std::size_t c = 0; c < candidates.size() && c < kMaxRelationCandidates; ++c)
    if (std::optional<Reading> reading = formula_reading(index, pack, terms, question, candidates[c]))
      result.readings.push_back(std::move(*reading));
  // Moved out only after the loop, as each candidate's reading is given the whole question. The
  // label tested next is a separate member and is still intact.
  result.wordings = std::move(question.wordings);
  if (!question.asked_label) result.wordings.emplace_back("the asked quantity is not named");
  return result;
}

}  // namespace ob::ask
