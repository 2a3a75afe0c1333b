// Where a value written in a question ends, and whether what follows it changes it: its unit
// (written as a symbol or spelled out), and the words after it that the reader must not drop.

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "ask/binding_state.h"
#include "ask/function_notation.h"
#include "ask/pack_text_words.h"
#include "ask/symbol_spelling.h"
#include "ask/value_context.h"
#include "ask/value_words.h"
#include "ask/written_number.h"
#include "core/unit_text.h"
#include "words/word_normal_form.h"

namespace ob::ask {
namespace {

using words::Token;
using words::TokenKind;

// "second" of "second order" is no unit.
bool ordinal_second(std::span<const Token> tokens, std::size_t last) {
  const std::size_t at = last + 1;
  return tokens[at].lower == "second" && at + 1 < tokens.size() && tokens[at + 1].lower.starts_with("order");
}

// A spelled-out unit that the unit parser reads ("milliseconds" as ms).
std::optional<forms::UnitReading> spelled_unit_reading(std::span<const Token> tokens, std::size_t last) {
  const std::optional<SpelledUnit> spelled = spelled_unit_after(tokens, last);
  if (!spelled || ordinal_second(tokens, last)) return std::nullopt;
  const std::optional<core::Unit> parsed = core::parse_unit(spelled->symbol);
  if (!parsed) return std::nullopt;
  return forms::UnitReading{spelled->symbol, spelled->span, *parsed};
}

// A unit written as one over a unit after a blank ("0.1 1/s", "2 1/min"), which the unit reading
// after a number does not take, since a number right after a number is no unit.
std::optional<forms::UnitReading> reciprocal_unit_after(std::span<const Token> tokens, std::size_t last) {
  constexpr std::size_t kLongestUnit = 7;  // tokens
  const std::size_t one = last + 1;
  if (one + 1 >= tokens.size() || tokens[one].text != "1" || !tokens[one].space_before ||
      tokens[one + 1].text != "/" || tokens[one + 1].space_before || one + 2 >= tokens.size() ||
      tokens[one + 2].kind != TokenKind::Word)
    return std::nullopt;
  std::optional<forms::UnitReading> best;
  std::string text = "1/";
  for (std::size_t k = one + 2; k < tokens.size() && k - one < kLongestUnit && !tokens[k].space_before; ++k) {
    text += tokens[k].text;
    if (std::optional<core::Unit> unit = core::parse_unit(text))
      best = forms::UnitReading{text, k - one + 1, *unit};
  }
  return best;
}

// A word the reader knows: a stop word, a word that carries the predicate ("20 rad/s provide"), a
// word of the pack's texts, or an input's symbol.
bool known_word(const Binding& b, const Token& token) {
  if (words::is_stop_word(token.lower) || is_reader_word(token.lower) || is_predicate_word(token.lower))
    return true;
  if (b.index.word_weights.contains(words::normalise_word(token.lower))) return true;
  return b.index.input_symbols.contains(token.lower) ||
         b.index.input_symbols.contains(latin_spelling(token.lower));
}

// The auxiliaries that open a question whose verb comes last ("will a ... exhibit?").
constexpr std::array<std::string_view, 9> kAuxiliaries = {"will", "would", "does",   "do",   "did",
                                                          "can",  "could", "should", "might"};

// The word at `p` ends a question that an auxiliary opened before it, and is no plural: the verb
// the auxiliary waits for ("what overshoot will a damping ratio of 0.6 exhibit?"), not what the
// value counts.
bool closes_an_auxiliary_question(std::span<const Token> tokens, std::size_t p) {
  const std::size_t next = p + 1;
  if (next < tokens.size() && tokens[next].text != "?") return false;
  if (words::normalise_word(tokens[p].lower) != tokens[p].lower) return false;
  for (std::size_t k = p; k-- > 0;) {
    if (tokens[k].text == "." || tokens[k].text == "?" || tokens[k].text == ";") return false;
    if (std::find(kAuxiliaries.begin(), kAuxiliaries.end(), tokens[k].lower) != kAuxiliaries.end())
      return true;
  }
  return false;
}

// The word at `p` starts what the sentence says next rather than naming what the value before it
// counts: an object or an infinitive follows it ("[1, 2, 2] encircle -1", "3 s receives a step",
// "5 rad/s take to settle"), it is a participle that says where ("55 deg centred at w_m") or what
// the value's thing does ("Kd = 1 acting on the plant"), or the verb that closes the question.
bool starts_a_clause(std::span<const Token> tokens, std::size_t p) {
  if (closes_an_auxiliary_question(tokens, p)) return true;
  const std::size_t next = p + 1;
  if (next >= tokens.size() || tokens[next].space_before == false) return false;
  const Token& t = tokens[next];
  if (is_one_of(tokens[p].lower, {"centred", "centered", "placed", "located", "positioned"}) &&
      (t.lower == "at" || t.lower == "around"))
    return true;
  if (tokens[p].lower.ends_with("ing") && is_one_of(t.lower, {"on", "upon", "with", "through", "into"}))
    return true;
  if (t.kind == TokenKind::Number || (is_arithmetic_operator(t) && starts_written_number(tokens, next + 1)))
    return true;
  if (t.kind != TokenKind::Word) return false;
  if (t.lower == "a" || t.lower == "an" || t.lower == "the") return true;
  return t.lower == "to" && next + 1 < tokens.size() && tokens[next + 1].kind == TokenKind::Word;
}

// The word at `p` is a verb whose object names something of the model ("[1, 3, 3, 1] gives stable
// poles"): the word after it is a content word of the pack's texts.
bool object_of_the_model_after(const Binding& b, std::size_t p) {
  const std::size_t next = p + 1;
  if (next >= b.tokens.size() || b.tokens[next].kind != TokenKind::Word ||
      words::is_stop_word(b.tokens[next].lower))
    return false;
  return b.index.word_weights.contains(words::normalise_word(b.tokens[next].lower));
}

// The unit that the tokens [from, to) write, as a symbol ("Hz", "rad/s") or spelled out
// ("milliseconds", "radians per second", "dB"), after an optional "in" ("(in Hz)"): the unit
// read, or an empty one for a unit that no reading converts ("(dB)"); nothing when they write no
// unit.
std::optional<std::optional<core::Unit>> unit_between(std::span<const Token> tokens, std::size_t from,
                                                      std::size_t to) {
  if (from < to && tokens[from].lower == "in") ++from;
  if (from == 0 || from >= to) return std::nullopt;
  if (const std::optional<SpelledUnit> spelled = spelled_unit_after(tokens, from - 1)) {
    if (from + spelled->span != to) return std::nullopt;
    return std::optional<std::optional<core::Unit>>(std::in_place, core::parse_unit(spelled->symbol));
  }
  std::string text;
  for (std::size_t k = from; k < to; ++k) {
    if (k > from && tokens[k].space_before) return std::nullopt;
    text += tokens[k].text;
  }
  std::optional<core::Unit> unit = core::parse_unit(text);
  if (!unit) return std::nullopt;
  return std::optional<std::optional<core::Unit>>(std::in_place, *unit);
}

// A plural noun that is no unit ("steps", "periods"): it counts things. A verb that carries the
// predicate, before an article ("Ki = 1 drives the plant"), or any word in "-s" before a function
// written with its variable, its object ("Kd = 2 controls G(s)"), starts the next clause instead.
bool counts_things(std::span<const Token> tokens, std::size_t p) {
  const Token& token = tokens[p];
  const bool next = p + 1 < tokens.size();
  const bool verb =
      (is_predicate_word(token.lower) && next && is_one_of(tokens[p + 1].lower, {"a", "an", "the"})) ||
      (next && function_notation_end(tokens, p + 1) > p + 1);
  return token.lower.ends_with('s') && words::normalise_word(token.lower) != token.lower && !verb;
}

// How many words at `p` begin the input's meaning (at least two of them), or 0.
std::size_t meaning_words_at(const Binding& b, std::size_t p, const core::InputSpec& input) {
  const SharedWords meaning = text_content_words(input.meaning);
  if (meaning->size() < 2 || !in_family(input, TypeFamily::Number)) return 0;
  std::size_t k = 0;
  while (k < meaning->size() && p + k < b.tokens.size() && b.tokens[p + k].kind == TokenKind::Word &&
         words::normalise_word(b.tokens[p + k].lower) == (*meaning)[k])
    ++k;
  return k >= 2 ? k : 0;
}

// The input whose meaning starts with the words at `p` (at least two: "time constant",
// "natural frequency"), and one past them.
std::optional<QuantityAfter> meaning_named_at(const Binding& b, std::size_t p) {
  for (const core::InputSpec& input : b.procedure.inputs)
    if (const std::size_t k = meaning_words_at(b, p, input)) return QuantityAfter{p + k, &input};
  return std::nullopt;
}

// The words right after a number name a quantity of another capability in the plural ("3 time
// constants" where the page has none) and no value written after them: a count of that quantity,
// which is no value of this page.
std::optional<QuantityAfter> other_meaning_named_at(const Binding& b, std::size_t p) {
  if (p == 0 || b.tokens[p - 1].kind != TokenKind::Number) return std::nullopt;
  for (const core::ProcedureSpec& procedure : b.pack.procedures)
    for (const core::InputSpec& input : procedure.inputs)
      if (const std::size_t k = meaning_words_at(b, p, input))
        if (counts_things(b.tokens, p + k - 1) &&
            (p + k >= b.tokens.size() || !(b.tokens[p + k].text == "=" || b.tokens[p + k].text == ":" ||
                                           starts_written_number(b.tokens, p + k))))
          return QuantityAfter{p + k, nullptr};
  return std::nullopt;
}

// The word at `p` is followed by "=", ":", a list or a number: it names the next value, whichever
// capability's input that is ("B [1, 0]"). A sign between blanks after it is an operator that
// goes on with the value before ("3 tau + 1"), no sign of a value it names.
bool names_a_value_after(const Binding& b, std::size_t p) {
  const std::span<const Token> t = b.tokens;
  if (p + 1 >= t.size()) return false;
  if (is_arithmetic_operator(t[p + 1]) && t[p + 1].space_before) return false;
  return t[p + 1].text == "=" || t[p + 1].text == ":" || t[p + 1].kind == TokenKind::Group ||
         starts_written_number(t, p + 1);
}

// The word at `p` is the symbol of one of the capability's number inputs: that input, not a unit
// written with the same letters ("Kp = 3 K", "tau = 2 t").
bool names_own_number_input(const Binding& b, std::size_t p) {
  return std::any_of(b.procedure.inputs.begin(), b.procedure.inputs.end(), [&](const core::InputSpec& input) {
    return in_family(input, TypeFamily::Number) && names_symbol(input.symbol, b.tokens[p].lower);
  });
}

// The word names a value: one of the capability's inputs by its symbol or a word of its meaning,
// or another capability's input.
bool word_names_a_value(const Binding& b, const std::string& lower) {
  if (words::is_stop_word(lower)) return false;
  const std::string word = words::normalise_word(lower);
  for (const core::InputSpec& input : b.procedure.inputs)
    if (names_symbol(input.symbol, lower) || input_words(input).contains(word)) return true;
  return b.index.input_symbols.contains(lower) || b.index.input_symbols.contains(latin_spelling(lower));
}

// A word after which "over" or "under" bounds the value that follows ("tau = over 7", "a time
// constant of over 7", "is under 2").
bool links_a_value(const Binding& b, const Token& token) {
  return token.text == "=" || token.text == ":" || token.lower == "of" || token.lower == "is" ||
         token.lower == "be" || token.lower == "was" || word_names_a_value(b, token.lower);
}

}  // namespace

bool is_prefix_multiplier(const Token& token) {
  return token.text == "k" || token.text == "M" || token.text == "G";
}

std::optional<std::size_t> bound_written_before(const Binding& b, std::size_t start) {
  if (const std::optional<std::size_t> qualifier = qualifier_before(b.tokens, start)) return qualifier;
  if (start < 2) return std::nullopt;
  const Token& bound = b.tokens[start - 1];
  if (bound.kind != TokenKind::Word || (bound.lower != "over" && bound.lower != "under")) return std::nullopt;
  if (!links_a_value(b, b.tokens[start - 2])) return std::nullopt;
  return start - 1;
}

std::optional<QuantityAfter> quantity_after(const Binding& b, std::size_t end, const core::InputSpec* input) {
  if (end >= b.tokens.size() || b.used[end] || b.tokens[end].kind != TokenKind::Word ||
      names_a_value_after(b, end))
    return std::nullopt;
  const Token& token = b.tokens[end];
  // "3 k" may be a thousand as well as three times k: the prefix reading doubts it.
  if (words::is_stop_word(token.lower) || is_prefix_multiplier(token) ||
      spelled_unit_after(b.tokens, end - 1))
    return std::nullopt;
  for (const core::InputSpec& other : b.procedure.inputs)
    if (in_family(other, TypeFamily::Number) && names_symbol(other.symbol, token.lower))
      return QuantityAfter{end + 1, &other};
  if (const std::optional<QuantityAfter> named = meaning_named_at(b, end)) return named;
  for (const core::ProcedureSpec& procedure : b.pack.procedures)
    for (const core::InputSpec& other : procedure.inputs)
      if (in_family(other, TypeFamily::Number) && names_symbol(other.symbol, token.lower))
        return QuantityAfter{end + 1, nullptr};
  if (const std::optional<QuantityAfter> named = other_meaning_named_at(b, end)) return named;
  if (input != nullptr && input->type != "integer" && counts_things(b.tokens, end))
    return QuantityAfter{end + 1, nullptr};
  return std::nullopt;
}

std::optional<UnitBefore> unit_written_before(const Binding& b, std::size_t start) {
  const std::span<const Token> t = b.tokens;
  constexpr std::size_t kLongestUnit = 8;  // tokens, with a leading "in"
  std::size_t k = start;
  if (k > 0 && (t[k - 1].text == "=" || t[k - 1].text == ":")) --k;
  if (k > 0 && t[k - 1].lower == "of") --k;
  if (k == 0) return std::nullopt;
  if (t[k - 1].text == ")") {
    for (std::size_t open = k - 1; open > 0 && k - open <= kLongestUnit; --open)
      if (t[open - 1].text == "(") {
        const auto unit = unit_between(t, open, k - 1);
        return unit ? std::optional(UnitBefore{open - 1, *unit}) : std::nullopt;
      }
    return std::nullopt;
  }
  for (std::size_t in = k - 1; in > 0 && k - in <= kLongestUnit; --in) {
    if (t[in - 1].kind == TokenKind::Word && t[in - 1].lower == "in") {
      const auto unit = unit_between(t, in - 1, k);
      return unit ? std::optional(UnitBefore{in - 1, *unit}) : std::nullopt;
    }
    if (t[in - 1].kind == TokenKind::Number || t[in - 1].kind == TokenKind::Group) break;
  }
  return std::nullopt;
}

bool names_next_input(const Binding& b, std::size_t p) {
  const std::span<const Token> t = b.tokens;
  if (p + 1 >= t.size() || t[p].kind != TokenKind::Word) return false;
  const bool names =
      std::any_of(b.procedure.inputs.begin(), b.procedure.inputs.end(), [&](const core::InputSpec& input) {
        return names_symbol(input.symbol, t[p].lower) ||
               spells_symbol_otherwise(input.symbol, input.meaning, t[p].lower);
      });
  if (!names) return false;
  return t[p + 1].text == "=" || t[p + 1].text == ":" || t[p + 1].kind == TokenKind::Group ||
         starts_written_number(t, p + 1);
}

std::optional<forms::UnitReading> unit_after(const Binding& b, std::size_t last) {
  if (last + 1 < b.tokens.size() && names_next_input(b, last + 1)) return std::nullopt;
  if (std::optional<forms::UnitReading> unit = forms::read_unit_after(b.tokens, last)) {
    if (unit->span == 1 && names_own_number_input(b, last + 1)) return std::nullopt;
    return with_spaced_factors(b, std::move(*unit), last);
  }
  if (std::optional<forms::UnitReading> unit = reciprocal_unit_after(b.tokens, last)) return unit;
  return spelled_unit_reading(b.tokens, last);
}

// The value before `end` ends with a physical unit: a word after it is what the value measures ("a
// 10 kg cart", "a 0.5 rad/s sinusoid") or what the sentence says next ("2 kg hangs on a spring"),
// and changes nothing.
bool unit_ends_the_value(const Binding& b, std::size_t end) {
  constexpr std::size_t kUnitTokens = 5;
  for (std::size_t n = end - std::min(end, kUnitTokens + 1); n + 1 < end; ++n) {
    if (b.tokens[n].kind != TokenKind::Number) continue;
    const std::optional<forms::UnitReading> unit = unit_after(b, n);
    if (unit && n + 1 + unit->span == end && unit->parsed.dims != core::Dimension{}) return true;
  }
  return false;
}

std::optional<std::size_t> value_changed_after(const Binding& b, std::size_t end) {
  if (end >= b.tokens.size() || b.used[end]) return std::nullopt;
  if (std::optional<std::size_t> changed = changing_words_after(b.tokens, end)) return changed;
  // A number not named: a multiple of an input the question gives ("at 3 tau" with tau = 4) is no
  // value read, while an input's name after its number names it ("a 5 % band"), and so does one
  // after its unit ("a 0.5 s time delay").
  if (const std::optional<QuantityAfter> quantity = quantity_after(b, end, nullptr);
      quantity && quantity->of != nullptr && b.bound.contains(quantity->of->symbol) && end > 0 &&
      b.tokens[end - 1].kind == TokenKind::Number)
    return quantity->end;
  // A count of a quantity the page does not hold ("after 4 time constants") is no value either.
  if (!meaning_named_at(b, end))
    if (const std::optional<QuantityAfter> other = other_meaning_named_at(b, end)) return other->end;
  const Token& token = b.tokens[end];
  // A word over another, "/" written against both ("c/s", "cyc/min"), is a unit the unit reading
  // did not read: the value is not what is written, even where the word is a symbol.
  const auto glued = [&](std::size_t k) { return k < b.tokens.size() && !b.tokens[k].space_before; };
  if (token.kind == TokenKind::Word && token_written_as(b.tokens, end + 1, "/") && glued(end + 1) &&
      glued(end + 2) && b.tokens[end + 2].kind == TokenKind::Word)
    return end + 3;
  if (token.kind != TokenKind::Word || names_next_input(b, end)) return std::nullopt;
  // A word followed by "=" names what is written next ("T=0.1 G=5/(s+5)"), not the value before it.
  if (token_written_as(b.tokens, end + 1, "=")) return std::nullopt;
  if (is_prefix_multiplier(token)) return end + 1;
  // A word the reader does not know ("fortnights"): the value is not what is written. A unit
  // word is known; what it does to the value is the unit reading's to say.
  if (!known_word(b, token) && !spelled_unit_after(b.tokens, end - 1) && !starts_a_clause(b.tokens, end) &&
      !object_of_the_model_after(b, end) && !unit_ends_the_value(b, end))
    return end + 1;
  return std::nullopt;
}

bool prime_against(std::span<const words::Token> tokens, std::size_t t) {
  return t < tokens.size() && !tokens[t].space_before &&
         (tokens[t].text == "'" || tokens[t].text == "\u2032" || tokens[t].text == "\u1D40");
}

std::optional<std::size_t> list_changed_after(const Binding& b, std::size_t end) {
  if (end < b.tokens.size() && !b.used[end] && !names_next_input(b, end))
    if (const std::optional<forms::UnitReading> unit = unit_after(b, end - 1)) return end + unit->span;
  if (const std::optional<FractionMark> mark = fraction_mark_after(b.tokens, end - 1))
    return end + mark->span;
  if (const std::optional<SpelledUnit> spelled = spelled_unit_after(b.tokens, end - 1);
      spelled && !ordinal_second(b.tokens, end - 1))
    return end + spelled->span;
  // A prime written against a list transposes it ("A = [[0, 1], [-2, -3]]'", "B = [0 1]'").
  if (prime_against(b.tokens, end)) return end + 1;
  return value_changed_after(b, end);
}

}  // namespace ob::ask
