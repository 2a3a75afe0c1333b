// Doubts about the capability as a whole: an optional input mentioned without a value, words
// the capability does not know, and the word that tells it from a sibling with the same inputs.

#include <algorithm>
#include <array>
#include <optional>

#include "ask/asked_function_value.h"
#include "ask/asked_result.h"
#include "ask/binding_state.h"
#include "ask/function_notation.h"
#include "ask/named_capabilities.h"
#include "ask/named_kinds.h"
#include "ask/object_nouns.h"
#include "ask/pack_text_words.h"
#include "ask/question_words.h"
#include "ask/shortened_words.h"
#include "ask/story_sentences.h"
#include "ask/symbol_spelling.h"
#include "ask/time_domains.h"
#include "ask/transfer_ratio.h"
#include "ask/value_context.h"
#include "ask/written_keywords.h"
#include "ask/written_limits.h"
#include "ask/written_loop_gain.h"
#include "ask/written_number.h"
#include "ask/written_plane_mappings.h"
#include "search/index_building.h"
#include "text/unicode_text.h"
#include "text/utf8.h"
#include "words/word_normal_form.h"

namespace ob::ask {
namespace {

using words::Token;
using words::TokenKind;

constexpr std::size_t kMaxSiblings = 64;
// A keyword phrase this long is written whole by no other capability's question by chance.
constexpr std::size_t kPhraseWords = 3;

constexpr std::array<std::string_view, 30> kOperationWords = {
    "divided", "divide",     "ratio",    "times",       "plus",       "minus",    "multiplied", "multiply",
    "product", "squared",    "square",   "root",        "twice",      "double",   "triple",     "half",
    "adding",  "add",        "subtract", "subtracting", "difference", "quotient", "reciprocal", "inverse",
    "percent", "percentage", "fraction", "proportion",  "total",      "combined"};

bool is_operation_word(std::string_view w) {
  return std::find(kOperationWords.begin(), kOperationWords.end(), w) != kOperationWords.end();
}

bool is_operator_mark(const Token& token) {
  return token.kind == TokenKind::Symbol &&
         (token.text == "/" || token.text == "+" || token.text == "*" || token.text == "|");
}

// Two or more characters, each a capital or a digit, at least one capital.
bool written_in_capitals(const Token& token) {
  if (token.kind != TokenKind::Word || text::code_point_count(token.text) < 2) return false;
  bool all = true;
  bool letter = false;
  text::for_each_code_point(token.text, [&](char32_t c, std::size_t, std::size_t) {
    const bool digit = c >= U'0' && c <= U'9';
    const bool capital = c < 0x80 ? (c >= U'A' && c <= U'Z') : text::is_uppercase(c);
    all = all && (digit || capital);
    letter = letter || capital;
  });
  return all && letter;
}

const search::CapabilityEntry* own_entry(const Binding& b) {
  for (const search::CapabilityEntry& entry : b.index.entries)
    if (entry.key == b.procedure.key) return &entry;
  return nullptr;
}

// A word the reader takes for a word of an input's meaning ("criterion" of a settling band).
bool names_an_input(const Binding& b, const std::string& w) {
  return std::any_of(b.procedure.inputs.begin(), b.procedure.inputs.end(),
                     [&](const core::InputSpec& input) { return input_words(input).contains(w); });
}

std::string unknown_word_doubt(std::string_view word) {
  return fill("the question asks about '{}', which this capability does not mention", {word});
}

// The word names a value written after it ("a bandwidth of 5 rad/s"), not what is asked.
bool names_a_written_value(const Binding& b, const std::string& w) {
  for (std::size_t i = 0; i + 1 < b.tokens.size(); ++i) {
    if (b.tokens[i].kind != TokenKind::Word || words::normalise_word(b.tokens[i].lower) != w) continue;
    std::size_t next = i + 1;
    if (b.tokens[next].lower == "of" || b.tokens[next].lower == "is") ++next;
    if (next < b.tokens.size() && starts_written_number(b.tokens, next)) return true;
  }
  return false;
}

// The word is written in a value's name, which may go on for two more words that are no stop
// words ("theta = 1", "wn: 4", "resonant frequency 7", "sampling frequency 1"); a colon before
// the values ("exact Ts from the true response: zeta = ...") ends no value's name.
bool names_a_value(const Binding& b, const std::string& w) {
  constexpr std::size_t kMaxNameWords = 3;
  for (std::size_t i = 0; i < b.tokens.size(); ++i) {
    if (b.tokens[i].kind != TokenKind::Word || words::normalise_word(b.tokens[i].lower) != w) continue;
    for (std::size_t k = i + 1; k < b.tokens.size() && k <= i + kMaxNameWords; ++k) {
      const Token& next = b.tokens[k];
      const bool colon =
          next.text == ":" && k + 1 < b.tokens.size() && starts_written_number(b.tokens, k + 1);
      if (next.text == "=" || colon || starts_written_number(b.tokens, k)) return true;
      if (next.kind != TokenKind::Word || words::is_stop_word(next.lower)) break;
    }
  }
  return names_a_written_value(b, w);
}

// Kept with the reading, unless it names a value ("theta = 1" beside a capability without a
// theta): another capability that knows the words may be the one asked for.
void keep_unknown_word(Binding& b, const std::string& word) {
  std::vector<std::string>& kept = b.reading.unknown_words;
  if (!names_a_value(b, word) && std::find(kept.begin(), kept.end(), word) == kept.end())
    kept.push_back(word);
}

void doubt_unknown_word(Binding& b, const std::string& word) {
  b.doubt(unknown_word_doubt(word));
  keep_unknown_word(b, word);
}

bool is_manner_word(std::string_view word) {
  constexpr std::array<std::string_view, 10> kMannerWords = {
      "method", "rule", "technique", "approach",      "procedure",
      "way",    "test", "check",     "approximation", "closed-form"};
  return std::find(kMannerWords.begin(), kMannerWords.end(), word) != kMannerWords.end();
}

// An acronym is known as written or by every word it shortens ("TF" by transfer function).
bool acronym_doubt(Binding& b, const search::CapabilityEntry& entry) {
  const auto unknown = [&](const std::string& w) {
    return b.index.word_weights.contains(w) && !capability_has_term(entry, w) &&
           !writes_a_choice(b.procedure, w) && !names_a_pid_kind(b.procedure, w) &&
           !names_swept_loop(b.procedure, w);
  };
  // The story told around what is asked names no topic ("A DC servo is modelled by ...").
  const TakenTokens story = story_tokens(b.tokens, b.used);
  for (std::size_t i = 0; i < b.tokens.size(); ++i) {
    const Token& token = b.tokens[i];
    // A choice read as a value ("controller = PI") or written as one ("ZN PI tuning") is what the
    // capability takes, not a topic.
    if (!written_in_capitals(token) || b.used[i] || story[i] || describes_what_is_asked(b.tokens, i))
      continue;
    const std::string w = words::normalise_word(token.lower);
    const std::vector<std::string> shortened = spelled_out(w);
    if (unknown(w) && std::any_of(shortened.begin(), shortened.end(), unknown)) {
      doubt_unknown_word(b, w);
      return true;
    }
  }
  return false;
}

// The word is the symbol of one of the capability's results ("Tp" of the peak time), or one
// without the unit its symbol ends in ("phi_max" of phi_max_deg).
bool is_output_symbol(const Binding& b, const std::string& w) {
  constexpr std::string_view kUnitEnd = "_deg";
  return std::any_of(
      b.procedure.outputs.begin(), b.procedure.outputs.end(), [&](const core::OutputSpec& output) {
        const std::string symbol = text::to_lower_full(output.symbol);
        return words::normalise_word(symbol) == w ||
               (symbol.ends_with(kUnitEnd) && symbol.substr(0, symbol.size() - kUnitEnd.size()) == w);
      });
}

// "Upper" of a complex pole or zero, or of the half plane it lies in, names the one of positive
// imaginary part, the one the capability's result is about ("the complex pole (positive imaginary
// part)"); "lower", and "upper" of anything else ("upper cutoff frequency"), stay asked about.
bool names_the_upper_of_a_pair(const Binding& b, std::size_t i) {
  if (b.tokens[i].lower != "upper" || i + 1 >= b.tokens.size()) return false;
  const std::string& next = b.tokens[i + 1].lower;
  if (next != "complex" && next != "pole" && next != "zero" && next != "half" && next != "half-plane")
    return false;
  return std::any_of(b.procedure.outputs.begin(), b.procedure.outputs.end(),
                     [](const core::OutputSpec& output) {
                       return output.meaning.find("positive imaginary part") != std::string::npos;
                     });
}

// A loop page takes an open loop or a plant and closes the loop itself: its name or an input's
// meaning writes "loop" or "feedback" ("numerator of the open-loop G(s)").
bool closes_the_loop(const core::ProcedureSpec& procedure) {
  const auto of_a_loop = [](const WordSet& words) {
    return words.contains("loop") || words.contains("feedback");
  };
  return of_a_loop(label_word_set(procedure.name)) ||
         std::any_of(procedure.inputs.begin(), procedure.inputs.end(),
                     [&](const core::InputSpec& input) { return of_a_loop(input_words(input)); });
}

// The page takes a transfer function by its numerator and denominator.
bool takes_a_transfer_function(const Binding& b) {
  const auto takes = [&](std::string_view symbol) {
    return std::any_of(b.procedure.inputs.begin(), b.procedure.inputs.end(),
                       [&](const core::InputSpec& input) { return input.symbol == symbol; });
  };
  return takes("num") && takes("den");
}

// The "feedback" of "unity feedback" ("unity fb", "unity-feedback") or the "forward" of its
// "forward path" on a capability of a loop (its name or an input's meaning writes "loop" or
// "feedback": "numerator of the open-loop G(s)"): the loop the question is about. A capability of
// no loop keeps the doubt ("poles of G under unity feedback" are no poles of G).
bool names_the_unity_loop(const Binding& b, std::size_t i) {
  const std::string& word = b.tokens[i].lower;
  const bool after_unity = (word == "feedback" || word == "fb") && i > 0 && b.tokens[i - 1].lower == "unity";
  const bool forward_path = word == "forward" && i + 1 < b.tokens.size() && b.tokens[i + 1].lower == "path";
  return (after_unity || forward_path || word == "unity-feedback") && closes_the_loop(b.procedure);
}

// "open loop" or "open-loop" written for the transfer function a loop page closes ("the open loop is
// G(s) = ...", "open-loop transfer function K/(...)", "the open-loop unstable plant G(s) = ..."),
// or for the one a page takes as written ("the Bode magnitude of the open-loop G(s) = ..."): the
// loop the page closes, or the transfer function itself, no other result. Before anything else
// ("open-loop poles") it stays asked about.
bool names_the_closed_open_loop(const Binding& b, std::size_t i) {
  std::size_t next = i + 1;
  if (b.tokens[i].lower == "open" && token_written_as(b.tokens, next, "loop"))
    ++next;
  else if (b.tokens[i].lower != "open-loop")
    return false;
  while (next < b.tokens.size() &&
         is_one_of(b.tokens[next].lower,
                   {"is", "transfer", "function", "tf", "stable", "unstable", "plant", "process", "system"}))
    ++next;
  return next < b.tokens.size() && b.used[next] &&
         (closes_the_loop(b.procedure) || takes_a_transfer_function(b));
}

// "the roots of" a polynomial the question writes and the page reads as one of its inputs ("places
// the poles at the roots of s^2 + 4s + 8" of a desired characteristic polynomial): the poles named
// by their polynomial, no square root asked for.
bool names_poles_by_their_polynomial(const Binding& b, std::size_t i) {
  if (!is_one_of(b.tokens[i].lower, {"root", "roots"}) || !token_written_as(b.tokens, i + 1, "of"))
    return false;
  std::size_t next = i + 2;
  while (next < b.tokens.size() && is_one_of(b.tokens[next].lower, {"the", "characteristic", "polynomial"}))
    ++next;
  return next < b.tokens.size() && b.used[next] &&
         std::any_of(b.polynomials.begin(), b.polynomials.end(),
                     [&](const WrittenPolynomial& polynomial) { return polynomial.start == next; });
}

// "how many times" counts (encirclements, crossings): its "times" is no product asked for; nor is
// the plural of a time a result's meaning names with the word before it ("integral and derivative
// times" of "integral time" and "derivative time").
bool counts_times(const Binding& b, std::size_t i) {
  if (b.tokens[i].lower != "times" || i == 0) return false;
  const std::string named = b.tokens[i - 1].lower + " time";
  return b.tokens[i - 1].lower == "many" ||
         std::any_of(b.procedure.outputs.begin(), b.procedure.outputs.end(),
                     [&](const core::OutputSpec& output) {
                       return text::to_lower_full(output.meaning).find(named) != std::string::npos;
                     });
}

// "any initial state": every state the system may start from, no quantity asked for.
bool names_every_start(const Binding& b, std::size_t i) {
  return b.tokens[i].lower == "initial" && i > 0 && b.tokens[i - 1].lower == "any";
}

// "at most", "at least" and the count they bound, a number, a letter or a number's word ("in at
// most n steps", "in at most two samples").
bool bounds_a_count(const Binding& b, std::size_t i) {
  const auto bound_at = [&](std::size_t k) {
    const std::string& word = b.tokens[k].lower;
    return (word == "most" || word == "least") && k > 0 && b.tokens[k - 1].lower == "at";
  };
  return bound_at(i) || (i > 0 && bound_at(i - 1));
}

// A notation alone in brackets after a value ("overshoot 0.1 (fraction)"): how the value is
// written, no operation asked for. "Units" after a number ("raised by 2 units") is the value's
// unit, whatever it is.
bool writes_a_value_notation(const Binding& b, std::size_t i) {
  static constexpr std::array<std::string_view, 4> kNotations = {"fraction", "percent", "percentage",
                                                                 "decimal"};
  const std::string& word = b.tokens[i].lower;
  if ((word == "units" || word == "unit") && i > 0 && b.tokens[i - 1].kind == TokenKind::Number) return true;
  return std::find(kNotations.begin(), kNotations.end(), word) != kNotations.end() && i >= 2 &&
         i + 1 < b.tokens.size() && b.tokens[i - 1].text == "(" && b.tokens[i + 1].text == ")" &&
         (b.used[i - 2] || b.tokens[i - 2].kind == TokenKind::Number);
}

// The later words of "upper half plane" and "forward path", where their first word names no
// topic.
bool ends_a_phrase_named_whole(const Binding& b, std::size_t i) {
  const auto word_at = [&](std::size_t back) {
    return i >= back ? std::string_view(b.tokens[i - back].lower) : "";
  };
  const std::string_view word = b.tokens[i].lower;
  if (word == "half" || word == "half-plane") return i > 0 && names_the_upper_of_a_pair(b, i - 1);
  if (word == "plane") return word_at(1) == "half" && i >= 2 && names_the_upper_of_a_pair(b, i - 2);
  return word == "path" && i > 0 && names_the_unity_loop(b, i - 1);
}

// "unit" after an article or "to" or "for", before the test signal it sizes, past the quantity
// stepped ("after a unit step", "a unit setpoint step", "to unit white noise"): a size of 1 the
// signal is said to have, no quantity asked for. A "unit step" written alone (", unit step") may
// ask for the step response.
bool sizes_a_test_signal(const Binding& b, std::size_t i) {
  static constexpr std::array<std::string_view, 5> kSignals = {"step", "impulse", "ramp", "white", "noise"};
  if (b.tokens[i].lower != "unit" || i == 0 || !is_one_of(b.tokens[i - 1].lower, {"a", "the", "to", "for"}))
    return false;
  std::size_t next = i + 1;
  if (next < b.tokens.size() && is_one_of(b.tokens[next].lower, {"setpoint", "set-point", "reference"}))
    ++next;
  return next < b.tokens.size() &&
         std::find(kSignals.begin(), kSignals.end(), b.tokens[next].lower) != kSignals.end();
}

// "one" after the word that describes it and before no noun ("the discrete one:", "the ZOH one I
// have"): it stands for the thing the question names, no number and no topic.
bool stands_for_a_named_thing(const Binding& b, std::size_t i) {
  if (b.tokens[i].lower != "one" || i == 0 || b.tokens[i - 1].kind != TokenKind::Word ||
      words::is_stop_word(b.tokens[i - 1].lower))
    return false;
  return i + 1 == b.tokens.size() || b.tokens[i + 1].kind != TokenKind::Word ||
         words::is_stop_word(b.tokens[i + 1].lower);
}

// "back" after a predicate word ("where does the locus come back in") is part of that predicate.
bool ends_a_predicate(const Binding& b, std::size_t i) {
  return b.tokens[i].lower == "back" && i > 0 && is_predicate_word(b.tokens[i - 1].lower);
}

// "add" or "mean" right after its subject is what the thing asked about does ("what phase lag
// does it add", "what pole angle does it mean"), no sum and no average asked for; "then add the
// peak time" stays an operation.
bool says_what_its_subject_adds(const Binding& b, std::size_t i) {
  static constexpr std::array<std::string_view, 6> kSubjects = {"it", "they", "we", "you", "i", "that"};
  const std::string& word = b.tokens[i].lower;
  return is_one_of(word, {"add", "adds", "mean", "means"}) && i > 0 &&
         std::find(kSubjects.begin(), kSubjects.end(), b.tokens[i - 1].lower) != kSubjects.end();
}

// "transform" before "is" or "=" names the function written after it ("whose Laplace transform is
// Y(s) = ..."): what the question gives, no quantity asked for.
bool names_a_written_thing(const Binding& b, std::size_t i) {
  return b.tokens[i].lower == "transform" && i + 1 < b.tokens.size() &&
         is_one_of(b.tokens[i + 1].text, {"is", "=", ":"});
}

// The word names no topic: it asks or carries the predicate ("how much", "lie", "via", "it costs"),
// counts what follows, counts or bounds a count, writes a value's notation or a test signal's unit
// size, stands for a thing named ("the discrete one"), or describes the thing asked about
// ("overall", "unity feedback", "upper complex pole").
bool names_no_topic(const Binding& b, std::size_t i) {
  return is_predicate_word(b.tokens[i].lower) || ends_a_predicate(b, i) || says_what_its_subject_adds(b, i) ||
         names_a_written_thing(b, i) || describes_what_is_asked(b.tokens, i) ||
         names_the_upper_of_a_pair(b, i) || names_the_unity_loop(b, i) || names_the_closed_open_loop(b, i) ||
         names_poles_by_their_polynomial(b, i) || names_what_responds(b.tokens, b.tokens[i].lower) ||
         counts_times(b, i) || counts_what_follows(b.tokens, i) || bounds_a_count(b, i) ||
         writes_a_value_notation(b, i) || ends_a_phrase_named_whole(b, i) ||
         follows_its_pronoun_subject(b.tokens, i) || sizes_a_test_signal(b, i) ||
         stands_for_a_named_thing(b, i) || names_every_start(b, i);
}

// "roots" on a capability that gives a characteristic polynomial and its poles are those poles
// ("the closed-loop characteristic polynomial of A - BK and its roots"), no square root.
bool names_the_poles_as_roots(const Binding& b, const std::string& w) {
  const auto gives = [&](std::string_view meaning_word) {
    return std::any_of(
        b.procedure.outputs.begin(), b.procedure.outputs.end(),
        [&](const core::OutputSpec& o) { return o.meaning.find(meaning_word) != std::string::npos; });
  };
  return w == "root" && gives("characteristic polynomial") && gives("poles");
}

// A word written in capitals, an operation or a distinctive word that the capability does not
// know. A time domain is judged by the domain rule, which moves the question to a twin or doubts
// it; a word for how a result is found ("the Tustin method", "by the 4/(zeta wn) rule", "by the
// rank test") asks for no other result.
bool unknown_word(const Binding& b, const search::CapabilityEntry& entry, const std::string& w,
                  bool capitals) {
  const bool matters = (capitals || is_operation_word(w) || is_distinctive(b.index, w)) &&
                       !is_domain_word(w) && !is_manner_word(w);
  return matters && !capability_has_term(entry, w) && !is_object_noun(b.pack, w) && !is_output_symbol(b, w) &&
         !names_the_poles_as_roots(b, w) && !names_an_input(b, w) && !writes_a_choice(b.procedure, w) &&
         !names_a_pid_kind(b.procedure, w) && !names_the_converted_equivalent(b.procedure, w) &&
         !names_a_percent_result(b.procedure, w) && !names_swept_loop(b.procedure, w);
}

// "Percent" before the word of a quantity in an abbreviation's words says how that quantity is
// written ("PO" is the overshoot in percent), no operation asked for.
bool writes_a_percentage_of(std::string_view word, std::string_view next) {
  return (word == "percent" || word == "percentage") && !next.empty() && !words::is_stop_word(next);
}

// An abbreviation is known when the capability knows it as written or every word it shortens
// ("freq" by frequency, "PO" by its overshoot): reading it never adds a doubt.
bool unknown_piece(const Binding& b, const search::CapabilityEntry& entry, const std::string& w,
                   bool capitals) {
  const std::vector<std::string_view> shortened = words_standing_for(w);
  if (!unknown_word(b, entry, w, capitals)) return false;
  for (std::size_t k = 0; k < shortened.size(); ++k) {
    const std::string_view next = k + 1 < shortened.size() ? shortened[k + 1] : std::string_view{};
    if (!writes_a_percentage_of(shortened[k], next) &&
        unknown_word(b, entry, std::string(shortened[k]), false))
      return true;
  }
  return shortened.empty();
}

bool opens_a_clause(std::span<const Token> tokens, std::size_t i) {
  return i > 0 && (tokens[i - 1].text == "," || tokens[i - 1].text == ";" || tokens[i - 1].text == ":");
}

// The first word or mark of the asked span the capability does not know is doubted (unless the
// question is doubted already); the later unknown words are only kept with the reading.
void asked_span_doubt(Binding& b, const search::CapabilityEntry& entry, bool doubted) {
  const auto [start, end] = find_intent_span(b.tokens, b.used);
  for (std::size_t i = start; i < end; ++i) {
    const Token& token = b.tokens[i];
    // A value and its name are not what the question asks about: the "/" of a ratio read as a
    // value ("zeta = 1/2") is no operation, "PI" of "controller = PI" no topic; nor is the "/" of
    // "w/" (with).
    if (b.used[i] || (i > 0 && writes_with(b.tokens, i - 1))) continue;
    if (is_operator_mark(token) && !in_transfer_ratio(b.tokens, i)) {
      if (!doubted) b.doubt(unknown_word_doubt(token.text));
      doubted = true;
      continue;
    }
    if (token.kind != TokenKind::Word) continue;
    // The word that opens the question ("write", "apply", "convert") or its asked sentence
    // ("... Estimate the damping ratio") says what to do, not what about, as an instruction opening
    // a clause does ("Using a first-order hold, convert G(s) = ...").
    if ((i == 0 || i == start) && (is_reader_word(token.lower) || is_instruction_verb(token.lower))) continue;
    if (opens_a_clause(b.tokens, i) && is_instruction_verb(token.lower)) continue;
    if (names_no_topic(b, i)) continue;
    if (is_manner_word(token.lower)) continue;
    const bool capitals = written_in_capitals(token);
    const std::string_view written =
        writes_infinity(b.tokens, i) ? "infinity" : std::string_view(token.lower);
    for (const std::string_view piece : words::word_pieces(written, "-")) {
      std::string w(piece);
      std::erase(w, '\'');
      w = words::normalise_word(w);
      if (words::is_stop_word(w) || is_boundary_word(w) || is_asking_verb(w) || text::code_point_count(w) < 2)
        continue;
      if (unknown_piece(b, entry, w, capitals)) {
        if (!doubted) b.doubt(unknown_word_doubt(w));
        doubted = true;
        keep_unknown_word(b, w);
        break;
      }
    }
  }
}

std::vector<std::string> sibling_keys(const Binding& b) {
  std::vector<std::string> keys;
  search::InputSignature whole = search::input_signature(b.procedure.inputs, false);
  whole.emplace_back("*", "all");
  for (const search::InputSignature& signature : {search::input_signature(b.procedure.inputs, true), whole}) {
    const auto listed = b.index.signatures.find(signature);
    if (listed == b.index.signatures.end()) continue;
    for (const std::string& key : listed->second)
      if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
  }
  return keys;
}

// The words of a capability's name and of its inputs' meanings: a word the sibling writes for
// its own input ("characteristic polynomial coefficients" of the Routh-Hurwitz test) does not
// tell another capability from it.
WordSet described_words(const core::ProcedureSpec& procedure) {
  WordSet words = label_word_set(procedure.name);
  for (const core::InputSpec& input : procedure.inputs)
    for (const std::string& w : label_word_set(input.meaning)) words.insert(w);
  return words;
}

// The question writes a word of this capability's key abbreviation or keywords that the
// sibling's name, inputs, key and keywords lack ("Hinf" tells the H-infinity norm from the H2 norm,
// "dlqr" the discrete LQR, "product" the series connection). The thing a keyword is about ("system"
// of "LQR for a sampled system") does not tell a capability from its twin in the other time domain:
// both are about systems, told apart by the domain alone.
bool writes_own_name(const Binding& b, const core::ProcedureSpec& sibling) {
  const WordSet theirs = described_words(sibling);
  const std::shared_ptr<const WordSet> their_names = own_name_words(sibling);
  // Finding the twin reads every capability's texts: only a word that would tell them apart needs it.
  std::optional<bool> domain_twins;
  const auto are_domain_twins = [&] {
    if (!domain_twins) {
      const core::ProcedureSpec* twin = domain_twin(b.pack, sibling, capability_domain(b.procedure));
      domain_twins = twin != nullptr && twin->key == b.procedure.key;
    }
    return *domain_twins;
  };
  const std::shared_ptr<const WordSet> own_names = own_name_words(b.procedure);
  for (const std::string& w : *own_names)
    if (b.question_words.contains(w) && !theirs.contains(w) && !their_names->contains(w) &&
        !(are_domain_twins() && is_object_noun(b.pack, w)))
      return true;
  return false;
}

std::vector<std::string> telling_words(const WordSet& own, const core::ProcedureSpec& sibling) {
  const WordSet theirs = described_words(sibling);
  std::vector<std::string> words;
  for (const std::string& w : own)
    if (!theirs.contains(w)) words.push_back(w);
  std::sort(words.begin(), words.end());
  return words;
}

// The capability's documented questions write one of the words: they are how it is asked for
// ("discrete" of a discrete-time design), not words its questions go without ("continuous").
bool documented_questions_say(const core::ProcedureSpec& procedure, const std::vector<std::string>& words) {
  return std::any_of(procedure.questions.begin(), procedure.questions.end(), [&](const std::string& q) {
    const WordSet said = question_word_set(*text_tokens(q));
    return std::any_of(words.begin(), words.end(), [&](const std::string& w) { return said.contains(w); });
  });
}

// The words of the tokens the binding left free: a value's name ("input" of "input = ramp")
// names that value, not another input.
WordSet words_not_passed_over(const Binding& b, const std::vector<bool>& passed_over) {
  WordSet words;
  for (std::size_t i = 0; i < b.tokens.size(); ++i)
    if (!passed_over[i])
      for (const std::string& w : question_word_set(b.tokens.subspan(i, 1))) words.insert(w);
  return words;
}

WordSet free_words(const Binding& b) {
  return words_not_passed_over(b, b.used);
}

// The question writes the symbol of the result it asks for ("Ts of a second-order system"),
// and the sibling gives no result of that symbol: the question names this capability's result.
// A symbol in the plural is another result than one in the singular ("poles" of a transfer
// function are not the one "pole" a departure angle starts from).
bool writes_own_result(const Binding& b, const core::ProcedureSpec& sibling, const WordSet& free) {
  if (!b.reading.target) return false;
  const std::string symbol = text::to_lower_full(*b.reading.target);
  const bool theirs = std::any_of(
      sibling.outputs.begin(), sibling.outputs.end(),
      [&](const core::OutputSpec& output) { return text::to_lower_full(output.symbol) == symbol; });
  // In the pages' Greek letters too ("ωn" of wn).
  const bool written = std::any_of(b.tokens.begin(), b.tokens.end(), [&](const words::Token& token) {
    return names_symbol(symbol, token.lower) && free.contains(words::normalise_word(token.lower));
  });
  return !theirs && written;
}

// The label words of the head of a result's meaning ("real part" of "real part of G(s0)").
std::vector<std::string> meaning_head(const core::OutputSpec& output) {
  const SharedTokens tokens = text_tokens(output.meaning);
  return label_word_pieces(read_noun_phrase(*tokens, 0, tokens->size()).head);
}

// The question names a result of this capability that the sibling does not give: every word of the
// head of its meaning, two words or more, written free of the values ("give the real and imaginary
// parts" of a transfer function's value at a point, which the root-locus gain at a point does not
// give), or, as a word of the asked phrase, the first symbol piece several of its results share
// ("G" of G_re and G_im), or the value of a function the sibling gives no value of.
bool names_result_sibling_lacks(const Binding& b, const core::ProcedureSpec& sibling, const WordSet& free) {
  // "the value of G" or "the magnitude of G" asks for what a sibling that gives no such quantity
  // of a function lacks.
  if (const FunctionQuantity quantity = asked_function_quantity(b);
      quantity != FunctionQuantity::None && gives_function_quantity(b.procedure, quantity) &&
      !gives_function_quantity(sibling, quantity))
    return true;
  const auto sibling_gives = [&](const std::vector<std::string>& head) {
    return std::any_of(sibling.outputs.begin(), sibling.outputs.end(), [&](const core::OutputSpec& output) {
      const WordSet theirs = label_word_set(output.meaning);
      return std::all_of(head.begin(), head.end(), [&](const std::string& w) { return theirs.contains(w); });
    });
  };
  const auto first_piece = [](const core::OutputSpec& output) {
    const std::vector<std::string> pieces = symbol_piece_words(output.symbol);
    return pieces.size() > 1 ? pieces.front() : std::string();
  };
  // Written alone: the "z" of "z-plane pole" is no result's symbol.
  std::vector<std::string> asked = asked_phrase_words(b.tokens, b.used);
  for (std::string& w : asked) w = words::normalise_word(w);
  for (const core::OutputSpec& output : b.procedure.outputs) {
    const std::vector<std::string> head = meaning_head(output);
    if (head.size() >= 2 &&
        std::all_of(head.begin(), head.end(), [&](const std::string& w) { return free.contains(w); }) &&
        !sibling_gives(head))
      return true;
    const std::string piece = first_piece(output);
    const auto shares = [&](const core::OutputSpec& o) { return first_piece(o) == piece; };
    if (!piece.empty() && std::find(asked.begin(), asked.end(), piece) != asked.end() &&
        std::count_if(b.procedure.outputs.begin(), b.procedure.outputs.end(), shares) > 1 &&
        std::none_of(sibling.outputs.begin(), sibling.outputs.end(), shares))
      return true;
  }
  return false;
}

// The question gives a value to an input under its exact symbol ("zeta = 0.45"), and the sibling
// has no input of that symbol in any case: the sibling cannot take the question as written, so
// no word need tell the two apart. A symbol written in another case ("a" for A) may be the
// sibling's own, and keeps the doubt.
bool names_input_sibling_lacks(const Binding& b, const core::ProcedureSpec& sibling) {
  const auto lower = [](const std::string& symbol) { return text::to_lower_full(symbol); };
  // As the pages write it, or without its "_" ("wm" of w_m).
  const auto written_exactly = [&](const std::string& symbol) {
    std::string joined = symbol;
    std::erase(joined, '_');
    return std::any_of(b.tokens.begin(), b.tokens.end(),
                       [&](const words::Token& t) { return t.text == symbol || t.text == joined; });
  };
  return std::any_of(b.reading.inputs.begin(), b.reading.inputs.end(), [&](const auto& entry) {
    const std::string& symbol = entry.first;
    if (!written_exactly(symbol)) return false;
    return std::none_of(sibling.inputs.begin(), sibling.inputs.end(),
                        [&](const core::InputSpec& input) { return lower(input.symbol) == lower(symbol); });
  });
}

// The words of the question outside the sibling's keywords written whole, and of those the
// ones the binding left free: "zero" and "gain" of "gain at zero frequency", a keyword of the DC
// gain, name no zeros and no zero-pole-gain constant. A label's words ("Step 2 -") are written
// outside the question's own words, yet a count taken as a label ("3 poles") leaves its noun free.
std::pair<WordSet, WordSet> words_outside_keywords(const Binding& b, const core::ProcedureSpec& sibling) {
  std::vector<bool> inside(b.tokens.size(), false);
  for (const auto& [first, last] : written_keywords(sibling, b.tokens))
    for (std::size_t i = first; i < last; ++i) inside[i] = true;
  std::vector<bool> outside_labels = inside;
  std::vector<bool> taken = inside;
  for (std::size_t i = 0; i < taken.size(); ++i) {
    const bool label = i < b.labels.size() && b.labels[i];
    outside_labels[i] = outside_labels[i] || label;
    taken[i] = taken[i] || (b.used[i] && !label);
  }
  return {words_not_passed_over(b, outside_labels), words_not_passed_over(b, taken)};
}

// The set holds one of the words in one of its forms ("settle" of "settling"), a noun in
// "-bility" also by its adjective ("stable" says "stability").
bool holds_any(const WordSet& set, const std::vector<std::string>& words) {
  return std::any_of(words.begin(), words.end(), [&](const std::string& w) {
    const std::string adjective = ble_adjective(w);
    return holds_word_form(set, w) ||
           (!adjective.empty() && holds_word_form(set, words::normalise_word(adjective)));
  });
}

// The first of the capability's telling words the question writes only after a negation ("without
// prewarping" of the prewarped Tustin discretization): it names what is not asked for, so the
// question asks for the sibling the word tells this capability from. Nothing when the question
// writes none of them, or one elsewhere too.
std::optional<std::string> negated_telling_word(const Binding& b, const std::vector<std::string>& telling) {
  std::optional<std::string> negated;
  for (std::size_t i = 0; i < b.tokens.size(); ++i) {
    if (b.tokens[i].kind != TokenKind::Word) continue;
    const WordSet written = question_word_set(b.tokens.subspan(i, 1));
    if (!holds_any(written, telling)) continue;
    if (!written_after_negation(b.tokens, i)) return std::nullopt;
    if (!negated) negated = b.tokens[i].lower;
  }
  return negated;
}

// The words of the capability's name, less a property its input is assumed to have, named in one
// word ("stable" of "H-infinity norm (peak gain) of a stable transfer function"): that says what
// the page takes, not what it computes, so it tells the page from no sibling.
WordSet name_words_beyond_assumptions(const core::ProcedureSpec& procedure) {
  WordSet words = label_word_set(procedure.name);
  for (const std::string& assumed : procedure.assumptions)
    if (assumed.find(' ') == std::string::npos) words.erase(words::normalise_word(assumed));
  return words;
}

// The question writes whole a keyword of this capability that the sibling does not have
// ("G(0)" of the DC gain, "evaluate G(s) at s"), or a phrase of three words or more among which the
// sibling writes none of its keywords ("when is the peak" of the peak time, which no keyword of
// the resonant peak shares; "settling time" inside "exact settling time" tells nothing).
bool writes_keyword_lacked(const Binding& b, const core::ProcedureSpec& sibling) {
  for (const auto& [first, last] : written_symbol_keywords(b.procedure, b.tokens)) {
    const auto span = b.tokens.subspan(first, last - first);
    const auto theirs = written_keywords(sibling, span);
    if (std::none_of(theirs.begin(), theirs.end(),
                     [&](const auto& s) { return s.second - s.first == span.size(); }))
      return true;
  }
  const auto theirs = written_keywords(sibling, b.tokens);
  for (const auto& own : written_keywords(b.procedure, b.tokens)) {
    const bool overlapped = std::any_of(theirs.begin(), theirs.end(), [&](const auto& s) {
      return s.first < own.second && own.first < s.second;
    });
    if (own.second - own.first >= kPhraseWords && !overlapped) return true;
  }
  return false;
}

// The words, without those of a time domain where the capability converts between the two (a
// discretization's "discrete equivalent" names what it gives, not a discrete sibling).
std::vector<std::string> words_naming_no_domain_of(const core::ProcedureSpec& procedure,
                                                   std::vector<std::string> words) {
  if (capability_domain(procedure) == TimeDomain::Either) std::erase_if(words, is_domain_word);
  return words;
}

bool same_input_symbols(const core::ProcedureSpec& a, const core::ProcedureSpec& b) {
  const auto symbols = [](const core::ProcedureSpec& p) {
    std::vector<std::string> out;
    for (const core::InputSpec& input : p.inputs)
      if (input.required) out.push_back(input.symbol);
    std::sort(out.begin(), out.end());
    return out;
  };
  return symbols(a) == symbols(b);
}

// A word of the head of the name of a sibling with the same inputs that tells it from this
// capability, and that this capability does not know at all, asks for the sibling ("first" of a
// first-order hold, asked of the zero-order hold); the thing both are about ("second-order
// system") asks for neither.
std::optional<std::string> doubt_sibling_head_word(Binding& b, const search::CapabilityEntry& entry,
                                                   const core::ProcedureSpec& sibling,
                                                   const std::vector<std::string>& theirs,
                                                   const WordSet& written) {
  if (!same_input_symbols(b.procedure, sibling)) return std::nullopt;
  const std::vector<std::string> head = name_head_words(sibling.name);
  for (const std::string& w : theirs)
    if (std::find(head.begin(), head.end(), w) != head.end() && written.contains(w) &&
        !capability_has_term(entry, w)) {
      doubt_unknown_word(b, w);
      return w;
    }
  return std::nullopt;
}

// The word is one of the words of an input the question gives a value to.
bool names_given_input(const Binding& b, const std::string& w) {
  return std::any_of(b.procedure.inputs.begin(), b.procedure.inputs.end(), [&](const core::InputSpec& input) {
    const bool given = b.bound.contains(input.symbol) ||
                       std::any_of(b.reading.inputs.begin(), b.reading.inputs.end(),
                                   [&](const auto& read) { return read.first == input.symbol; });
    return given && input_words(input).contains(w);
  });
}

// A word that tells the capability from its sibling by its time domain ("discrete") is said by
// any words that name that domain ("H(z)", "sampled").
bool names_own_domain(const Binding& b, const std::vector<std::string>& telling) {
  return std::any_of(telling.begin(), telling.end(),
                     [](const std::string& w) { return is_domain_word(w); }) &&
         named_domain(b.tokens).domain == capability_domain(b.procedure);
}

// A pole mapping written between the planes' letters ("s to z") says which way the capability
// maps, where the sibling maps the other way.
bool maps_as_written_sibling_not(const Binding& b, const core::ProcedureSpec& sibling) {
  return maps_as_written(b.procedure, b.tokens) && !maps_as_written(sibling, b.tokens);
}

// The system a question asks about where it is not the transfer function the question writes: the
// closed loop around a written open loop, or the step response of a written G. A page answers only
// about the system it computes on.

// "closed-loop", "closed loop" or "closed - loop" at `i`; the index past it, or `i`.
std::size_t past_closed_loop(std::span<const Token> tokens, std::size_t i) {
  if (tokens[i].lower == "closed-loop") return i + 1;
  if (tokens[i].lower != "closed") return i;
  if (token_written_as(tokens, i + 1, "loop")) return i + 2;
  if (token_written_as(tokens, i + 1, "-") && i + 2 < tokens.size() && tokens[i + 2].lower == "loop")
    return i + 3;
  return i;
}

// A loop's letters, "G", "L", "GH", "KG", "GC": no variable of a ratio in s ("1/(1+s)") and no time
// constant ("1/(1+Ts)").
bool names_loop_letters(const Token& token) {
  return token.kind == TokenKind::Word && std::all_of(token.text.begin(), token.text.end(), [](char c) {
           return std::string_view("GLHKCP").find(c) != std::string_view::npos;
         });
}

// A loop written in letters, "G/(1+G)", "1/(1+L)", "G/(1+GH)": the closed loop or sensitivity of a
// loop whose open loop the question writes elsewhere.
bool writes_loop_formula(std::span<const Token> tokens) {
  for (std::size_t i = 2; i + 2 < tokens.size(); ++i)
    if (tokens[i].text == "1" && tokens[i - 1].text == "(" && tokens[i - 2].text == "/" &&
        tokens[i + 1].text == "+" && names_loop_letters(tokens[i + 2]))
      return true;
  return false;
}

// "unity feedback", "unity-feedback" or "feedback loop": the loop closed around what is written.
bool writes_feedback_loop(std::span<const Token> tokens) {
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const std::string& word = tokens[i].lower;
    if (word == "unity-feedback") return true;
    if (word == "unity" &&
        (token_written_as(tokens, i + 1, "feedback") || token_written_as(tokens, i + 1, "fb")))
      return true;
    if (word == "feedback" && token_written_as(tokens, i + 1, "loop")) return true;
  }
  return false;
}

// The written transfer function is named as an open loop: "L(s) =", "L =", "open-loop", "open loop".
bool names_open_loop(std::span<const Token> tokens) {
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i].lower == "open-loop" ||
        (tokens[i].lower == "open" && token_written_as(tokens, i + 1, "loop")))
      return true;
    if (tokens[i].text != "L") continue;
    if (token_written_as(tokens, i + 1, "=")) return true;
    if (token_written_as(tokens, i + 1, "(") && token_written_as(tokens, i + 3, ")") &&
        token_written_as(tokens, i + 4, "="))
      return true;
  }
  return false;
}

// "T(jw)", "T(jω)" or "|T": the closed loop's frequency response by its letter.
bool writes_closed_loop_letter(std::span<const Token> tokens) {
  for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
    if (tokens[i].text != "T") continue;
    if (i > 0 && tokens[i - 1].text == "|") return true;
    if (tokens[i + 1].text == "(" && i + 2 < tokens.size() &&
        is_one_of(tokens[i + 2].lower, {"jw", "jω", "j"}))
      return true;
  }
  return false;
}

// Where the question writes "closed-loop": of what ("the closed loop of 10/(...)") or describing
// which result ("poles" of "closed-loop poles").
struct ClosedLoopPhrase {
  bool written = false;
  bool of_written = false;         // "the closed loop of 10/(...)", "closed loop around G"
  std::vector<std::size_t> nouns;  // the words "closed-loop" describes
};

// The word before "of" ahead of the closed loop ("poles" of "poles of the unity-feedback closed
// loop"), past the words that describe the loop; `start` when none is written.
std::size_t noun_before_closed_loop(std::span<const Token> tokens, std::size_t start) {
  std::size_t j = start;
  while (j > 0 && is_one_of(tokens[j - 1].lower,
                            {"the", "a", "unity-feedback", "unity", "feedback", "fb", "negative"}))
    --j;
  if (j >= 2 && tokens[j - 1].lower == "of" && tokens[j - 2].kind == TokenKind::Word) return j - 2;
  return start;
}

// The word at `i` names the function written after it ("T" of "closed-loop T(s) = ..."), no result.
bool names_a_function(std::span<const Token> tokens, std::size_t i) {
  return function_notation_end(tokens, i) != i || token_written_as(tokens, i + 1, "=");
}

// The closed loop at `start` is what a verb is said of ("is the closed loop stable"): the word after
// it says what it is, not which result is asked.
bool is_subject(std::span<const Token> tokens, std::size_t start) {
  std::size_t j = start;
  if (j > 0 && tokens[j - 1].lower == "the") --j;
  return j > 0 && is_one_of(tokens[j - 1].lower, {"is", "are", "was", "stays", "remains"});
}

ClosedLoopPhrase read_closed_loop_phrases(std::span<const Token> tokens) {
  ClosedLoopPhrase phrase;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const std::size_t next = past_closed_loop(tokens, i);
    if (next == i) continue;
    phrase.written = true;
    if (const std::size_t noun = noun_before_closed_loop(tokens, i); noun != i) phrase.nouns.push_back(noun);
    if (next >= tokens.size()) continue;
    if (is_one_of(tokens[next].lower, {"of", "around"}))
      phrase.of_written = true;
    else if (tokens[next].kind == TokenKind::Word && !is_subject(tokens, i) &&
             !names_a_function(tokens, next))
      phrase.nouns.push_back(next);
  }
  return phrase;
}

// The question asks about the closed loop around the transfer function it writes, not about that
// transfer function: a loop formula in letters, a closed loop "of" or "around" it, or a closed loop
// or its letter T with the written one named as the open loop or closed in a feedback loop. A
// closed loop written as "T(s) = <ratio>" is the ratio itself.
bool asks_closed_loop_of_written(std::span<const Token> tokens, const ClosedLoopPhrase& phrase) {
  if (writes_loop_formula(tokens)) return true;
  const bool closed = phrase.written || writes_closed_loop_letter(tokens);
  return closed && (phrase.of_written || names_open_loop(tokens) || writes_feedback_loop(tokens));
}

}  // namespace

bool writes_open_loop(std::span<const Token> tokens) {
  const bool feedback = std::any_of(tokens.begin(), tokens.end(), [](const Token& token) {
    return is_one_of(token.lower, {"feedback", "fb", "unity-feedback"});
  });
  return feedback || writes_loop_formula(tokens) || names_open_loop(tokens) ||
         read_closed_loop_phrases(tokens).of_written;
}

namespace {

// The words a page writes for what it gives: its name, its results' meanings and its keywords.
WordSet given_words(const core::ProcedureSpec& procedure) {
  WordSet words = label_word_set(procedure.name);
  for (const core::OutputSpec& output : procedure.outputs)
    for (const std::string& w : label_word_set(output.meaning)) words.insert(w);
  for (const std::string& keyword : procedure.keywords)
    for (const std::string& w : label_word_set(keyword)) words.insert(w);
  return words;
}

// The page writes the word, or every word it shortens ("TF" of a transfer function).
bool gives_word(const WordSet& given, const std::string& w) {
  const std::vector<std::string_view> shortened = shortened_words(w);
  return given.contains(w) ||
         (!shortened.empty() && std::all_of(shortened.begin(), shortened.end(), [&](std::string_view s) {
           return given.contains(std::string(s));
         }));
}

// The closed-loop result asked for that the loop page does not give ("closed-loop poles" of a page
// that gives the closed loop's numerator and denominator), or the closed loop's letter T on a page
// whose keywords never write it (|T(jw)| asked of the sensitivity peak).
std::optional<std::string> closed_loop_result_not_given(std::span<const Token> tokens,
                                                        const core::ProcedureSpec& procedure,
                                                        const ClosedLoopPhrase& phrase) {
  const WordSet given = given_words(procedure);
  for (const std::size_t noun : phrase.nouns) {
    const std::string w = words::normalise_word(tokens[noun].lower);
    if (!words::is_stop_word(w) && !gives_word(given, w)) return tokens[noun].text;
  }
  const bool writes_t =
      std::any_of(procedure.keywords.begin(), procedure.keywords.end(),
                  [](const std::string& keyword) { return keyword.find("T(") != std::string::npos; });
  if (writes_closed_loop_letter(tokens) && !writes_t) return std::string("T");
  return std::nullopt;
}

// A page given a transfer function's numerator ("num", "num_g"): a closed loop asked of a page given
// a damping ratio and a natural frequency is the system those describe.
bool takes_transfer_function(const core::ProcedureSpec& procedure) {
  return std::any_of(procedure.inputs.begin(), procedure.inputs.end(),
                     [](const core::InputSpec& input) { return input.symbol.starts_with("num"); });
}

// "step response of" a written ratio on a page whose inputs are the response's transform Y(s).
bool asks_step_response_of_written_g(std::span<const Token> tokens, const core::ProcedureSpec& procedure) {
  const bool takes_y = std::any_of(
      procedure.inputs.begin(), procedure.inputs.end(),
      [](const core::InputSpec& input) { return input.meaning.find("Y(s)") != std::string::npos; });
  if (!takes_y) return false;
  for (std::size_t i = 0; i + 2 < tokens.size(); ++i)
    if (tokens[i].lower == "step" && tokens[i + 1].lower == "response" && tokens[i + 2].lower == "of")
      return true;
  return false;
}

// The word names the result the question asks for and is written once, where it asks ("where
// do the zero and pole go" of the lag's zero beside its ratio "w_c / zero"): it writes no value of
// the optional input. Written again ("its zero at one fifth of the pole"), it may.
bool names_the_asked_result_once(const Binding& b, const std::string& w) {
  if (!b.reading.target) return false;
  const std::vector<std::size_t> named = outputs_naming_word(b.procedure.outputs, w);
  const bool asked = std::any_of(named.begin(), named.end(), [&](std::size_t output) {
    return b.procedure.outputs[output].symbol == *b.reading.target;
  });
  std::size_t written = 0;
  for (std::size_t t = 0; t < b.tokens.size(); ++t)
    written += !b.used[t] && words::normalise_word(b.tokens[t].lower) == w;
  return asked && written == 1;
}

}  // namespace

void check_mentioned_optional_input(Binding& b, const core::InputSpec& input) {
  const SharedWords words = text_content_words(input.meaning);
  // A word of the capability's own name says which capability is asked for, not the input
  // ("settling" of a settling band, asked as "settling time"); the thing asked about ("loop")
  // and a word of an input given a value ("input" of "a ramp input") name no optional input.
  const SharedWords name = text_content_words(b.procedure.name);
  const WordSet mentioned = free_words(b);
  for (const std::string& w : *words) {
    if (is_list_noun(w) || std::find(name->begin(), name->end(), w) != name->end()) continue;
    if (!mentioned.contains(w) || !is_distinctive(b.index, w)) continue;
    if (is_object_noun(b.pack, w) || names_given_input(b, w) || names_the_asked_result_once(b, w)) continue;
    b.doubt(
        fill("the question mentions '{}' of the optional input {}, which is not read", {w, input.symbol}));
    return;
  }
}

void check_capability_words(Binding& b) {
  const search::CapabilityEntry* entry = own_entry(b);
  if (entry == nullptr) return;
  const bool acronym = acronym_doubt(b, *entry);
  asked_span_doubt(b, *entry, acronym);
  check_named_kind(b, *entry);
}

void check_sibling_capabilities(Binding& b) {
  const std::vector<std::string> keys = sibling_keys(b);
  if (keys.size() <= 1) return;
  const WordSet own = name_words_beyond_assumptions(b.procedure);
  const search::CapabilityEntry* entry = own_entry(b);
  const auto [outside_own, free_outside_own] = words_outside_keywords(b, b.procedure);
  std::size_t examined = 0;
  bool doubted = false;
  for (const std::string& key : keys) {
    if (key == b.procedure.key) continue;
    if (++examined > kMaxSiblings) return;
    const core::ProcedureSpec* sibling = core::find_procedure(b.pack.procedures, key);
    if (sibling == nullptr) continue;
    const std::vector<std::string> telling = telling_words(own, *sibling);
    if (telling.empty()) continue;
    if (const std::optional<std::string> negated = negated_telling_word(b, telling)) {
      if (!doubted)
        b.doubt(
            fill("the question writes '{}' of what it does not ask for, which tells {} from this capability",
                 {*negated, sibling->name}));
      doubted = true;
      b.reading.untold_siblings.push_back(key);
      continue;
    }
    const std::pair<WordSet, WordSet> outside_theirs = words_outside_keywords(b, *sibling);
    // A keyword's word tells this capability from the sibling only while the question writes none
    // of the sibling's own telling words: "discretize ... with a first-order hold" names the
    // first-order hold, whatever word the zero-order hold's keywords share with the question.
    const std::vector<std::string> theirs = telling_words(label_word_set(sibling->name), b.procedure);
    // A word of a value's name ("time" of "the sample time is 0.05 s") names that value, not the
    // sibling.
    const bool names_sibling = holds_any(free_outside_own, words_naming_no_domain_of(b.procedure, theirs));
    // A word of the sibling's head that this capability does not know asks for the sibling: the
    // question does not tell this capability from it ("zero" of a zero-order hold, asked of the
    // first-order hold), unless the word names a value written after it.
    if (!doubted && names_sibling && entry != nullptr)
      if (const std::optional<std::string> word =
              doubt_sibling_head_word(b, *entry, *sibling, theirs, outside_own)) {
        doubted = true;
        if (!names_a_written_value(b, *word)) b.reading.untold_siblings.push_back(key);
      }
    const bool said =
        (writes_own_name(b, *sibling) && !names_sibling) || writes_keyword_lacked(b, *sibling) ||
        writes_own_result(b, *sibling, outside_theirs.second) ||
        names_result_sibling_lacks(b, *sibling, outside_theirs.second) ||
        names_input_sibling_lacks(b, *sibling) || sibling_lacks_placed_pair(b, *sibling) ||
        sibling_lacks_placed_weights(b, *sibling) || sibling_lacks_function_value(b, *sibling) ||
        holds_any(outside_theirs.first, telling) || names_own_domain(b, telling) ||
        writes_limit_at_own_end(b, *sibling) || maps_as_written_sibling_not(b, *sibling);
    // Words the capability's documented questions go without ("envelope" of the settling time
    // by the rule and envelope) are not how it is asked for: a question need not say them.
    // A capability without documented questions keeps every telling word.
    const bool documented = documented_questions_say(b.procedure, telling);
    if (said && documented) b.reading.told_siblings.push_back(key);
    if (said || (!documented && !b.procedure.questions.empty())) continue;
    if (!doubted)
      b.doubt(fill("the question does not say '{}', which tells this capability from {}",
                   {telling[0], sibling->name}));
    doubted = true;
    if (documented) b.reading.untold_siblings.push_back(key);
  }
}

void check_asked_system(Binding& b) {
  if (asks_step_response_of_written_g(b.tokens, b.procedure)) {
    b.doubt(
        "the question asks about the step response of the written transfer function; this capability "
        "takes the response's own transform Y(s) (the step's 1/s included)");
    return;
  }
  if (!takes_transfer_function(b.procedure)) return;
  const ClosedLoopPhrase phrase = read_closed_loop_phrases(b.tokens);
  if (!asks_closed_loop_of_written(b.tokens, phrase)) return;
  if (!closes_the_loop(b.procedure)) {
    b.doubt(
        "the question asks about the closed loop around the written transfer function; this "
        "capability computes on the transfer function as written");
    return;
  }
  if (const std::optional<std::string> asked = closed_loop_result_not_given(b.tokens, b.procedure, phrase))
    b.doubt(
        fill("the question asks for the closed loop's '{}', which this capability does not give", {*asked}));
}

}  // namespace ob::ask
