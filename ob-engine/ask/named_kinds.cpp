// A norm, a margin, a tuning rule or a discretization method is one of its kind, told from the
// others by the words written before it ("Hankel norm", "disk margin", "Pessen integral rule",
// "matched pole-zero method") or, for a tuning rule, after "tune ... with" ("tune a PI with IMC").
// A capability whose names lack one of those words computes another one of the kind: answering it
// would answer a question not asked. A tuning rule's page is known by its own texts only, as its
// keywords also hold the near rules engineers reach it by ("lambda tuning" of SIMC).

#include "ask/named_kinds.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "ask/binding_state.h"
#include "ask/object_nouns.h"
#include "ask/pack_text_words.h"
#include "ask/question_words.h"
#include "ask/shortened_words.h"
#include "ask/story_sentences.h"
#include "ask/value_context.h"
#include "search/word_units.h"
#include "words/word_normal_form.h"

namespace ob::ask {
namespace {

using words::Token;
using words::TokenKind;

// The nouns of a kind whose members engineers tell apart by a name written before the noun.
bool is_kind_noun(std::string_view word) {
  constexpr std::array<std::string_view, 8> kKinds = {"norm",   "norms",  "margin",   "rule",
                                                      "method", "tuning", "settings", "gain"};
  return std::find(kKinds.begin(), kKinds.end(), word) != kKinds.end();
}

// The nouns that name a tuning rule by the words before them ("Cohen-Coon PI settings").
bool is_tuning_noun(std::string_view word) {
  return word == "tuning" || word == "settings";
}

// The verbs that name a tuning rule after "with", "using" or "by" ("tune a PI with IMC").
bool is_tuning_verb(std::string_view word) {
  return word == "tune" || word == "tuned" || word == "tuning";
}

// The most words of a name written before the noun ("Pessen integral rule").
constexpr std::size_t kMaxNameWords = 2;

// The words of the page's own texts: its name, method and topic and what it gives.
bool written_by_the_page(const core::ProcedureSpec& procedure, const std::string& w) {
  const auto writes = [&](const std::string& text) {
    const SharedWords words = text_content_words(text);
    return std::find(words->begin(), words->end(), w) != words->end();
  };
  return writes(procedure.name) || writes(procedure.method) || writes(procedure.topic) ||
         std::any_of(procedure.outputs.begin(), procedure.outputs.end(),
                     [&](const core::OutputSpec& output) { return writes(output.meaning); });
}

// The initials of a hyphenated name in the page's name ("zn" of "Ziegler-Nichols").
bool initials_of_the_name(const core::ProcedureSpec& procedure, const std::string& w) {
  const SharedWords words = text_content_words(procedure.name);
  return std::any_of(words->begin(), words->end(), [&](const std::string& word) {
    if (word.find('-') == std::string::npos) return false;
    std::string initials;
    for (const std::string_view piece : words::word_pieces(word, "-"))
      if (!piece.empty()) initials += piece.front();
    return initials == w;
  });
}

// How a word is known to the capability: by any of its texts, or for a tuning rule by its own.
enum class Known { kByAnyText, kByOwnTexts };

bool known_piece(const Binding& b, const search::CapabilityEntry& entry, const std::string& w, Known by) {
  const bool term = by == Known::kByAnyText
                        ? capability_has_term(entry, w)
                        : written_by_the_page(b.procedure, w) || initials_of_the_name(b.procedure, w);
  return term || is_object_noun(b.pack, w) || writes_a_choice(b.procedure, w) ||
         names_a_pid_kind(b.procedure, w) ||
         std::any_of(b.procedure.inputs.begin(), b.procedure.inputs.end(),
                     [&](const core::InputSpec& input) { return input_words(input).contains(w); });
}

// The capability's texts write the pieces of a compound side by side ("zero frequency" of
// "zero-frequency"): a compound of known words names something else when they do not
// ("peak-to-peak", "high-frequency").
bool writes_together(const search::CapabilityEntry& entry, const std::vector<std::string>& units) {
  const std::vector<std::string> phrases = search::phrases_of(units);
  return std::all_of(phrases.begin(), phrases.end(), [&](const std::string& phrase) {
    return std::any_of(entry.phrase_groups.begin(), entry.phrase_groups.end(),
                       [&](const search::TermGroup& group) { return group.words.contains(phrase); });
  });
}

// The word is known whole ("H2", "Ziegler-Nichols"), by the words it shortens ("KF"), or by
// each of its pieces ("pole-zero").
bool known_word(const Binding& b, const search::CapabilityEntry& entry, std::string word, Known by) {
  std::erase(word, '\'');
  const std::string normal = words::normalise_word(word);
  if (known_piece(b, entry, normal, by)) return true;
  const std::vector<std::string_view> shortened = shortened_words(normal);
  if (!shortened.empty())
    return std::all_of(shortened.begin(), shortened.end(),
                       [&](std::string_view w) { return known_piece(b, entry, std::string(w), by); });
  const std::vector<std::string> units = search::word_units(word);
  return std::all_of(units.begin(), units.end(),
                     [&](const std::string& w) { return known_piece(b, entry, w, by); }) &&
         (by == Known::kByOwnTexts || writes_together(entry, units));
}

// A compound whose last piece the page writes before the noun ("feedback gain") names that member,
// its first pieces saying what it acts on, where the page knows them too: the "state-feedback gain"
// of the optimal feedback gain of a one-state plant. A compound the page does not end so
// ("high-frequency gain") or joined by a stop word ("peak-to-peak gain": another norm) keeps its doubt.
bool qualifies_own_member(const Binding& b, const search::CapabilityEntry& entry, const std::string& word,
                          const std::string& noun, Known by) {
  const std::vector<std::string> units = search::word_units(word);
  if (units.size() < 2 || !writes_together(entry, {units.back(), words::normalise_word(noun)})) return false;
  const std::vector<std::string> pieces = text_word_pieces(word);
  if (std::any_of(pieces.begin(), pieces.end(), [](const std::string& w) { return words::is_stop_word(w); }))
    return false;
  return std::all_of(units.begin(), units.end() - 1,
                     [&](const std::string& w) { return known_piece(b, entry, w, by); });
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

// "P", "PI", "PD" or "PID", or the controller or loop they make: what is tuned, not the rule
// ("lambda PID tuning", "Cohen-Coon controller settings").
bool names_what_is_tuned(const Token& token) {
  return token.text == "P" ||
         is_one_of(token.lower, {"pi", "pd", "pid", "controller", "controllers", "loop"});
}

// The words that may name the member before the kind noun at `noun`, nearest first; a tuning
// rule's name may stand before what it tunes.
std::vector<std::size_t> name_words_before(const Binding& b, std::size_t noun) {
  const bool tuning = is_tuning_noun(b.tokens[noun].lower);
  std::vector<std::size_t> found;
  for (std::size_t k = noun; k > 0 && found.size() < kMaxNameWords; --k) {
    if (tuning && !b.used[k - 1] && names_what_is_tuned(b.tokens[k - 1])) continue;
    if (!is_name_word(b, k - 1) || is_kind_noun(b.tokens[k - 1].lower)) break;
    found.push_back(k - 1);
  }
  return found;
}

// The word after "with", "using" or "by" in the clause of a tuning verb ("tune a PI with IMC"),
// past an article, unless it names a value ("with gain 3", "with tau_c = 2").
std::optional<std::size_t> rule_after_tuning_verb(const Binding& b, std::size_t verb) {
  constexpr std::size_t kMostWordsBetween = 6;
  for (std::size_t j = verb + 1; j < b.tokens.size() && j <= verb + kMostWordsBetween; ++j) {
    if (b.tokens[j].kind != TokenKind::Word) return std::nullopt;
    if (!is_one_of(b.tokens[j].lower, {"with", "using", "by"})) continue;
    std::size_t k = j + 1;
    while (k < b.tokens.size() && is_one_of(b.tokens[k].lower, {"the", "a", "an"})) ++k;
    const bool names_a_value =
        k + 1 < b.tokens.size() && (b.tokens[k + 1].text == "=" || b.tokens[k + 1].kind == TokenKind::Number);
    if (k < b.tokens.size() && is_name_word(b, k) && !names_a_value) return k;
    return std::nullopt;
  }
  return std::nullopt;
}

// The noun names a value the question gives ("controller gain Kc = 1.5", "process gain 2"), not
// the member asked for.
bool names_a_given_value(const Binding& b, std::size_t noun) {
  const auto value_at = [&](std::size_t k) {
    return k < b.tokens.size() &&
           (is_one_of(b.tokens[k].text, {"=", ":"}) || b.tokens[k].kind == TokenKind::Number);
  };
  return value_at(noun + 1) || (noun + 1 < b.tokens.size() && b.tokens[noun + 1].kind == TokenKind::Word &&
                                !words::is_stop_word(b.tokens[noun + 1].lower) && value_at(noun + 2));
}

// The first member named before a kind noun by a word this capability does not know, as "<name>
// <noun>".
std::optional<std::string> unknown_member_before_a_noun(const Binding& b,
                                                        const search::CapabilityEntry& entry) {
  // The story told around what is asked names no member asked for ("The loop already has an
  // acceptable phase margin.").
  const TakenTokens story = story_tokens(b.tokens, b.used);
  for (std::size_t i = 1; i < b.tokens.size(); ++i) {
    const std::string& noun = b.tokens[i].lower;
    if (b.used[i] || story[i] || !is_kind_noun(noun) || names_a_given_value(b, i)) continue;
    const Known by = is_tuning_noun(noun) ? Known::kByOwnTexts : Known::kByAnyText;
    // The word before the noun is known to this capability; one further back ("Pessen integral
    // rule") names the member only when no page writes it, as a word of the sentence may be there.
    const std::vector<std::size_t> names = name_words_before(b, i);
    for (std::size_t n = 0; n < names.size(); ++n) {
      const std::string& word = b.tokens[names[n]].lower;
      if (known_word(b, entry, word, by) || qualifies_own_member(b, entry, word, noun, by) ||
          (n > 0 && !unknown_to_every_page(b, word)))
        continue;
      return word + " " + noun;
    }
  }
  return std::nullopt;
}

// The first tuning rule named after a tuning verb that this capability's own texts do not write.
std::optional<std::string> unknown_rule_after_a_verb(const Binding& b, const search::CapabilityEntry& entry) {
  for (std::size_t i = 0; i < b.tokens.size(); ++i) {
    if (!is_tuning_verb(b.tokens[i].lower)) continue;
    const std::optional<std::size_t> rule = rule_after_tuning_verb(b, i);
    if (rule && !known_word(b, entry, b.tokens[*rule].lower, Known::kByOwnTexts))
      return b.tokens[*rule].lower + " tuning";
  }
  return std::nullopt;
}

// A page named for one kind of controller ("SIMC (Skogestad) PI tuning") without a choice of
// kinds gives no other: a PID asked of it is not the PI it tunes. A PI or PD of a PID page is a
// PID with a gain zero.
std::optional<std::string> other_controller_kind(const Binding& b) {
  const SharedWords name = text_content_words(b.procedure.name);
  const auto named = [&](std::string_view kind) {
    return std::find(name->begin(), name->end(), kind) != name->end();
  };
  if (!named("pi") && !named("pd") && !named("pid")) return std::nullopt;
  for (std::size_t i = 0; i < b.tokens.size(); ++i) {
    const std::string& w = b.tokens[i].lower;
    if (b.used[i] || !is_one_of(w, {"pi", "pd", "pid"}) || named(w)) continue;
    if (!writes_a_choice(b.procedure, w) && !names_a_pid_kind(b.procedure, w)) return b.tokens[i].text;
  }
  return std::nullopt;
}

}  // namespace

void check_named_kind(Binding& b, const search::CapabilityEntry& entry) {
  std::optional<std::string> member = unknown_member_before_a_noun(b, entry);
  if (!member) member = unknown_rule_after_a_verb(b, entry);
  if (member) {
    b.doubt(fill("the question asks for the '{}', which this capability does not compute", {*member}));
  } else if (const std::optional<std::string> kind = other_controller_kind(b)) {
    b.doubt(fill("the question asks for a {} controller, which this capability does not design", {*kind}));
  }
}

}  // namespace ob::ask
