#include "ask/quantity_qualifiers.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "ask/pack_text_words.h"
#include "ask/question_words.h"
#include "words/word_normal_form.h"

namespace ob::ask {
namespace {

// A closed list: the later events of a repeated one, the far end of the frequency axis, the other
// sensitivity, a count of what follows, and a model's prediction of what follows.
bool makes_another_quantity(std::string_view word) {
  static constexpr std::array<std::string_view, 15> kQualifiers = {
      "second", "third", "fourth", "fifth",    "2nd",           "3rd",    "4th",      "5th",
      "nth",    "last",  "high",   "infinite", "complementary", "number", "predicted"};
  const std::string normal = words::normalise_word(word);
  return std::any_of(kQualifiers.begin(), kQualifiers.end(),
                     [&](std::string_view qualifier) { return words::normalise_word(qualifier) == normal; });
}

// A word of a sequence: the qualifiers and every other word that names something ("number" and
// "measurement" are list nouns, no label words).
bool is_sequence_word(const std::string& piece) {
  return !words::is_stop_word(piece) && !is_boundary_word(piece) && !piece.empty();
}

// The words of a text in order, each "-" piece apart, in its normal form.
std::vector<std::string> qualifier_sequence(const std::vector<std::string>& pieces) {
  std::vector<std::string> sequence;
  for (const std::string& piece : pieces)
    if (is_sequence_word(piece)) sequence.push_back(words::normalise_word(piece));
  return sequence;
}

// Written in the asked sequence for "and" or "or" joining two words.
constexpr std::string_view kJoined = "&";

// The words of the asked span in order; a value, its name or a mark between two words parts them
// (an empty word), as "of", "at" and the other stop words do not ("gain at infinite frequency");
// "and" and "or" are kept as the join they are.
std::vector<std::string> asked_sequence(const Binding& b) {
  const auto [start, end] = find_intent_span(b.tokens, b.used);
  std::vector<std::string> sequence;
  for (std::size_t i = start; i < end; ++i) {
    if (is_one_of(b.tokens[i].lower, {"and", "or"})) {
      sequence.emplace_back(kJoined);
      continue;
    }
    // A word that describes the thing asked about ("infinite-horizon") names no quantity.
    if (b.used[i] || b.tokens[i].kind != words::TokenKind::Word || describes_what_is_asked(b.tokens, i)) {
      sequence.emplace_back();
      continue;
    }
    for (std::string& word : qualifier_sequence(text_word_pieces(b.tokens[i].lower)))
      sequence.push_back(std::move(word));
  }
  return sequence;
}

// The capability's texts as word sequences: its name, topic, keywords, documented questions and the
// meanings of its inputs and results.
std::vector<std::vector<std::string>> capability_sequences(const core::ProcedureSpec& procedure) {
  std::vector<std::string> texts = {procedure.name, procedure.topic};
  texts.insert(texts.end(), procedure.keywords.begin(), procedure.keywords.end());
  texts.insert(texts.end(), procedure.questions.begin(), procedure.questions.end());
  for (const core::InputSpec& input : procedure.inputs) texts.push_back(input.meaning);
  for (const core::OutputSpec& output : procedure.outputs) texts.push_back(output.meaning);
  std::vector<std::vector<std::string>> sequences;
  for (const std::string& text : texts) sequences.push_back(qualifier_sequence(text_word_pieces(text)));
  return sequences;
}

bool writes_pair(const std::vector<std::vector<std::string>>& sequences, const std::string& first,
                 const std::string& second) {
  return std::any_of(sequences.begin(), sequences.end(), [&](const std::vector<std::string>& sequence) {
    return std::adjacent_find(sequence.begin(), sequence.end(),
                              [&](const std::string& a, const std::string& b) {
                                return a == first && b == second;
                              }) != sequence.end();
  });
}

}  // namespace

void check_quantity_qualifiers(Binding& b) {
  const std::vector<std::string> asked = asked_sequence(b);
  if (asked.size() < 2) return;
  const std::vector<std::vector<std::string>> own = capability_sequences(b.procedure);
  for (std::size_t i = 0; i + 1 < asked.size(); ++i) {
    const std::string& qualifier = asked[i];
    // Joined to a second qualifier, it qualifies the noun after that one ("the predicted and updated
    // estimates" are the predicted estimate and the updated one).
    const bool joined = asked[i + 1] == kJoined && i + 3 < asked.size() && !asked[i + 2].empty();
    if (asked[i + 1] == kJoined && !joined) continue;
    const std::string& noun = joined ? asked[i + 3] : asked[i + 1];
    // An order is the system's ("second-order", "high-order") and a horizon the problem's ("infinite
    // horizon"): no quantity asked.
    if (noun.empty() || noun == kJoined || noun == "order" || noun == "horizon" ||
        !makes_another_quantity(qualifier) || writes_pair(own, qualifier, noun))
      continue;
    b.doubt(fill("the asked '{} {}' is another quantity than this capability's results", {qualifier, noun}));
    return;
  }
}

}  // namespace ob::ask
