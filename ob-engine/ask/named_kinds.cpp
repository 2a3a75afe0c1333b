// A norm, a margin, a tuning rule or a discretization method is one of its kind, told from the
// others by the words written before it ("Hankel norm", "disk margin", "Pessen integral rule",
// "matched pole-zero method"). A capability whose names lack one of those words computes another
// one of the kind: answering it would answer a question not asked.

#include "ask/named_kinds.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "ask/binding_state.h"
#include "ask/object_nouns.h"
#include "ask/question_words.h"
#include "ask/value_context.h"
#include "words/word_normal_form.h"

namespace ob::ask {
namespace {

using words::Token;
using words::TokenKind;

// The nouns of a kind whose members engineers tell apart by a name written before the noun.
bool is_kind_noun(std::string_view word) {
  constexpr std::array<std::string_view, 7> kKinds = {"norm",   "norms",  "margin",  "rule",
                                                      "method", "tuning", "settings"};
  return std::find(kKinds.begin(), kKinds.end(), word) != kKinds.end();
}

// The most words of a name written before the noun ("Pessen integral rule").
constexpr std::size_t kMaxNameWords = 2;

bool known_piece(const Binding& b, const search::CapabilityEntry& entry, const std::string& w) {
  return capability_has_term(entry, w) || is_object_noun(b.pack, w) || writes_a_choice(b.procedure, w) ||
         names_a_pid_kind(b.procedure, w) ||
         std::any_of(b.procedure.inputs.begin(), b.procedure.inputs.end(),
                     [&](const core::InputSpec& input) { return input_words(input).contains(w); });
}

// The word is known whole ("H2", "Ziegler-Nichols") or by each of its pieces ("pole-zero").
bool known_word(const Binding& b, const search::CapabilityEntry& entry, std::string word) {
  std::erase(word, '\'');
  if (known_piece(b, entry, words::normalise_word(word))) return true;
  for (const std::string_view piece : words::word_pieces(word, "-")) {
    const std::string w = words::normalise_word(piece);
    if (!w.empty() && !words::is_stop_word(w) && !known_piece(b, entry, w)) return false;
  }
  return true;
}

// A word that asks, describes or ends a phrase ("how much", "corresponding", "with") names no
// member of the kind.
bool is_name_word(const Binding& b, std::size_t i) {
  const Token& token = b.tokens[i];
  const std::string& w = token.lower;
  return token.kind == TokenKind::Word && !b.used[i] && !words::is_stop_word(w) && !is_reader_word(w) &&
         !is_predicate_word(w) && !is_asking_verb(w) && !is_boundary_word(w) &&
         !describes_what_is_asked(b.tokens, i);
}

// A word no page writes ("Hankel", "Pessen"), whole or in one of its pieces.
bool unknown_to_every_page(const Binding& b, const std::string& word) {
  const auto unknown = [&](std::string_view piece) {
    return !b.index.word_weights.contains(words::normalise_word(piece));
  };
  const std::vector<std::string_view> pieces = words::word_pieces(word, "-");
  return unknown(word) && std::any_of(pieces.begin(), pieces.end(), unknown);
}

}  // namespace

void check_named_kind(Binding& b, const search::CapabilityEntry& entry) {
  for (std::size_t i = 1; i < b.tokens.size(); ++i) {
    if (b.used[i] || !is_kind_noun(b.tokens[i].lower)) continue;
    // The word before the noun is known to this capability; one further back ("Pessen integral
    // rule") names the member only when no page writes it, as a word of the sentence may be there.
    for (std::size_t k = i; k > 0 && i - k < kMaxNameWords && is_name_word(b, k - 1); --k) {
      const std::string& word = b.tokens[k - 1].lower;
      if (known_word(b, entry, word) || (k < i && !unknown_to_every_page(b, word))) continue;
      b.doubt(fill("the question asks for the '{} {}', which this capability does not compute",
                   {word, b.tokens[i].lower}));
      return;
    }
  }
}

}  // namespace ob::ask
