// Single values placed on inputs: values the question names ("zeta = 0.5", "T: 2 s"), numbers
// written anywhere with or without a unit, and choice words.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>

#include "ask/binding_state.h"
#include "ask/equals_words.h"
#include "ask/noise_variances.h"
#include "ask/number_names.h"
#include "ask/pack_text_words.h"
#include "ask/question_words.h"
#include "ask/shortened_words.h"
#include "ask/signal_units.h"
#include "ask/symbol_spelling.h"
#include "ask/value_context.h"
#include "ask/value_words.h"
#include "ask/values_at_times.h"
#include "ask/written_number.h"
#include "ask/written_root_locations.h"
#include "core/meaning_unit.h"
#include "forms/form_matching.h"
#include "forms/question_values.h"
#include "text/ascii.h"
#include "text/unicode_text.h"
#include "text/utf8.h"
#include "words/word_normal_form.h"

namespace ob::ask {
namespace {

using words::Token;
using words::TokenKind;

constexpr float kNumberMargin = 1.5F;

bool dimensionless(const core::Unit& unit) {
  return unit.dims == core::Dimension{};
}

std::string quantity_text(const WrittenNumber& number, const forms::UnitReading& unit) {
  return number.text + " " + unit.unit;
}

// The solve entry reads the quantity's whole number, not only the digits before a blank or "/".
bool quantity_reads_whole(const WrittenNumber& number, const forms::UnitReading& unit) {
  const auto read = core::read_input_quantity(core::InputValue::text(quantity_text(number, unit)), "");
  return read && read->second == unit.unit;
}

// The one polynomial of a capability, named by the pack's other names of a polynomial ("routh: den
// = [1, 4, 6, 4]" of the Routh test's coefficients): no other input could take the list.
const core::InputSpec* sole_polynomial_named(const core::ProcedureSpec& procedure, const std::string& lower) {
  return lower == "den" || lower == "coefficients" ? sole_polynomial(procedure) : nullptr;
}

// The word is, in any case, the symbol of one of the capability's inputs or results.
bool is_own_symbol(const core::ProcedureSpec& procedure, const std::string& lower) {
  const auto same = [&](const std::string& symbol) { return text::to_lower_full(symbol) == lower; };
  return std::any_of(procedure.inputs.begin(), procedure.inputs.end(),
                     [&](const core::InputSpec& input) { return same(input.symbol); }) ||
         std::any_of(procedure.outputs.begin(), procedure.outputs.end(),
                     [&](const core::OutputSpec& output) { return same(output.symbol); });
}

// Another capability has an input whose symbol is the word, spelled as this reader would spell one
// ("Kp" of a proportional gain, "x1" of a first peak).
bool spells_another_input(const core::Pack& pack, const std::string& lower) {
  for (const core::ProcedureSpec& procedure : pack.procedures)
    for (const core::InputSpec& input : procedure.inputs)
      if (text::to_lower_full(input.symbol) == lower && spelled_like_a_symbol(input.symbol, input.meaning))
        return true;
  return false;
}

// The one input whose symbol the word spells another way ("Ts" of a sampling period T); none when
// the word is a symbol of the capability itself ("Kp" beside a plant gain K) or of another one
// spelled the same way, or spells several.
const core::InputSpec* input_spelled(const core::Pack& pack, const core::ProcedureSpec& procedure,
                                     const std::string& lower) {
  if (is_own_symbol(procedure, lower) || spells_another_input(pack, lower)) return nullptr;
  const core::InputSpec* found = nullptr;
  for (const core::InputSpec& input : procedure.inputs) {
    if (!spells_symbol_otherwise(input.symbol, input.meaning, lower)) continue;
    if (found != nullptr) return nullptr;
    found = &input;
  }
  return found;
}

// The first word of a meaning ("numerator" of "numerator constant").
std::string_view first_meaning_word(const std::string& meaning) {
  return std::string_view(meaning).substr(0, meaning.find(' '));
}

// The one number input here whose meaning starts with the word that another capability's input of
// the symbol `lower` is named by, where the symbol shortens that word ("num" of a numerator, on a
// page whose numerator is a constant K); null when none or several are.
const core::InputSpec* input_of_other_symbol(const core::Pack& pack, const core::ProcedureSpec& procedure,
                                             const std::string& lower) {
  constexpr std::size_t kShortest = 3;
  if (lower.size() < kShortest) return nullptr;
  std::string_view word;
  for (const core::ProcedureSpec& other : pack.procedures)
    for (const core::InputSpec& input : other.inputs)
      if (text::to_lower_full(input.symbol) == lower &&
          first_meaning_word(input.meaning).starts_with(lower) &&
          first_meaning_word(input.meaning).size() > lower.size())
        word = first_meaning_word(input.meaning);
  if (word.empty()) return nullptr;
  const core::InputSpec* found = nullptr;
  for (const core::InputSpec& input : procedure.inputs) {
    if (input.type != "number" || first_meaning_word(input.meaning) != word) continue;
    if (found != nullptr) return nullptr;
    found = &input;
  }
  return found;
}

const core::InputSpec* input_named(const core::Pack& pack, const core::ProcedureSpec& procedure,
                                   const std::string& lower) {
  for (const core::InputSpec& input : procedure.inputs)
    if (names_symbol(input.symbol, lower)) return &input;
  if (const core::InputSpec* spelled = input_spelled(pack, procedure, lower)) return spelled;
  if (const core::InputSpec* discrete = discrete_model_input(procedure, lower)) return discrete;
  if (const core::InputSpec* other = input_of_other_symbol(pack, procedure, lower)) return other;
  return sole_polynomial_named(procedure, lower);
}

// A pure number measured in a unit the page leaves to the question: two readings of one quantity
// in the same unit ("8 mm" and "2 mm"), or a step test's signal in its own ("a step of 2 V").
bool in_unit_of_its_own(const Binding& b, const core::InputSpec& input, const forms::UnitReading& unit) {
  return reading_in_shared_unit(b, input, unit) || signal_in_own_unit(b, input, unit);
}

// A pure number written with the unit its input's meaning names ("5 rad/s" of a natural
// frequency in rad/s).
bool in_meaning_unit(const core::InputSpec& input, double value, const forms::UnitReading& unit) {
  return core::value_in_meaning_unit(input.meaning, value, unit.parsed).has_value();
}

// A percentage alone in brackets written against the word at `p` ("Ts(2%)"): it says which of the
// word's quantities is meant, no argument of a function.
bool brackets_a_percentage(std::span<const Token> tokens, std::size_t p) {
  return p + 4 < tokens.size() && tokens[p + 1].text == "(" && tokens[p + 2].kind == TokenKind::Number &&
         tokens[p + 3].text == "%" && tokens[p + 4].text == ")";
}

// A word that opens an expression holding a number ("sqrt(2)"): the expression is one value.
bool starts_numeric_expression(std::span<const Token> tokens, std::size_t p) {
  if (!starts_written_expression(tokens, p) || brackets_a_percentage(tokens, p)) return false;
  const std::size_t end = read_written_number(tokens, p).end;
  for (std::size_t k = p + 1; k < end; ++k)
    if (tokens[k].kind == TokenKind::Number) return true;
  return false;
}

// The whole number toward zero, clamped to the 64-bit range; NaN gives 0.
std::int64_t saturating_integer(double x) {
  if (std::isnan(x)) return 0;
  constexpr double kLimit = 9223372036854775808.0;  // 2^63
  if (x >= kLimit) return std::numeric_limits<std::int64_t>::max();
  if (x < -kLimit) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(std::trunc(x));
}

// The word is an input symbol of some capability of the pack.
bool is_known_symbol(const Binding& b, const std::string& lower) {
  return b.index.input_symbols.contains(lower) || b.index.input_symbols.contains(latin_spelling(lower));
}

// The choice word at `v` stands alone: the question ends or goes on to the next clause or value
// after it, or a label or a word that ends a noun phrase does ("input = ramp of slope 4",
// "controller = PID (loop 7)"); "or" writes another choice beside it.
bool ends_choice_word(const Binding& b, std::size_t v) {
  const std::span<const Token> tokens = b.tokens;
  if (v + 1 >= tokens.size() || b.used[v + 1]) return true;
  const Token& next = tokens[v + 1];
  return next.text == "!" || next.text == "," || next.text == "." || next.text == ";" || next.text == "?" ||
         (next.kind == TokenKind::Word && is_boundary_word(next.lower) && next.lower != "or");
}

void leave_unread(Binding& b, std::size_t from, std::size_t to) {
  b.take(from, to);
  ++b.reading.unread;
}

// A named number the solve entry would not read as written is not cut to a prefix: it is left
// out, named in a doubt, and its tokens are not offered again.
std::nullopt_t unread_named_number(Binding& b, const core::InputSpec& input, std::size_t v, std::size_t end,
                                   const std::string& written) {
  b.doubt(fill("'{}' is not read as a value of {}", {written, input.symbol}));
  b.take(v, end);
  return std::nullopt;
}

// The number and its unit as one text ("2 s", "5 rad/s"), when the solve entry reads it whole.
std::optional<core::InputValue> named_quantity(Binding& b, const core::InputSpec& input, std::size_t v,
                                               const WrittenNumber& number, const forms::UnitReading& unit) {
  const std::size_t end = number.end + unit.span;
  if (!quantity_reads_whole(number, unit))
    return unread_named_number(b, input, v, end, quantity_text(number, unit));
  b.take(v + 1, end);
  return core::InputValue::text(quantity_text(number, unit));
}

// Where a number's value ends: after its fraction mark ("20 %", "20 percent"), its unit, or the
// word "units" that counts a pure number in no unit in particular ("a step of 2 units").
struct NumberEnd {
  std::optional<FractionMark> mark;
  std::optional<forms::UnitReading> unit;
  std::size_t end;        // one past the mark, the unit or "units"
  bool in_units = false;  // "units" is written after it
};

NumberEnd number_end(const Binding& b, const WrittenNumber& number) {
  NumberEnd e{fraction_mark_after(b.tokens, number.end - 1), std::nullopt, number.end};
  if (e.mark) {
    e.end += e.mark->span;
  } else if ((e.unit = unit_after(b, number.end - 1))) {
    e.end += e.unit->span;
  } else if (e.end < b.tokens.size() && b.tokens[e.end].lower == "units") {
    ++e.end;
    e.in_units = true;
  }
  return e;
}

// A unit spelled out after the number that no unit reading converts ("20 decibels").
bool unconverted_unit_after(const Binding& b, const NumberEnd& e) {
  return !e.mark && !e.unit && e.end < b.tokens.size() && !b.used[e.end] &&
         spelled_unit_after(b.tokens, e.end - 1).has_value() && !names_next_input(b, e.end);
}

// A unit written after a value that its input does not take, named beside the unit the input's
// page counts in ("wn takes rad/s, not the Hz written after it"); an input without one is a pure
// number.
std::nullopt_t unit_written_after(Binding& b, const core::InputSpec& input, std::string_view written) {
  if (const std::optional<std::string_view> own = core::meaning_unit_text(input.meaning))
    b.doubt(fill("{} takes {}, not the {} written after it", {input.symbol, *own, written}));
  else
    b.doubt(fill("{} is a pure number, but a unit is written after it", {input.symbol}));
  return std::nullopt;
}

// A percentage written with the name of an input that is a pure number (its meaning names no
// unit) is its fraction: "zeta = 50 %" is 0.5.
std::optional<double> percentage_of_pure_number(const Binding& b, const core::InputSpec& input, double number,
                                                std::string_view mark) {
  if ((mark != "%" && mark != "percent" && mark != "per cent") || has_dimension(b.pack, input) ||
      core::meaning_unit(input.meaning))
    return std::nullopt;
  return number / 100.0;
}

// A number with a fraction mark is a fraction where the input's page reads one, as the solve
// entry decides, and a percentage of a pure number; elsewhere the mark is a unit the input does
// not take.
std::optional<core::InputValue> fraction_value(Binding& b, const core::InputSpec& input, std::size_t v,
                                               const WrittenNumber& number, const NumberEnd& e) {
  std::optional<double> value = core::value_with_fraction_mark(input.meaning, *number.value, e.mark->mark);
  if (!value) value = percentage_of_pure_number(b, input, *number.value, e.mark->mark);
  if (!value || input.type == "integer") return unit_written_after(b, input, e.mark->mark);
  b.take(v + 1, e.end);
  return plain_number_value(number, *value);
}

// A number in "units" is a value of a pure number only: an input counted in a unit of its own
// ("time constant in seconds") is not counted in units.
bool counted_in_no_unit(const Binding& b, const core::InputSpec& input) {
  return !has_dimension(b.pack, input) && !core::meaning_unit(input.meaning);
}

// One past the unit the input's meaning names, written after `end` without its product marks and
// in its own case ("1.2 Ns/m" of a damping coefficient in N*s/m; "ns/m" is no such unit); nothing
// when it is not written so there.
std::optional<std::size_t> meaning_unit_unmarked_after(const Binding& b, const core::InputSpec& input,
                                                       std::size_t end) {
  const std::optional<std::string_view> unit = core::meaning_unit_text(input.meaning);
  if (!unit || unit->find('*') == std::string_view::npos) return std::nullopt;
  std::string unmarked(*unit);
  std::erase(unmarked, '*');
  std::string written;
  for (std::size_t k = end; k < b.tokens.size() && written.size() < unmarked.size(); ++k) {
    if (k > end && b.tokens[k].space_before) break;
    written += b.tokens[k].text;
    if (written == unmarked && (k + 1 == b.tokens.size() || b.tokens[k + 1].space_before ||
                                b.tokens[k + 1].kind == TokenKind::Symbol))
      return k + 1;
  }
  return std::nullopt;
}

std::optional<core::InputValue> named_number(Binding& b, const core::InputSpec& input, std::size_t v) {
  const WrittenNumber number = read_written_number(b.tokens, v);
  if (!number.value) return unread_named_number(b, input, v, number.end, number.text);
  if (const std::optional<std::size_t> unit_end = meaning_unit_unmarked_after(b, input, number.end)) {
    b.take(v + 1, *unit_end);
    return core::InputValue::text(number.text + " " + std::string(*core::meaning_unit_text(input.meaning)));
  }
  const NumberEnd e = number_end(b, number);
  // The input's own name in words after its value names it ("zeta = 0.5 damping ratio"): no
  // multiple. Its own symbol there ("t = 2 t") is a multiple of itself, which is no value.
  if (!e.mark && !e.unit)
    if (const std::optional<QuantityAfter> quantity = quantity_after(b, e.end, &input);
        quantity && (quantity->of != &input || names_symbol(input.symbol, b.tokens[e.end].lower))) {
      record_multiple(b, input, v, WrittenProduct{*number.value, false, quantity->of, quantity->end});
      return std::nullopt;
    }
  if (const std::optional<std::size_t> changed = value_changed_after(b, e.end))
    return unread_named_number(b, input, v, *changed, written_text(b.tokens, v, *changed));
  if (e.in_units && !counted_in_no_unit(b, input)) {
    leave_unread(b, v, e.end);
    return unit_written_after(b, input, "units");
  }
  const std::optional<forms::UnitReading>& unit = e.unit;
  if (has_dimension(b.pack, input)) {
    const core::KindSpec* kind = core::find_kind(b.pack, input.kind);
    if (unit && unit->parsed.dims == kind->dim) return named_quantity(b, input, v, number, *unit);
    b.doubt(fill("{} needs a unit of its kind", {input.symbol}));
    return std::nullopt;
  }
  if (e.mark) return fraction_value(b, input, v, number, e);
  // A value written for the input in a unit it does not take is no value of another input either
  // ("zeta = 0.6 s" is no time): it is left out with its unit.
  if (unconverted_unit_after(b, e)) {
    const std::size_t end = e.end + spelled_unit_after(b.tokens, e.end - 1)->span;
    leave_unread(b, v, end);
    return unit_written_after(b, input, written_text(b.tokens, e.end, end));
  }
  if (unit && !dimensionless(unit->parsed)) {
    if (in_meaning_unit(input, *number.value, *unit)) return named_quantity(b, input, v, number, *unit);
    if (in_unit_of_its_own(b, input, *unit)) {
      b.take(v + 1, e.end);
      return plain_number_value(number, *number.value);
    }
    leave_unread(b, v, e.end);
    return unit_written_after(b, input, unit->unit);
  }
  b.take(v + 1, e.unit ? number.end : e.end);
  return plain_number_value(number, *number.value);
}

// The number that a qualifier starting at `v` is written before ("less than 10", "~ 5", "over 7").
std::optional<std::size_t> qualified_number(const Binding& b, std::size_t v) {
  for (std::size_t k = v + 1; k <= v + 3 && k < b.tokens.size(); ++k)
    if (starts_written_number(b.tokens, k))
      return bound_written_before(b, k) == v ? std::optional(k) : std::nullopt;
  return std::nullopt;
}

// A digit of another script ("１", "٣"): the number it writes is not read, and is named.
bool is_other_digit(const Token& token) {
  std::size_t length = 0;
  return token.kind == TokenKind::Symbol && text::is_numeric(text::decode_code_point(token.text, 0, &length));
}

std::nullopt_t unread_other_digits(Binding& b, const core::InputSpec& input, std::size_t v) {
  std::size_t end = v + 1;
  while (end < b.tokens.size() && !b.tokens[end].space_before && b.tokens[end].kind != TokenKind::Word &&
         b.tokens[end].text != "," && b.tokens[end].text != ";")
    ++end;
  return unread_named_number(b, input, v, end, written_text(b.tokens, v, end));
}

// One number in parentheses after a list input's name ("num = (10)") is the list of it, as "(1)"
// reads as [1].
std::optional<core::InputValue> parenthesised_entry(Binding& b, const core::InputSpec& input, std::size_t v) {
  const std::span<const Token> t = b.tokens;
  if (!in_family(input, TypeFamily::List) || t[v].text != "(" || v + 2 >= t.size() ||
      t[v + 1].kind != TokenKind::Number || t[v + 2].text != ")")
    return std::nullopt;
  std::optional<json::Value> literal = forms::read_value_literal("(" + t[v + 1].text + ")");
  if (!literal) return std::nullopt;
  b.take(v + 1, v + 3);
  return core::json_to_input_value(*literal);
}

// A row or a column written with a prime against it for a vector input ("b = [0 1]'") is that
// vector: its entries are the same standing or lying. A matrix's transpose is another matrix.
bool transposed_vector(const Binding& b, const core::InputSpec& input, std::size_t v) {
  const std::span<const Token> t = b.tokens;
  if (input.type != "vector" || !prime_against(t, v + 1)) return false;
  const std::optional<json::Value> literal = forms::read_question_list(t[v].text);
  return literal && forms::literal_depth(*literal) == 1;
}

std::optional<core::InputValue> named_value(Binding& b, const core::InputSpec& input, std::size_t v) {
  const Token& token = b.tokens[v];
  const bool number_input = in_family(input, TypeFamily::Number);
  if (const std::optional<WrittenProduct> product = number_input ? product_written_at(b, v) : std::nullopt) {
    record_multiple(b, input, v, *product);
    return std::nullopt;
  }
  if (starts_written_number(b.tokens, v)) return number_input ? named_number(b, input, v) : std::nullopt;
  if (const std::optional<std::size_t> number = qualified_number(b, v)) {
    const std::size_t end = read_written_number(b.tokens, *number).end;
    return unread_named_number(b, input, v, end, written_text(b.tokens, v, end));
  }
  switch (token.kind) {
    case TokenKind::Number: return std::nullopt;  // the number under a root sign
    case TokenKind::Group: {
      if (number_input) return std::nullopt;
      const std::size_t end = v + 1 + (transposed_vector(b, input, v) ? 1 : 0);
      if (const std::optional<std::size_t> changed = list_changed_after(b, end))
        return unread_named_number(b, input, v, *changed, written_text(b.tokens, v, *changed));
      b.take(v + 1, end);
      std::optional<json::Value> literal = forms::read_question_list(token.text);
      if (!literal) return std::nullopt;
      // A list of numbers for a matrix is read as the page reads it ("[-2]" is 1 x 1).
      if (input.type == "matrix" && forms::literal_depth(*literal) == 1)
        return core::InputValue::text(token.text);
      return core::json_to_input_value(*literal);
    }
    case TokenKind::Word:
      if (number_input && starts_numeric_expression(b.tokens, v)) {
        const WrittenNumber expression = read_written_number(b.tokens, v);
        return unread_named_number(b, input, v, expression.end, expression.text);
      }
      if (input.type != "choice" && input.type != "text") return std::nullopt;
      if (ends_choice_word(b, v)) return core::InputValue::text(token.text);
      b.doubt(fill("{} is written as an expression this reader does not read", {input.symbol}));
      return std::nullopt;
    case TokenKind::Symbol:
      if (is_other_digit(token)) return unread_other_digits(b, input, v);
      return parenthesised_entry(b, input, v);
  }
  return std::nullopt;
}

struct StatedNumber {
  std::size_t start;  // its first token
  WrittenNumber number;
  double value;
  NumberEnd end;  // its fraction mark or unit
  std::vector<ContextWord> context;
};

// The words right after a value up to the next number are that number's when they end with the own
// name of one of the capability's inputs ("2.0 with error variance 1.0", "changed by 12 units for
// an input step of 4 units").
bool next_value_named_after(const Binding& b, std::size_t end) {
  constexpr std::size_t kNameTokens = 6;
  for (std::size_t k = end; k < b.tokens.size() && k <= end + kNameTokens; ++k) {
    if (b.tokens[k].kind == TokenKind::Number)
      return k > end &&
             std::any_of(b.procedure.inputs.begin(), b.procedure.inputs.end(),
                         [&](const core::InputSpec& input) { return own_name_written_before(b, k, input); });
    if (b.tokens[k].kind != TokenKind::Word) return false;
  }
  return false;
}

StatedNumber stated_number(const Binding& b, std::size_t p, WrittenNumber number) {
  const double value = *number.value;
  NumberEnd end = number_end(b, number);
  const std::size_t extra = end.end - p - 1;
  // The words taken after the number for another value, or naming the next value, name that
  // value, not this number.
  std::size_t words_end = end.end;
  if (!next_value_named_after(b, end.end))
    while (words_end < b.tokens.size() && !b.used[words_end]) ++words_end;
  StatedNumber n{p, std::move(number), value, std::move(end),
                 value_context_words(b.tokens.first(words_end), p, extra)};
  // The time a value was reached at is named by the value's words ("a peak of 1.25 at 0.8 s").
  if (const std::optional<std::size_t> timed = value_timed_at(b, p)) {
    const std::vector<ContextWord> named = value_context_words(b.tokens, *timed, 0);
    n.context.insert(n.context.end(), named.begin(), named.end());
  }
  return n;
}

// An input engineers write as a limit: a maximum ("maximum overshoot"), or a quantity the
// capability's keywords call a limit ("zeta for an overshoot limit"), named by `word`.
bool is_limit_named(const core::ProcedureSpec& procedure, const core::InputSpec& input,
                    const std::string& word) {
  if (!input_words(input).contains(word)) return false;
  if (input.meaning.starts_with("maximum ")) return true;
  return std::any_of(procedure.keywords.begin(), procedure.keywords.end(), [&](const std::string& keyword) {
    const std::vector<std::string> pieces = text_word_pieces(keyword);
    for (std::size_t k = 0; k + 1 < pieces.size(); ++k)
      if (pieces[k + 1] == "limit" && words::normalise_word(pieces[k]) == word) return true;
    return false;
  });
}

// An upper bound on the value written in [from, to) ("at most 10% overshoot", "overshoot at most
// 20%", "overshoot by 25% at most") writes what a limit input means, no qualifier of its value,
// where the word written after or before it names exactly one such input.
bool bounds_a_limit(const Binding& b, std::size_t from, std::size_t to) {
  const std::span<const Token> t = b.tokens;
  std::vector<std::string> beside;
  if (to < t.size() && t[to].kind == TokenKind::Word) beside.push_back(words::normalise_word(t[to].lower));
  std::size_t before = from;
  if (before > 0 && t[before - 1].lower == "by") --before;
  if (before > 0 && t[before - 1].kind == TokenKind::Word)
    beside.push_back(words::normalise_word(t[before - 1].lower));
  const auto limit = [&](const core::InputSpec& input) {
    return std::any_of(beside.begin(), beside.end(),
                       [&](const std::string& word) { return is_limit_named(b.procedure, input, word); });
  };
  return std::count_if(b.procedure.inputs.begin(), b.procedure.inputs.end(), limit) == 1;
}

// Takes the upper bound written before or right after the number at `p` where it is what a limit
// input means.
void take_limit_bound(Binding& b, std::size_t p, const WrittenNumber& number) {
  const std::size_t end = number_end(b, number).end;
  const std::optional<std::size_t> before = bound_written_before(b, p);
  if (before && !b.used[*before] && opens_an_upper_bound(b.tokens, *before)) {
    if (bounds_a_limit(b, *before, end)) b.take(*before, p);
    return;
  }
  const bool at_most_after = end + 1 < b.tokens.size() && !b.used[end] && b.tokens[end].lower == "at" &&
                             b.tokens[end + 1].lower == "most";
  if (at_most_after && bounds_a_limit(b, p, end + 2)) b.take(end, end + 2);
}

// The tokens of a number together with what changes it: a qualifier before it, a multiplier or
// qualifier after it, a unit spelled out that no reading converts; nothing when none is written.
std::optional<std::pair<std::size_t, std::size_t>> changed_number(const Binding& b, std::size_t p,
                                                                  const WrittenNumber& number) {
  const std::optional<std::size_t> before = bound_written_before(b, p);
  const bool qualified = before && !b.used[*before];
  const NumberEnd e = number_end(b, number);
  std::optional<std::size_t> after = value_changed_after(b, e.end);
  if (!after && unconverted_unit_after(b, e)) after = e.end + spelled_unit_after(b.tokens, e.end - 1)->span;
  if (!qualified && !after) return std::nullopt;
  return std::pair{qualified ? *before : p, after.value_or(e.end)};
}

bool has_physical_unit(const StatedNumber& n) {
  return n.end.unit && !dimensionless(n.end.unit->parsed);
}

bool unit_fits(const Binding& b, const StatedNumber& n, const core::InputSpec& input) {
  if (n.end.in_units) return counted_in_no_unit(b, input);
  if (n.end.mark)
    return !has_dimension(b.pack, input) && input.type != "integer" &&
           core::value_with_fraction_mark(input.meaning, n.value, n.end.mark->mark).has_value();
  if (!has_dimension(b.pack, input))
    return !has_physical_unit(n) || in_meaning_unit(input, n.value, *n.end.unit) ||
           in_unit_of_its_own(b, input, *n.end.unit);
  return n.end.unit && n.end.unit->parsed.dims == core::find_kind(b.pack, input.kind)->dim;
}

bool is_whole(double x) {
  return x == std::trunc(x);
}

// An input with a default takes a number only by its own name, and so does a period, whose
// name's first word its rate goes by too ("sampling 50" may be a rate): words of its meaning
// written nearby (a "closed loop 4", "desired 4") do not make the number its value.
bool binds_only_by_own_name(const core::InputSpec& input) {
  return !input.required || meaning_head_word(input.meaning) == "period";
}

// The subject of the verb at `verb` when it is written in the passive ("the heater power was
// raised"): up to three words before "was", "were", "is" or "are" that nothing has taken; the verb
// itself otherwise.
std::size_t passive_subject_start(const Binding& b, std::size_t verb) {
  constexpr std::size_t kSubjectWords = 3;
  const std::span<const Token> t = b.tokens;
  if (verb < 2 || !is_one_of(t[verb - 1].lower, {"was", "were", "is", "are"})) return verb;
  std::size_t first = verb - 1;
  while (first > 0 && verb - 1 - first < kSubjectWords && t[first - 1].kind == TokenKind::Word &&
         !b.used[first - 1] && !words::is_stop_word(t[first - 1].lower))
    --first;
  return first;
}

// "step the inflow by 5 units", "raised the heater power by 2 kW", "the heater power was raised by
// 2 kW": the size the step changes something by, written after "by" within four words of the verb
// "step", "bump" or "raise", is the value of the input that names a step's size. Where the words
// that say what the step changes start, the verb's or its passive subject's; nothing when the
// number is written no such way.
std::optional<std::size_t> stepped_thing_start(const Binding& b, const StatedNumber& n,
                                               const core::InputSpec& input) {
  constexpr std::size_t kObjectWords = 4;
  const std::span<const Token> t = b.tokens;
  if (n.start < 2 || t[n.start - 1].lower != "by" || !input_words(input).contains("step") ||
      meaning_head_word(input.meaning) != "size")
    return std::nullopt;
  for (std::size_t k = n.start - 1;
       k-- > 0 && n.start - 1 - k <= kObjectWords && t[k].kind == TokenKind::Word;)
    if (is_one_of(t[k].lower, {"step", "stepped", "bump", "bumped", "raise", "raised"}))
      return passive_subject_start(b, k);
  return std::nullopt;
}

bool written_as_stepped_by(const Binding& b, const StatedNumber& n, const core::InputSpec& input) {
  return stepped_thing_start(b, n, input).has_value();
}

// The number is written with the input's own name, or with a percent sign its page reads. A value
// in a unit may follow its name after "at", as where a quantity came out ("the ultimate period at 30
// s").
bool written_with_own_name(const Binding& b, const StatedNumber& n, const core::InputSpec& input) {
  if (n.end.mark && core::value_with_fraction_mark(input.meaning, n.value, n.end.mark->mark)) return true;
  const bool placed_at = n.start > 0 && b.tokens[n.start - 1].lower == "at" && has_physical_unit(n);
  return own_name_written(b, n.start, n.end.end, input) ||
         (placed_at && own_name_written(b, n.start - 1, n.end.end, input)) ||
         written_as_stepped_by(b, n, input);
}

// A value written with the time it was reached ("1.25 at 0.8 s") is no value of an input counted in
// that time's unit: the time is written beside it.
bool counts_the_time_written_after(const Binding& b, const StatedNumber& n, const core::InputSpec& input) {
  const std::optional<core::Unit> time = time_written_after(b, n.end.end);
  const std::optional<core::Unit> own = core::meaning_unit(input.meaning);
  return time && own && own->dims == time->dims;
}

// The words around the number without those that every input they fit shares: "plant" of a plant
// gain and a plant time constant, or "previous" of an estimate and its error variance, tells
// neither from the other.
std::vector<ContextWord> telling_context(const Binding& b, const StatedNumber& n,
                                         const std::vector<const core::InputSpec*>& columns) {
  std::vector<WordSet> fitting;
  for (const core::InputSpec* input : columns)
    if (unit_fits(b, n, *input) && !counts_the_time_written_after(b, n, *input))
      if (WordSet words = input_words(*input); word_overlap_score(n.context, words, {}) != 0.0F)
        fitting.push_back(std::move(words));
  if (fitting.size() < 2) return n.context;
  std::vector<ContextWord> telling = n.context;
  std::erase_if(telling, [&](const ContextWord& c) {
    return std::all_of(fitting.begin(), fitting.end(),
                       [&](const WordSet& words) { return words.contains(c.word); });
  });
  return telling;
}

// The time a response is asked at: the input t of y(t).
const core::InputSpec* response_time(const core::ProcedureSpec& procedure) {
  const auto time = std::find_if(procedure.inputs.begin(), procedure.inputs.end(),
                                 [](const core::InputSpec& input) { return input.symbol == "t"; });
  return time == procedure.inputs.end() ? nullptr : &*time;
}

// A whole number followed by the things an input counts ("4 cycles" of a "number of cycles") is
// that count, though another input's meaning writes the word too ("peak amplitude n cycles later").
bool counts_what_is_written_after(const Binding& b, const StatedNumber& n, const core::InputSpec& input) {
  return counts_the_word_at(b, n.end.end, input);
}

// The number is written with the own name of another input that takes a number only by it ("a
// desired closed-loop time constant of 2 s"), or with another input's own name of two words or more
// ("measurement noise variance 0.5" of the measurement noise, not the process noise): the words it
// shares with `input` tell nothing.
bool named_for_another_input(const Binding& b, const StatedNumber& n, const core::InputSpec& input) {
  const bool long_name = name_pieces_before(b, n.start, false).size() >= 2;
  return std::any_of(b.procedure.inputs.begin(), b.procedure.inputs.end(), [&](const core::InputSpec& other) {
    return other.symbol != input.symbol && (binds_only_by_own_name(other) || long_name) &&
           own_name_written_before(b, n.start, other);
  });
}

// The number counts the things another input counts ("peak 3 cycles later" of a number of cycles):
// it is no value of `input`, though `input`'s meaning writes those things too.
bool counted_by_another_input(const Binding& b, const StatedNumber& n, const core::InputSpec& input) {
  return std::any_of(b.procedure.inputs.begin(), b.procedure.inputs.end(), [&](const core::InputSpec& other) {
    return other.symbol != input.symbol && counts_what_is_written_after(b, n, other);
  });
}

// A percentage the input's page reads, in parentheses or not right after a result's symbol, says
// which of the result's kinds is asked: "Ts (2%)", "Ts(2%)" and "Ts 2%" are the settling time
// within a 2 % band.
bool qualifies_the_result_before(const Binding& b, const StatedNumber& n, const core::InputSpec& input) {
  const std::span<const Token> t = b.tokens;
  if (!n.end.mark || n.start < 1) return false;
  const bool bracketed =
      n.start >= 2 && t[n.start - 1].text == "(" && n.end.end < t.size() && t[n.end.end].text == ")";
  const Token& name = t[bracketed ? n.start - 2 : n.start - 1];
  return name.kind == TokenKind::Word && result_named_by(b, name.lower, false) != nullptr &&
         core::value_with_fraction_mark(input.meaning, n.value, n.end.mark->mark).has_value();
}

// A percentage written after "within" ("settle within 2%", "stays within 5%") is the band a
// response settles in: the value of the input whose quantity is a band, when its page reads it.
bool band_written_within(const Binding& b, const StatedNumber& n, const core::InputSpec& input) {
  return n.end.mark && n.start > 0 && b.tokens[n.start - 1].lower == "within" &&
         meaning_head_word(input.meaning) == "band" &&
         core::value_with_fraction_mark(input.meaning, n.value, n.end.mark->mark).has_value();
}

float number_score(const Binding& b, const StatedNumber& n, std::span<const ContextWord> context,
                   const core::InputSpec& input) {
  if (!unit_fits(b, n, input) || named_for_another_input(b, n, input) ||
      counted_by_another_input(b, n, input))
    return 0.0F;
  if (input.type == "integer" && !is_whole(n.value)) return 0.0F;
  if (binds_only_by_own_name(input) && !written_with_own_name(b, n, input)) return 0.0F;
  if (counts_the_time_written_after(b, n, input)) return 0.0F;
  const float score = word_overlap_score(context, input_words(input), b.index.word_weights);
  // An own name written right before the number tells its input from one whose meaning merely
  // shares the word ("a step of 2" is a step size, not a "time after the step").
  const bool told = own_name_written_before(b, n.start, input) || counts_what_is_written_after(b, n, input) ||
                    qualifies_the_result_before(b, n, input) || written_as_stepped_by(b, n, input) ||
                    band_written_within(b, n, input);
  return told ? score + 1.0F : score;
}

WordSet meaning_words(const std::string& meaning) {
  const SharedWords words = text_content_words(meaning);
  return WordSet(words->begin(), words->end());
}

// The input's meaning names no particular quantity: only list nouns and single characters.
bool meaning_names_nothing(const core::InputSpec& input) {
  const SharedWords words = text_content_words(input.meaning);
  for (const std::string& w : *words)
    if (!is_list_noun(w) && text::code_point_count(w) != 1) return false;
  return true;
}

bool context_names_an_output(const Binding& b, const StatedNumber& n) {
  for (const core::OutputSpec& output : b.procedure.outputs)
    if (word_overlap_score(n.context, meaning_words(output.meaning), b.index.word_weights) != 0.0F)
      return true;
  return false;
}

// The one number left goes to the one required input left when nothing tells otherwise.
void place_single_leftover(const Binding& b, const std::vector<StatedNumber>& numbers,
                           const std::vector<const core::InputSpec*>& columns, const ScoreMatrix& scores,
                           Assignment& assignment) {
  if (assignment.rows_left.size() != 1) return;
  const std::size_t row = assignment.rows_left[0];
  for (const float score : scores[row])
    if (score != 0.0F) return;
  std::optional<std::size_t> required;
  for (const std::size_t c : assignment.columns_left) {
    if (!columns[c]->required) continue;
    if (required) return;
    required = c;
  }
  if (!required) return;
  const core::InputSpec& input = *columns[*required];
  const StatedNumber& n = numbers[row];
  if (has_dimension(b.pack, input) || has_physical_unit(n)) return;
  if (input.type == "integer" && !is_whole(n.value)) return;
  if (!meaning_names_nothing(input) || context_names_an_output(b, n)) return;
  assignment.pairs.emplace_back(row, *required);
  assignment.rows_left.clear();
}

// The result named before the number whose value the number may be: a number with a physical
// unit is no value of a result of another kind ("the output 3 s after the step" gives a time, not
// the output), nor is a percentage the value of a result counted in a unit ("Ts 5%").
const core::OutputSpec* result_valued_before(const Binding& b, const StatedNumber& n) {
  const core::OutputSpec* result = result_named_before(b, n.start);
  if (result == nullptr) return nullptr;
  const core::KindSpec* kind = core::find_kind(b.pack, result->kind);
  if (has_physical_unit(n)) return kind != nullptr && kind->dim == n.end.unit->parsed.dims ? result : nullptr;
  const bool counted_in_a_unit = kind != nullptr && kind->dim != core::Dimension{};
  return n.end.mark && counted_in_a_unit ? nullptr : result;
}

// A result of the capability counts values in the number's unit ("Tp" in seconds).
bool unit_of_a_result(const Binding& b, const StatedNumber& n) {
  return std::any_of(b.procedure.outputs.begin(), b.procedure.outputs.end(),
                     [&](const core::OutputSpec& output) {
                       const core::KindSpec* kind = core::find_kind(b.pack, output.kind);
                       return kind != nullptr && kind->dim == n.end.unit->parsed.dims;
                     });
}

// A number left written with a physical unit that one required input left takes, and no other
// number left shares, is that input's value when no result counts in that unit: "the step
// response at 3 s" and "the output 3 s after the step" give the time, the page's only one.
void place_by_unit(const Binding& b, const std::vector<StatedNumber>& numbers,
                   const std::vector<const core::InputSpec*>& columns, Assignment& assignment) {
  const auto fits = [&](std::size_t row, std::size_t column) {
    return columns[column]->required && unit_fits(b, numbers[row], *columns[column]);
  };
  for (std::size_t i = 0; i < assignment.rows_left.size();) {
    const std::size_t row = assignment.rows_left[i];
    std::vector<std::size_t> fitting;
    for (const std::size_t column : assignment.columns_left)
      if (fits(row, column)) fitting.push_back(column);
    const bool alone =
        fitting.size() == 1 &&
        std::none_of(assignment.rows_left.begin(), assignment.rows_left.end(),
                     [&](std::size_t other) { return other != row && fits(other, fitting[0]); });
    // A number inside a formula ("e^(-2s)") is no value written apart.
    const bool apart = b.tokens[numbers[row].start].space_before;
    if (!apart || !has_physical_unit(numbers[row]) || unit_of_a_result(b, numbers[row]) || !alone) {
      ++i;
      continue;
    }
    assignment.pairs.emplace_back(row, fitting[0]);
    std::erase(assignment.columns_left, fitting[0]);
    assignment.rows_left.erase(assignment.rows_left.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

// The word is a verb whose noun the input's meaning writes and no result of the capability does
// ("oscillates" of the ultimate gain's "gain at sustained oscillation").
bool tells_the_input(const Binding& b, const std::string& word, const core::InputSpec& input) {
  const WordSet words = input_words(input);
  return !words.contains(word) && holds_word_form(words, word) &&
         std::none_of(
             b.procedure.outputs.begin(), b.procedure.outputs.end(),
             [&](const core::OutputSpec& output) { return holds_word_form(output_words(output), word); });
}

// The present of a verb written in the past ("oscillated" of "oscillate"); other words as written.
std::string present_of_past(const std::string& lower) {
  return lower.ends_with("ated") ? lower.substr(0, lower.size() - 1) : lower;
}

// The number is written after "at" or "with" that follows a word telling the input, maybe past an
// adverb: "oscillates steadily at a proportional gain of 8" or "oscillated steadily with a
// proportional gain of 8" is the gain at sustained oscillation, whatever result the name written
// with it goes by.
bool written_at_the_inputs_state(const Binding& b, std::size_t start, const core::InputSpec& input) {
  constexpr std::size_t kNameTokens = 5;
  const std::span<const Token> t = b.tokens;
  for (std::size_t k = start; k-- > 0 && start - k <= kNameTokens && t[k].kind == TokenKind::Word;) {
    if (t[k].lower != "at" && t[k].lower != "with") continue;
    for (std::size_t w = k; w-- > 0 && k - w <= 2 && t[w].kind == TokenKind::Word;)
      if (tells_the_input(b, words::normalise_word(t[w].lower), input) ||
          tells_the_input(b, present_of_past(t[w].lower), input))
        return true;
    return false;
  }
  return false;
}

// The gain a controller's name writes ("Kc = 4.2", "Kp = 8") after "at" and a word telling a gain
// input ("oscillated steadily at Kc = 4.2"): the gain at that state, the ultimate gain, not a tuned
// one. Null when no such input is told.
const core::InputSpec* gain_named_at_its_state(const Binding& b, std::size_t name) {
  if (!b.tokens[name].lower.starts_with('k')) return nullptr;
  for (const core::InputSpec& input : b.procedure.inputs)
    if (in_family(input, TypeFamily::Number) && input.meaning.find("gain") != std::string::npos &&
        written_at_the_inputs_state(b, name, input))
      return &input;
  return nullptr;
}

void doubt_result(Binding& b, const core::OutputSpec& result, std::string_view written) {
  b.doubt(result_value_doubt(written, result.symbol));
}

// The words that, right after a symbol, place the number after them rather than name it.
constexpr std::array<std::string_view, 15> kPrepositions = {"at",   "after",  "before", "for",  "of",
                                                            "in",   "on",     "to",     "from", "when",
                                                            "with", "within", "and",    "or",   "per"};

// The result whose symbol is written a few words before the plain number, the first word after
// it no preposition ("zeta was 0.5", "Tp becomes 1.2", "zeta held at 0.5"): those words say what
// the symbol is, as "=" does, so the number is that result's; null when no such symbol is. An
// article ("a sampling period of 0.1") is no symbol.
const core::OutputSpec* result_symbol_before(const Binding& b, const StatedNumber& n) {
  constexpr std::size_t kWordsBetween = 3;
  if (n.end.mark) return nullptr;
  for (std::size_t k = n.start; k-- > 0 && n.start - k <= kWordsBetween + 1;) {
    const Token& token = b.tokens[k];
    if (token.kind != TokenKind::Word) return nullptr;
    if (words::is_stop_word(token.lower) || !is_known_symbol(b, token.lower)) continue;
    const bool linked = k + 1 < n.start && std::find(kPrepositions.begin(), kPrepositions.end(),
                                                     b.tokens[k + 1].lower) == kPrepositions.end();
    return linked ? result_named_by(b, token.lower, false) : nullptr;
  }
  return nullptr;
}

bool names_a_result(Binding& b, const StatedNumber& n, const core::InputSpec& input) {
  // A time written as the time since something ("its output 6 s later") is the time the words
  // before it are asked at.
  if (&input == response_time(b.procedure) && has_physical_unit(n) && elapsed_time_after(b, n.end.end) > 0)
    return false;
  if (written_at_the_inputs_state(b, n.start, input)) return false;
  if (const core::OutputSpec* result = result_symbol_before(b, n)) {
    doubt_result(b, *result, n.number.text);
    return true;
  }
  // A percentage the input's page offers qualifies the result it is written before ("5% settling
  // time" is the settling time within a 5 % band): it is that input's value. So is a number
  // written right after the input's name in words ("percent overshoot for damping ratio 0.6").
  // Written right after a result's name, it is that result's value ("a damping ratio of 50%").
  const core::OutputSpec* result_before = result_valued_before(b, n);
  if (n.end.mark && result_before == nullptr &&
      core::value_with_fraction_mark(input.meaning, n.value, n.end.mark->mark))
    return false;
  if (named_as_another_quantity(b, n.start, input) || result_before != nullptr) {
    b.doubt(fill("the words before {} describe a result, not {}", {n.number.text, input.symbol}));
    return true;
  }
  if (name_in_words_before(b, n.start, input) != n.start) return false;
  // The time a response is asked at, written after "at" or "after" in a unit no result counts
  // in, is no result's value ("its output at 6 s", "the output after 3 s"); so is any point the
  // results are evaluated at, written after "at" in the input's unit ("its phase at 15 rad/s").
  const std::string before = n.start > 0 ? b.tokens[n.start - 1].lower : std::string();
  const bool response_at = &input == response_time(b.procedure) && (before == "at" || before == "after");
  const bool evaluated_at = before == "at" && unit_fits(b, n, input);
  if ((response_at || evaluated_at) && has_physical_unit(n) && !unit_of_a_result(b, n)) return false;
  const float for_input = word_overlap_score(n.context, input_words(input), b.index.word_weights);
  for (const core::OutputSpec& output : b.procedure.outputs)
    if (word_overlap_score(n.context, output_words(output), b.index.word_weights) > for_input) {
      b.doubt(fill("the words before {} describe a result, not {}", {n.number.text, input.symbol}));
      return true;
    }
  return false;
}

// A unit written with the value's name ("wn (Hz) 4", "tau in milliseconds 300"): the input's page
// unit alone reads as the number itself; any other unit, a percentage, or a second unit after the
// value is no value of the input.
bool named_in_another_unit(Binding& b, const StatedNumber& n, const core::InputSpec& input) {
  const std::optional<UnitBefore> before = unit_written_before(b, n.start);
  if (!before) return false;
  if (!has_dimension(b.pack, input) && !n.end.unit && !n.end.mark && before->unit &&
      core::value_in_meaning_unit(input.meaning, n.value, *before->unit) == n.value)
    return false;
  b.doubt(fill("'{}' is not read as a value of {}",
               {written_text(b.tokens, before->first, n.end.end), input.symbol}));
  return true;
}

// The input's name in words before the number says it is a percentage ("percent overshoot of
// 30"), as a sign after it would ("30 %").
bool named_as_percentage(const Binding& b, const StatedNumber& n, const core::InputSpec& input) {
  const std::size_t name = name_in_words_before(b, n.start, input);
  if (name == n.start || name == 0) return false;
  return names_percentage(b.tokens[name - 1].lower);
}

// "percent overshoot 0.2" writes a number below 1 that the page reads as a fraction ("write 20% or
// 0.2") while the word before its name says percent: 0.2 % and 20 % are both meant somewhere, so
// the number is doubted rather than read as either.
bool percent_or_fraction(Binding& b, const StatedNumber& n, const core::InputSpec& input) {
  if (n.end.mark || n.end.unit || n.value == 0.0 || std::fabs(n.value) >= 1.0 ||
      !core::meaning_offers_percent(input.meaning) || !named_as_percentage(b, n, input))
    return false;
  b.doubt(fill("'{}' after a percentage's name may be {} % or the fraction {}; write it with %",
               {n.number.text, n.number.text, n.number.text}));
  return true;
}

core::InputValue number_value(const Binding& b, const StatedNumber& n, const core::InputSpec& input) {
  if (has_physical_unit(n) && in_unit_of_its_own(b, input, *n.end.unit))
    return plain_number_value(n.number, n.value);
  if (has_dimension(b.pack, input) || has_physical_unit(n))
    return core::InputValue::text(quantity_text(n.number, *n.end.unit));
  if (n.end.mark)
    return plain_number_value(n.number,
                              *core::value_with_fraction_mark(input.meaning, n.value, n.end.mark->mark));
  if (named_as_percentage(b, n, input))
    if (const std::optional<double> fraction = core::value_with_fraction_mark(input.meaning, n.value, "%"))
      return plain_number_value(n.number, *fraction);
  if (input.type == "integer" && std::isfinite(n.value))
    return core::InputValue::integer(saturating_integer(n.value));
  return plain_number_value(n.number, n.value);
}

// The lower-case texts of the tokens of a percentage ("10", "-", "90", "%").
std::vector<std::string> percentage_words(std::span<const Token> tokens, std::size_t p, std::size_t sign) {
  std::vector<std::string> words;
  for (std::size_t k = p; k <= sign; ++k) words.push_back(tokens[k].lower);
  return words;
}

// The lower-case text of the word token at `i`, or nothing.
std::string word_at(std::span<const Token> tokens, std::size_t i) {
  return i < tokens.size() && tokens[i].kind == TokenKind::Word ? tokens[i].lower : std::string();
}

// The meaning writes the percentage, and the question writes next to it a word of the name the
// meaning gives it: the word the meaning writes after it ("10-90% rise time", "2% settling
// time"), or before it a word the meaning writes after it ("rise time 10-90%").
bool meaning_names_percentage(const std::string& meaning, const std::vector<std::string>& percentage,
                              const std::string& before, const std::string& after) {
  const SharedTokens tokens = text_tokens(meaning);
  const auto at = std::search(tokens->begin(), tokens->end(), percentage.begin(), percentage.end(),
                              [](const Token& t, const std::string& w) { return t.lower == w; });
  if (at == tokens->end()) return false;
  const auto name = at + static_cast<std::ptrdiff_t>(percentage.size());
  if (name == tokens->end()) return false;
  return (!after.empty() && name->lower == after) ||
         (!before.empty() &&
          std::any_of(name, tokens->end(), [&](const Token& t) { return t.lower == before; }));
}

// The text writes the tokens in a row.
bool text_writes(const std::string& text, const std::vector<std::string>& written) {
  const SharedTokens tokens = text_tokens(text);
  return std::search(tokens->begin(), tokens->end(), written.begin(), written.end(),
                     [](const Token& t, const std::string& w) { return t.lower == w; }) != tokens->end();
}

// The word is the symbol the pack gives a result whose meaning writes every word of the name the
// meaning writes after the percentage ("Ts" of the settling time, before "(2%)" of a "2 % settling
// time").
bool symbol_names_percentage(const core::Pack& pack, const std::string& meaning,
                             const std::vector<std::string>& percentage, const std::string& symbol) {
  const SharedTokens tokens = text_tokens(meaning);
  const auto at = std::search(tokens->begin(), tokens->end(), percentage.begin(), percentage.end(),
                              [](const Token& t, const std::string& w) { return t.lower == w; });
  if (symbol.empty() || at == tokens->end()) return false;
  std::vector<std::string> name;
  for (auto k = at + static_cast<std::ptrdiff_t>(percentage.size());
       k != tokens->end() && k->kind == TokenKind::Word; ++k)
    name.push_back(k->lower);
  if (name.empty()) return false;
  for (const core::ProcedureSpec& procedure : pack.procedures)
    for (const core::OutputSpec& output : procedure.outputs)
      if (text::to_lower_full(output.symbol) == symbol &&
          std::all_of(name.begin(), name.end(),
                      [&](const std::string& w) { return text_writes(output.meaning, {w}); }))
        return true;
  return false;
}

// One past a range of percentages ("0-100%", "10% to 90%") written from `p` that one of the
// capability's results is measured between, as its meaning writes it ("0-100 %"): it names that
// result wherever it is written ("Tr (0-100%)", "from 10% to 90% of its final value"), and no number
// a range could be. `p` when none is written there.
std::size_t result_range_end(const Binding& b, std::size_t p) {
  const std::span<const Token> tokens = b.tokens;
  const auto text_at = [&](std::size_t k, std::string_view text) {
    return k < tokens.size() && tokens[k].lower == text;
  };
  const auto number_at = [&](std::size_t k) {
    return k < tokens.size() && tokens[k].kind == TokenKind::Number;
  };
  if (!number_at(p)) return p;
  std::size_t end = p;
  std::size_t upper = p;
  if (text_at(p + 1, "-") && number_at(p + 2) && text_at(p + 3, "%")) {
    upper = p + 2;
    end = p + 4;
  } else if (text_at(p + 1, "%") && text_at(p + 2, "to") && number_at(p + 3) && text_at(p + 4, "%")) {
    upper = p + 3;
    end = p + 5;
  } else {
    return p;
  }
  const std::vector<std::string> range = {tokens[p].lower, "-", tokens[upper].lower, "%"};
  const bool named =
      std::any_of(b.procedure.outputs.begin(), b.procedure.outputs.end(),
                  [&](const core::OutputSpec& output) { return text_writes(output.meaning, range); });
  return named ? end : p;
}

// A percentage, or a number with its unit, written as the capability's name or one of its
// meanings writes it next to the quantity's name, names that quantity: it is no value ("10-90%
// rise time", "the -3 dB bandwidth").
bool names_a_quantity(const Binding& b, std::size_t p, const WrittenNumber& number) {
  const std::size_t sign = number.end;
  if (sign >= b.tokens.size() || (b.tokens[sign].text != "%" && b.tokens[sign].kind != TokenKind::Word))
    return false;
  const std::vector<std::string> percentage = percentage_words(b.tokens, p, sign);
  const std::string before = p == 0 ? std::string() : word_at(b.tokens, p - 1);
  std::string after = word_at(b.tokens, sign + 1);
  // Two percentages before one name name two quantities ("2% and 5% settling times").
  if ((after == "and" || after == "or") && sign + 3 < b.tokens.size() &&
      b.tokens[sign + 2].kind == TokenKind::Number && b.tokens[sign + 3].text == "%")
    after = word_at(b.tokens, sign + 4);
  // "Ts(2%)", "Ts (2%)": the symbol the percentage is written against in brackets names the quantity.
  const bool bracketed =
      p >= 2 && b.tokens[p - 1].text == "(" && sign + 1 < b.tokens.size() && b.tokens[sign + 1].text == ")";
  const std::string symbol = bracketed ? word_at(b.tokens, p - 2) : std::string();
  const auto written = [&](const auto& quantity) {
    return meaning_names_percentage(quantity.meaning, percentage, before, after) ||
           symbol_names_percentage(b.pack, quantity.meaning, percentage, symbol);
  };
  return meaning_names_percentage(b.procedure.name, percentage, before, after) ||
         std::any_of(b.procedure.inputs.begin(), b.procedure.inputs.end(), written) ||
         std::any_of(b.procedure.outputs.begin(), b.procedure.outputs.end(), written);
}

// The number at `p` is an exponent: after "^", with or without its sign ("s^2", "s^-1").
bool is_exponent(std::span<const Token> tokens, std::size_t p) {
  if (p > 0 && tokens[p - 1].text == "^") return true;
  return p > 1 && (tokens[p - 1].text == "-" || tokens[p - 1].text == "+") && tokens[p - 2].text == "^";
}

// The "x" of "5 x 10^3" multiplies; it names no input.
bool is_times_sign(std::span<const Token> tokens, std::size_t i) {
  return tokens[i].lower == "x" && i > 0 && tokens[i - 1].kind == TokenKind::Number;
}

// The word is one of the words of this capability's inputs ("ratio" of a damping ratio).
bool is_own_input_word(const Binding& b, const std::string& lower) {
  const std::string w = words::normalise_word(lower);
  return std::any_of(b.procedure.inputs.begin(), b.procedure.inputs.end(),
                     [&](const core::InputSpec& input) { return input_words(input).contains(w); });
}

// The words a name stands for: an abbreviation's words ("deadtime" is dead time, "PO" percent
// overshoot, whose "percent" says how the value is written, not what it is), else the word.
std::vector<std::string> words_named(const std::string& lower) {
  std::vector<std::string> out;
  for (std::string& w : spelled_out(lower))
    if (w != "percent") out.push_back(std::move(w));
  return out;
}

// The one input whose words hold the word, or every word it abbreviates ("damping ratio = 0.5" for
// zeta, "PO = 25 %" for an overshoot); none when no input or several do.
const core::InputSpec* input_with_word(const Binding& b, const std::string& lower) {
  if (words::is_stop_word(lower)) return nullptr;
  const std::vector<std::string> named = words_named(lower);
  const core::InputSpec* found = nullptr;
  for (const core::InputSpec& input : b.procedure.inputs) {
    const WordSet words = input_words(input);
    if (named.empty() ||
        !std::all_of(named.begin(), named.end(), [&](const std::string& w) { return words.contains(w); }))
      continue;
    if (found != nullptr) return nullptr;
    found = &input;
  }
  return found;
}

// A name that is no input of this capability and whose value therefore goes to none of them:
// another capability's input ("zeta 0.5" asked of a capability that takes the overshoot), or,
// before "=", any name that is none of this capability's input words ("xi = 0.5"). Stop words
// ("a") are no names.
bool names_no_input_here(const Binding& b, const std::string& lower, bool equals) {
  if (words::is_stop_word(lower) || is_own_input_word(b, lower)) return false;
  return equals || is_known_symbol(b, lower);
}

// The word starts the symbol of one of this capability's inputs ("num" of num1, "den" of denz).
bool abbreviates_own_input(const Binding& b, const std::string& lower) {
  return std::any_of(b.procedure.inputs.begin(), b.procedure.inputs.end(), [&](const core::InputSpec& input) {
    return text::to_lower_full(input.symbol).starts_with(lower);
  });
}

// One past the number at `v` with its unit or percent sign.
std::size_t value_end(const Binding& b, std::size_t v) {
  return number_end(b, read_written_number(b.tokens, v)).end;
}

// One past the value written at `v`: a number with its unit or percent sign, or one token.
std::size_t value_tokens_end(const Binding& b, std::size_t v) {
  return starts_written_number(b.tokens, v) ? value_end(b, v) : v + 1;
}

// "name value" followed by another number: which number the name takes is not written.
bool ambiguous_name_value(Binding& b, const core::InputSpec& input, std::size_t i) {
  const std::span<const Token> t = b.tokens;
  const std::size_t end = value_end(b, i + 1);
  if (end >= t.size() || !starts_written_number(t, end)) return false;
  const std::size_t after = value_end(b, end);
  std::string written = t[i].text;
  for (std::size_t k = i + 1; k < after; ++k) written += (t[k].space_before ? " " : "") + t[k].text;
  b.doubt(fill("'{}' does not say which number is {}", {written, input.symbol}));
  leave_unread(b, i + 1, after);
  return true;
}

// The number at `v` is one plain number token between "(" and ")" ("(0.7)", not "(-3dB)").
bool written_alone_in_parentheses(std::span<const Token> t, std::size_t v) {
  return v > 0 && v + 1 < t.size() && t[v - 1].text == "(" && t[v].kind == TokenKind::Number &&
         read_written_number(t, v).single_token(v) && t[v + 1].text == ")";
}

// Where the value starts after a name at `i` followed by "=" written another way: ":=",
// "equals", "equal to", "is equal to", "is" before a number; nothing when none is written.
std::optional<std::size_t> equals_in_words(std::span<const Token> t, std::size_t i) {
  const auto word = [&](std::size_t k, std::string_view w) { return k < t.size() && t[k].lower == w; };
  if (word(i + 1, ":") && word(i + 2, "=") && !t[i + 2].space_before) return i + 3;
  if (word(i + 1, "equals")) return i + 2;
  if (word(i + 1, "equal") && word(i + 2, "to")) return i + 3;
  if (word(i + 1, "is") && word(i + 2, "equal") && word(i + 3, "to")) return i + 4;
  // "zeta is 0.7", "zeta being 0.7" and "zeta set to 0.7" name zeta as "zeta = 0.7" does.
  const auto number_at = [&](std::size_t k) { return k < t.size() && starts_written_number(t, k); };
  if ((word(i + 1, "is") || word(i + 1, "being")) && number_at(i + 2)) return i + 2;
  if (word(i + 1, "set") && word(i + 2, "to") && number_at(i + 3)) return i + 3;
  if (const std::optional<std::size_t> end = equals_words_end(t, i + 1); end && number_at(*end)) return *end;
  // So does a plain number alone in parentheses after the name ("zeta (0.7)"); one with a unit or
  // a percent sign there says what the name is measured in or within ("Ts (2%)").
  if (word(i + 1, "(") && written_alone_in_parentheses(t, i + 2)) return i + 2;
  return std::nullopt;
}

// The ")" after a value written in parentheses after its name ("zeta (0.7)") closes the value's
// bracket once the value is read.
void take_closing_parenthesis(Binding& b, std::size_t v) {
  if (v < b.used.size() && b.used[v] && written_alone_in_parentheses(b.tokens, v)) b.take(v + 1, v + 2);
}

// The time a step is applied at, written for the response's time ("a step of 2 at t = 0"), is
// no time after the step: it is taken, and doubted unless it is 0, when the times agree.
bool step_time_written(Binding& b, const core::InputSpec* input, std::size_t i, std::size_t v) {
  if (input == nullptr || input != response_time(b.procedure) || !names_the_step_time(b, i) ||
      !starts_written_number(b.tokens, v))
    return false;
  const std::size_t end = value_end(b, v);
  if (read_written_number(b.tokens, v).value != 0.0)
    b.doubt(
        fill("'{}' says when the step is applied, not {}", {written_text(b.tokens, i, end), input->symbol}));
  b.take(i, end);
  return true;
}

// The page's input whose lower-case symbol is `symbol` and whose type is `type`, or null.
const core::InputSpec* input_of_symbol(const core::ProcedureSpec& procedure, const std::string& symbol,
                                       std::string_view type) {
  const auto found =
      std::find_if(procedure.inputs.begin(), procedure.inputs.end(), [&](const core::InputSpec& input) {
        return text::to_lower_full(input.symbol) == symbol && input.type == type;
      });
  return found != procedure.inputs.end() ? &*found : nullptr;
}

// The question writes the count of `count`'s things ("n = 5", "5 cycles apart"), and only the
// count `cycles`.
bool writes_only_the_count(const Binding& b, const core::InputSpec& count, double cycles) {
  const std::span<const Token> t = b.tokens;
  bool written = false;
  for (std::size_t p = 0; p < t.size(); ++p) {
    if (t[p].kind != TokenKind::Number) continue;
    const bool named = p >= 2 && t[p - 1].text == "=" && t[p - 2].lower == text::to_lower_full(count.symbol);
    if (!named && !counts_the_word_at(b, p + 1, count)) continue;
    if (read_written_number(t, p).value != cycles) return false;
    written = true;
  }
  return written;
}

// "x6" of the later reading xn where the first is x1 and n counts the cycles between them, written
// as five ("x1 = 1.0, x6 = 0.3, 5 cycles apart"): the peak five cycles after the first. Without
// that count "x6" may as well be a sixth state, and with another count ("n = 3") the indices and
// the count disagree: it is left to no input.
const core::InputSpec* later_reading_by_index(const Binding& b, std::size_t name) {
  const std::string& lower = b.tokens[name].lower;
  const core::InputSpec* count = input_of_symbol(b.procedure, "n", "integer");
  for (const core::InputSpec& later : b.procedure.inputs) {
    const std::string symbol = text::to_lower_full(later.symbol);
    if (count == nullptr || later.type != "number" || symbol.size() < 2 || !symbol.ends_with('n')) continue;
    const std::string stem = symbol.substr(0, symbol.size() - 1);
    const std::string index = lower.substr(std::min(stem.size(), lower.size()));
    if (!lower.starts_with(stem) || index.empty() || index.size() > 3 || !text::is_ascii_digit_run(index) ||
        input_of_symbol(b.procedure, stem + "1", "number") == nullptr)
      continue;
    const int cycles = std::stoi(index) - 1;
    if (cycles < 1 || !writes_only_the_count(b, *count, cycles)) return nullptr;
    return &later;
  }
  return nullptr;
}

// "x after 3 cycles = 0.3" of the later reading xn where the first is x1 and n counts the cycles:
// the readings' letter, "after" and a count of n's things name the later peak; the count is n's.
const core::InputSpec* later_reading_after_count(const Binding& b, std::size_t name) {
  const std::span<const Token> t = b.tokens;
  const core::InputSpec* count = input_of_symbol(b.procedure, "n", "integer");
  if (count == nullptr || name < 3 || !counts_the_word_at(b, name, *count) ||
      t[name - 1].kind != TokenKind::Number || t[name - 2].lower != "after")
    return nullptr;
  const std::string& letter = t[name - 3].lower;
  const core::InputSpec* later = input_of_symbol(b.procedure, letter + "n", "number");
  return later != nullptr && input_of_symbol(b.procedure, letter + "1", "number") != nullptr ? later
                                                                                             : nullptr;
}

// The number at `v` is a percentage ("5%", "5 percent") that one of the capability's inputs reads.
bool percentage_an_input_reads(const Binding& b, std::size_t v) {
  if (!starts_written_number(b.tokens, v)) return false;
  const WrittenNumber number = read_written_number(b.tokens, v);
  const std::optional<FractionMark> mark = fraction_mark_after(b.tokens, number.end - 1);
  return number.value && mark &&
         std::any_of(b.procedure.inputs.begin(), b.procedure.inputs.end(), [&](const core::InputSpec& input) {
           return core::value_with_fraction_mark(input.meaning, *number.value, mark->mark).has_value();
         });
}

// The bare number at `v` read for an input named after "%" or "percent" ("%OS = 4.3"), whose page
// offers a percentage: that many percent. Below 1 it may as well be the fraction, and is doubted.
std::optional<core::InputValue> written_in_percent(Binding& b, const core::InputSpec& input, std::size_t v,
                                                   core::InputValue value) {
  const std::optional<double> number = plain_number_of(value);
  if (!number || !core::meaning_offers_percent(input.meaning) || !starts_written_number(b.tokens, v))
    return value;
  const WrittenNumber written = read_written_number(b.tokens, v);
  if (fraction_mark_after(b.tokens, written.end - 1) || unit_after(b, written.end - 1)) return value;
  if (*number != 0.0 && std::fabs(*number) < 1.0) {
    b.doubt(fill("'{}' after a percentage's name may be {} % or the fraction {}; write it with %",
                 {written.text, written.text, written.text}));
    leave_unread(b, v, written.end);
    return std::nullopt;
  }
  return core::InputValue::floating(*core::value_with_fraction_mark(input.meaning, *number, "%"));
}

// A value in a unit of another quantity than the result's, followed by "after" or "later", says
// when the result is asked ("what the output is 0.3 s after a step"): the values' own reading
// places it.
bool time_the_result_is_asked_at(const Binding& b, const core::OutputSpec& result, std::size_t v) {
  if (!starts_written_number(b.tokens, v)) return false;
  const WrittenNumber number = read_written_number(b.tokens, v);
  const std::optional<forms::UnitReading> unit = unit_after(b, number.end - 1);
  if (!unit || dimensionless(unit->parsed)) return false;
  const core::KindSpec* kind = core::find_kind(b.pack, result.kind);
  if (kind != nullptr && kind->dim == unit->parsed.dims) return false;
  const std::size_t after = number.end + unit->span;
  return after < b.tokens.size() && is_one_of(b.tokens[after].lower, {"after", "later"});
}

// The value written after the name at `i`, at `v`: after "=" or ":", or right after the name.
void bind_named_value(Binding& b, std::size_t i, std::size_t v) {
  const std::span<const Token> t = b.tokens;
  const bool marked = v > i + 1;
  const bool equals = marked && t[i + 1].text != ":";
  const core::InputSpec* input = input_named(b.pack, b.procedure, t[i].lower);
  if (input == nullptr && equals) input = gain_named_at_its_state(b, i);
  if (input == nullptr) input = later_reading_by_index(b, i);
  if (input == nullptr && equals) input = later_reading_after_count(b, i);
  if (step_time_written(b, input, i, v)) return;
  // "the complex zero -1 + 2j": the root the page is about, read once the transfer function is.
  if (input == nullptr && names_root_location(b, i, v)) return;
  // "zero = 3", "y = 3", "K = 3" of a capability that gives a zero, a y or a K: a result written
  // beside the inputs, no value of one, though the word may be one of an input's meaning.
  if (const core::OutputSpec* result = input == nullptr ? result_named_by(b, t[i].lower, equals) : nullptr) {
    // "Tp = ?" asks for the result: no value is written.
    if (t[v].text == "?") {
      b.take(i, v + 1);
      return;
    }
    // A word after the result's name and ":" starts the values the result is asked of ("CL poles:
    // plant num [2], ..."), no value of the result.
    if (marked && !equals && t[v].kind == TokenKind::Word) return;
    // A percentage an input's page reads right after the result's name says which of its kinds is
    // asked ("Ts 5%"): the values' own reading places it.
    if (!marked && percentage_an_input_reads(b, v)) return;
    if (time_the_result_is_asked_at(b, *result, v)) return;
    const std::size_t end = value_tokens_end(b, v);
    doubt_result(b, *result, written_text(t, v, end));
    leave_unread(b, i, end);
    return;
  }
  if (input == nullptr && equals) {
    input = input_with_word(b, t[i].lower);
    // "settling time = 8 s" names a result of the capability, not its time constant, and
    // "damped natural frequency = 4" another quantity, not the natural frequency.
    if (input != nullptr &&
        (ends_a_result_name(b, i, *input) || named_as_another_quantity(b, i + 1, *input))) {
      b.doubt(
          fill("the words before {} describe a result, not {}", {written_text(t, v, v + 1), input->symbol}));
      leave_unread(b, v, starts_written_number(t, v) ? read_written_number(t, v).end : v + 1);
      return;
    }
  }
  if (input == nullptr) {
    const bool number = starts_written_number(t, v);
    if ((!marked || number || t[v].kind == TokenKind::Group || t[v].kind == TokenKind::Word) &&
        names_no_input_here(b, t[i].lower, equals))
      leave_unread(b, v, number ? read_written_number(t, v).end : v + 1);
    return;
  }
  if (!marked && (!in_family(*input, TypeFamily::Number) || t[v].kind == TokenKind::Group ||
                  ambiguous_name_value(b, *input, i)))
    return;
  std::optional<core::InputValue> value = named_value(b, *input, v);
  if (value && i > 0 && names_percentage(t[i - 1].lower)) value = written_in_percent(b, *input, v, *value);
  if (!value) return;
  // The later value is the one the page opens with; the doubt names the input, unless the same
  // number is written again ("y[3]: k = 3").
  const std::optional<double> number = plain_number_of(*value);
  if (const auto given = b.bound.find(input->symbol);
      given != b.bound.end() && !(number && same_plain_number(given->second, *number)))
    b.doubt(fill("{} is given twice", {input->symbol}));
  b.bind(input->symbol, std::move(*value));
  b.take(i, v + 1);
}

}  // namespace

bool counts_the_word_at(const Binding& b, std::size_t p, const core::InputSpec& input) {
  constexpr std::string_view kCount = "number of ";
  if (input.type != "integer" || !input.meaning.starts_with(kCount) || p >= b.tokens.size()) return false;
  const SharedWords counted = text_content_words(input.meaning.substr(kCount.size()));
  return !counted->empty() && counted->front() == words::normalise_word(b.tokens[p].lower);
}

const core::InputSpec* sole_polynomial(const core::ProcedureSpec& procedure) {
  const core::InputSpec* polynomial = nullptr;
  for (const core::InputSpec& input : procedure.inputs) {
    if (!in_family(input, TypeFamily::List)) continue;
    if (polynomial != nullptr) return nullptr;
    polynomial = &input;
  }
  const bool is_polynomial = polynomial != nullptr && polynomial->type == "vector" &&
                             polynomial->meaning.find("polynomial") != std::string::npos;
  return is_polynomial ? polynomial : nullptr;
}

// The one input whose meaning writes the percentage at `p` ("28.3 %" of "time to 28.3 % of the
// change"); null when none or several do.
const core::InputSpec* input_of_percentage(const Binding& b, std::size_t p) {
  const std::span<const Token> t = b.tokens;
  if (t[p].kind != TokenKind::Number || p + 1 >= t.size() || t[p + 1].text != "%") return nullptr;
  const std::string written = t[p].text + " %";
  const core::InputSpec* found = nullptr;
  for (const core::InputSpec& input : b.procedure.inputs) {
    if (input.meaning.find(written) == std::string::npos) continue;
    if (found != nullptr) return nullptr;
    found = &input;
  }
  return found;
}

// The time written after a percentage that names an input ("28.3% of the change at 4.2 s", "63.2%
// at 9.0 s") is that input's value: the percentage says when it was reached.
void bind_percentage_named_time(Binding& b, std::size_t p) {
  const core::InputSpec* input = input_of_percentage(b, p);
  if (input == nullptr || b.bound.contains(input->symbol)) return;
  const std::span<const Token> t = b.tokens;
  constexpr std::size_t kWordsBetween = 4;
  for (std::size_t k = p + 2; k < t.size() && k <= p + 2 + kWordsBetween && t[k].kind == TokenKind::Word;
       ++k) {
    if (t[k].lower != "at" && t[k].lower != "after") continue;
    if (k + 1 >= t.size() || b.used[k + 1] || !starts_written_number(t, k + 1)) return;
    if (std::optional<core::InputValue> value = named_value(b, *input, k + 1)) {
      b.bind(input->symbol, std::move(*value));
      b.take(p, k + 2);
    }
    return;
  }
}

// A response's symbol with a time as its argument ("y(0.2 s)", "y(2)") gives the time the
// response is asked at, the capability's input t.
void bind_response_argument(Binding& b, std::size_t i) {
  const std::span<const Token> t = b.tokens;
  if (i + 3 >= t.size() || t[i].kind != TokenKind::Word || t[i + 1].text != "(" || t[i + 1].space_before ||
      !starts_written_number(t, i + 2) || b.used[i + 2] || b.bound.contains("t"))
    return;
  const bool response =
      std::any_of(b.procedure.outputs.begin(), b.procedure.outputs.end(),
                  [&](const core::OutputSpec& output) { return output.symbol == t[i].text; });
  const core::InputSpec* time = response_time(b.procedure);
  if (!response || time == nullptr) return;
  const std::size_t close = value_end(b, i + 2);
  if (close >= t.size() || t[close].text != ")") return;
  if (std::optional<core::InputValue> value = named_value(b, *time, i + 2)) {
    b.bind(time->symbol, std::move(*value));
    b.take(i, close + 1);
  }
}

// The word names nothing of this capability: no input, no word of one and no result.
bool names_nothing_here(const Binding& b, const std::string& lower) {
  return input_named(b.pack, b.procedure, lower) == nullptr && !is_own_input_word(b, lower) &&
         result_named_by(b, lower, true) == nullptr;
}

// A chain of equal names before a number ("Kt = Ke = 0.01 N*m/A", one constant in SI units) gives
// the number to the one name of the chain that is an input here; the other name is taken with it.
// A chain of two inputs or of none is left to the other readers.
bool bind_equal_names(Binding& b, std::size_t i) {
  const std::span<const Token> t = b.tokens;
  if (i + 4 >= t.size() || t[i + 1].text != "=" || t[i + 2].kind != TokenKind::Word || t[i + 3].text != "=" ||
      b.used[i + 2] || !starts_written_number(t, i + 4))
    return false;
  const bool first = input_named(b.pack, b.procedure, t[i].lower) != nullptr;
  const std::size_t other = first ? i + 2 : i;
  if (!names_nothing_here(b, t[other].lower) ||
      (!first && input_named(b.pack, b.procedure, t[i + 2].lower) == nullptr))
    return false;
  if (!first) {
    b.take(i, i + 2);
    return true;
  }
  b.take(i + 1, i + 4);
  bind_named_value(b, i, i + 4);
  return true;
}

// The input whose meaning is the quotient written at `i` against its "/" ("w_c/zero" of a ratio
// "w_c / zero"), by the symbol or word on each side; null when none is.
const core::InputSpec* input_of_quotient(const Binding& b, std::size_t i) {
  const std::span<const Token> t = b.tokens;
  if (i + 2 >= t.size() || t[i + 1].text != "/" || t[i + 1].space_before || t[i + 2].space_before ||
      t[i].kind != TokenKind::Word || t[i + 2].kind != TokenKind::Word)
    return nullptr;
  const auto side = [](const std::string& written, const std::string& part) {
    return names_symbol(part, written) || words::normalise_word(written) == words::normalise_word(part);
  };
  for (const core::InputSpec& input : b.procedure.inputs) {
    const std::string quotient = input.meaning.substr(0, input.meaning.find(" ("));
    const std::size_t slash = quotient.find(" / ");
    if (slash == std::string::npos || quotient.find(' ', slash + 3) != std::string::npos) continue;
    if (side(t[i].lower, quotient.substr(0, slash)) && side(t[i + 2].lower, quotient.substr(slash + 3)))
      return &input;
  }
  return nullptr;
}

// "w_c/zero = 10": a value named by the quotient its input's meaning is, after "=" or ":".
bool bind_quotient_value(Binding& b, std::size_t i) {
  const std::span<const Token> t = b.tokens;
  const core::InputSpec* input = input_of_quotient(b, i);
  if (input == nullptr || i + 4 >= t.size() || (t[i + 3].text != "=" && t[i + 3].text != ":") ||
      b.used[i + 4] || !starts_written_number(t, i + 4))
    return false;
  std::optional<core::InputValue> value = named_value(b, *input, i + 4);
  if (!value) return true;
  if (b.bound.contains(input->symbol)) b.doubt(fill("{} is given twice", {input->symbol}));
  b.bind(input->symbol, std::move(*value));
  b.take(i, value_end(b, i + 4));
  return true;
}

// "unit gain", "unity gain": a gain of 1 of the one gain input, where the words end the phrase
// ("with unit gain and a time constant of 2 s"); "unity gain crossover" names a frequency.
bool bind_unit_gain(Binding& b, std::size_t i) {
  const std::span<const Token> t = b.tokens;
  if (!is_one_of(t[i].lower, {"unit", "unity"}) || !token_written_as(t, i + 1, "gain")) return false;
  if (i + 2 < t.size() && t[i + 2].kind == TokenKind::Word &&
      !is_one_of(t[i + 2].lower, {"and", "with", "or"}))
    return false;
  const core::InputSpec* gain = nullptr;
  for (const core::InputSpec& input : b.procedure.inputs) {
    if (!in_family(input, TypeFamily::Number) || meaning_head_word(input.meaning) != "gain") continue;
    if (gain != nullptr) return false;
    gain = &input;
  }
  if (gain == nullptr || b.bound.contains(gain->symbol)) return false;
  b.bind(gain->symbol, core::InputValue::integer(1));
  b.take(i, i + 2);
  return true;
}

// "var(w) = 0.1": the variance of the noise the question's equations add to the state or output.
bool bind_noise_variance(Binding& b, std::size_t i) {
  const std::optional<NoiseVariance> variance = noise_variance_at(b, i);
  if (!variance) return false;
  b.take(i, variance->value);
  if (std::optional<core::InputValue> value = named_value(b, *variance->input, variance->value)) {
    if (b.bound.contains(variance->input->symbol))
      b.doubt(fill("{} is given twice", {variance->input->symbol}));
    b.bind(variance->input->symbol, std::move(*value));
    b.take(variance->value, variance->value + 1);
  }
  return true;
}

// "0.7 for the zeta": a plain number after a word, followed by "for" and the symbol of an input
// or a result (with or without "the"), is written for that quantity, as "zeta = 0.7" is: the
// input takes it, and a result's value is no input's. A number after an operator ("zeta / 2 for
// zeta = 0.5") is an operand.
void bind_value_for_symbol(Binding& b, std::size_t p) {
  const std::span<const Token> t = b.tokens;
  if (b.used[p] || !starts_written_number(t, p) || (p > 0 && t[p - 1].kind != TokenKind::Word)) return;
  std::size_t k = read_written_number(t, p).end;
  if (k >= t.size() || t[k].lower != "for") return;
  k += k + 1 < t.size() && t[k + 1].lower == "the" ? 2 : 1;
  if (k >= t.size() || t[k].kind != TokenKind::Word || b.used[k]) return;
  if (const core::InputSpec* input = input_named(b.pack, b.procedure, t[k].lower)) {
    std::optional<core::InputValue> value = named_value(b, *input, p);
    if (!value || b.bound.contains(input->symbol)) return;
    b.bind(input->symbol, std::move(*value));
    b.take(p, k + 1);
  } else if (const core::OutputSpec* result = result_named_by(b, latin_spelling(t[k].lower), false)) {
    doubt_result(b, *result, written_text(t, p, read_written_number(t, p).end));
    leave_unread(b, p, k + 1);
  }
}

void bind_named_values(Binding& b) {
  const std::span<const Token> t = b.tokens;
  for (std::size_t i = 0; i + 1 < t.size(); ++i) {
    bind_value_for_symbol(b, i);
    if (!b.used[i]) bind_percentage_named_time(b, i);
    if (!b.used[i]) bind_response_argument(b, i);
    if (t[i].kind != TokenKind::Word || b.used[i] || bind_equal_names(b, i) || bind_noise_variance(b, i) ||
        bind_unit_gain(b, i) || bind_quotient_value(b, i))
      continue;
    if (const std::optional<std::size_t> v = equals_in_words(t, i)) {
      // As after "=": a value taken already ("times is -1 encircled") is named by nothing here.
      if (*v < t.size() && !b.used[*v]) bind_named_value(b, i, *v);
      take_closing_parenthesis(b, *v);
    } else if (t[i + 1].text == "=" || t[i + 1].text == ":") {
      // A value taken already is no named value: "G = 1/(s+2)" names a transfer function.
      if (i + 2 < t.size() && !b.used[i + 2] && names_a_value(t, i, t.size())) bind_named_value(b, i, i + 2);
    } else if (starts_written_number(t, i + 1) && !b.used[i + 1] && !is_times_sign(t, i)) {
      bind_named_value(b, i, i + 1);
    } else if (t[i + 1].kind == TokenKind::Group && !b.used[i + 1] && !abbreviates_own_input(b, t[i].lower)) {
      // A list written right after another capability's input name ("B [0, 1]" asked of the
      // observability) is that input's, as "B = [0, 1]" is: no input here takes it.
      bind_named_value(b, i, i + 1);
    }
  }
}

// A number right after "/" or "*" written against a word or a closing parenthesis divides or
// multiplies it ("-tau/2", "(wn/2)", "(tau)/2"): it is part of that expression, never a value of
// its own. The expression's first token: the word, or the parenthesis the closing one closes.
std::optional<std::size_t> operand_expression_start(std::span<const Token> t, std::size_t p) {
  if (p < 2 || t[p - 1].kind != TokenKind::Symbol || (t[p - 1].text != "/" && t[p - 1].text != "*"))
    return std::nullopt;
  if (t[p - 2].kind == TokenKind::Word) return p - 2;
  if (t[p - 2].text != ")") return std::nullopt;
  std::size_t depth = 0;
  for (std::size_t k = p - 2; k-- > 0;) {
    if (t[k].text == ")") ++depth;
    if (t[k].text == "(" && depth-- == 0) return k;
  }
  return p - 2;
}

// The one input whose words hold the word written right before the number ("zero" of a zero
// corner frequency, "pole" of a pole's); null when none or several do.
const core::InputSpec* input_of_word_before(const Binding& b, const StatedNumber& n) {
  const std::vector<std::string> pieces = name_pieces_before(b, n.start, true);
  if (pieces.empty()) return nullptr;
  const core::InputSpec* found = nullptr;
  for (const core::InputSpec& input : b.procedure.inputs) {
    if (!input_words(input).contains(pieces.back())) continue;
    if (found != nullptr) return nullptr;
    found = &input;
  }
  return found;
}

// The number as its input counts it: as written, or in the unit the input's meaning names ("5 s"
// of a time constant in seconds); nothing in any other unit or with a fraction mark.
std::optional<double> in_own_unit(const StatedNumber& n, const core::InputSpec& input) {
  if (n.end.mark) return std::nullopt;
  if (!n.end.unit) return n.value;
  return core::value_in_meaning_unit(input.meaning, n.value, n.end.unit->parsed);
}

// The one input named by a word only its meaning holds right before the number, or by its
// meaning's words right after it ("a 0.5 s time delay").
const core::InputSpec* input_worded_at(const Binding& b, const StatedNumber& n) {
  if (const core::InputSpec* before = input_of_word_before(b, n)) return before;
  const std::optional<QuantityAfter> after = quantity_after(b, n.end.end, nullptr);
  return after ? after->of : nullptr;
}

// The unit counts a rate: one over a time, in hertz or in radians per second.
bool counts_a_rate(const core::Unit& unit) {
  constexpr std::size_t kTime = 2;
  constexpr std::size_t kAngle = 7;
  for (std::size_t k = 0; k < unit.dims.size(); ++k)
    if (k != kAngle && unit.dims[k] != (k == kTime ? core::DimExponent{-1, 1} : core::DimExponent{}))
      return false;
  return true;
}

// The value given for the input, in the unit its meaning names ("0.1 s" of a period in seconds).
std::optional<double> given_number(const core::InputSpec& input, const core::InputValue& value) {
  if (const std::optional<double> plain = plain_number_of(value)) return plain;
  return core::read_number_in_meaning_unit(input.meaning, value);
}

// A rate in hertz that is one over the period given ("sampled at 10 Hz (T = 0.1 s)", "at 1 kHz, T =
// 0.001 s") says how often the page's period samples, once more, where no input left counts a rate
// the number could be (a frequency in hertz or rad/s). Another rate, or one beside an input left
// that counts rates, stays unplaced.
const core::InputSpec* rate_of_given_period(const Binding& b, const StatedNumber& n) {
  if (!n.end.unit || !n.end.unit->unit.ends_with("Hz")) return nullptr;
  const core::InputSpec* period = nullptr;
  for (const core::InputSpec& input : b.procedure.inputs) {
    const std::optional<core::Unit> own = core::meaning_unit(input.meaning);
    if (!own) continue;
    const bool bound = b.bound.contains(input.symbol);
    if (!bound && counts_a_rate(*own)) return nullptr;
    if (bound && meaning_head_word(input.meaning) == "period") period = &input;
  }
  if (period == nullptr) return nullptr;
  const std::optional<double> given = given_number(*period, b.bound.at(period->symbol));
  const double seconds = given.value_or(0.0) * core::meaning_unit(period->meaning)->scale;
  const double product = n.value * n.end.unit->parsed.scale * seconds;
  constexpr double kAgreement = 1e-12;
  return std::isfinite(product) && std::abs(product - 1.0) <= kAgreement ? period : nullptr;
}

// Where the rate's name written before it starts ("a sampling rate of 10 Hz", "sample frequency
// 10 Hz"): words of the period's meaning, "rate" and "frequency"; `start` when none is written.
std::size_t rate_name_start(const Binding& b, std::size_t start, const core::InputSpec& period) {
  const WordSet words = input_words(period);
  const std::size_t named = start > 0 && b.tokens[start - 1].lower == "of" ? start - 1 : start;
  std::size_t k = named;
  for (; k > 0 && b.tokens[k - 1].kind == TokenKind::Word && !b.used[k - 1]; --k) {
    const std::string word = words::normalise_word(b.tokens[k - 1].lower);
    if (word != "rate" && word != "frequency" && !words.contains(word)) break;
  }
  return k == named ? start : k;
}

// A number written with the own name of an input given already ("t = 5, time 3") is no value of
// any input: it is named in a doubt. The same number written again for it ("(s+2)/(s+20): zero 2,
// pole 20", "2/(5s + 1), i.e. time constant 5 s", by its own name or words only its meaning holds,
// as written or in its meaning's unit) says it once more.
bool given_twice(Binding& b, const StatedNumber& n) {
  if (const core::InputSpec* period = rate_of_given_period(b, n)) {
    b.take(rate_name_start(b, n.start, *period), n.end.end);
    return true;
  }
  const core::InputSpec* worded = input_worded_at(b, n);
  for (const core::InputSpec& input : b.procedure.inputs) {
    const auto given = b.bound.find(input.symbol);
    if (given == b.bound.end()) continue;
    const std::optional<double> counted = in_own_unit(n, input);
    const bool again = counted && same_plain_number(given->second, *counted);
    if (!own_name_written(b, n.start, n.end.end, input) && !(again && worded == &input)) continue;
    b.take(n.start, n.end.end);
    if (again) return true;
    b.doubt(fill("{} is given twice", {input.symbol}));
    ++b.reading.unread;
    return true;
  }
  return false;
}

// The one input left that counts the number's quantity in another unit than the one written ("a
// 20 ms delay" of a delay in seconds); null when none or several do.
const core::InputSpec* sole_input_in_other_unit(const Binding& b, const StatedNumber& n,
                                                const std::vector<const core::InputSpec*>& columns) {
  if (!has_physical_unit(n)) return nullptr;
  const core::InputSpec* found = nullptr;
  for (const core::InputSpec* input : columns) {
    const std::optional<core::Unit> own = core::meaning_unit(input->meaning);
    if (b.bound.contains(input->symbol) || !own || own->dims != n.end.unit->parsed.dims ||
        unit_fits(b, n, *input))
      continue;
    if (found != nullptr) return nullptr;
    found = input;
  }
  return found;
}

// A number left unplaced is named in a doubt when its name says why: the name of a result of the
// capability ("zero 2", "DC gain 2"), of another quantity near an input that takes a number only
// by its own name ("sampling frequency 10" of a sampling period), or words of such an input that
// are not its own name ("sampling 50", "desired 4" of a desired closed-loop time constant).
void doubt_unplaced(Binding& b, const StatedNumber& n, const std::vector<const core::InputSpec*>& columns) {
  if (const core::OutputSpec* result = result_valued_before(b, n)) {
    doubt_result(b, *result, n.number.text);
    return;
  }
  if (const core::InputSpec* input = sole_input_in_other_unit(b, n, columns)) {
    unit_written_after(b, *input, n.end.unit->unit);
    return;
  }
  for (const core::InputSpec* input : columns) {
    if (!binds_only_by_own_name(*input) || !unit_fits(b, n, *input) ||
        word_overlap_score(n.context, input_words(*input), b.index.word_weights) == 0.0F)
      continue;
    if (named_as_another_quantity(b, n.start, *input)) {
      b.doubt(fill("the words before {} describe a result, not {}", {n.number.text, input->symbol}));
      return;
    }
    const std::size_t name = name_in_words_before(b, n.start, *input);
    if (name == n.start) continue;
    b.doubt(
        fill("'{}' is not read as a value of {}", {written_text(b.tokens, name, n.end.end), input->symbol}));
    return;
  }
}

void bind_numbers(Binding& b) {
  std::vector<StatedNumber> numbers;
  for (std::size_t p = 0; p < b.tokens.size(); ++p) {
    if (b.used[p] || is_exponent(b.tokens, p)) continue;
    if (!starts_written_number(b.tokens, p) && !starts_numeric_expression(b.tokens, p)) continue;
    if (const std::size_t range = result_range_end(b, p); range > p) {
      b.take(p, range);
      p = range - 1;
      continue;
    }
    WrittenNumber number = read_written_number(b.tokens, p);
    const std::size_t end = number.end;
    b.take(p + 1, end);  // what is written with the number is part of it, not a value
    if (number.value) take_limit_bound(b, p, number);
    if (const std::optional<std::size_t> expression = operand_expression_start(b.tokens, p)) {
      b.doubt(fill("'{}' is not read as a number", {written_text(b.tokens, *expression, end)}));
      ++b.reading.unread;
      b.take(*expression, end);
    } else if (names_a_quantity(b, p, number)) {
      b.take(p, end + 1);
    } else if (const auto changed = number.value ? changed_number(b, p, number) : std::nullopt) {
      b.doubt(
          fill("'{}' is not read as a number", {written_text(b.tokens, changed->first, changed->second)}));
      ++b.reading.unread;
      b.take(changed->first, changed->second);
      p = changed->second - 1;
      continue;
    } else if (number.value) {
      numbers.push_back(stated_number(b, p, std::move(number)));
    } else {
      b.doubt(fill("'{}' is not read as a number", {number.text}));
      ++b.reading.unread;
    }
    p = end - 1;
  }
  std::erase_if(numbers, [&](const StatedNumber& n) { return given_twice(b, n); });
  std::vector<const core::InputSpec*> columns;
  for (const core::InputSpec& input : b.procedure.inputs)
    if (in_family(input, TypeFamily::Number) && !b.bound.contains(input.symbol)) columns.push_back(&input);
  ScoreMatrix scores;
  for (const StatedNumber& n : numbers) {
    std::vector<float>& row = scores.emplace_back();
    const std::vector<ContextWord> context = telling_context(b, n, columns);
    for (const core::InputSpec* input : columns) row.push_back(number_score(b, n, context, *input));
  }
  Assignment assignment = assign_unambiguous(scores, kNumberMargin);
  place_single_leftover(b, numbers, columns, scores, assignment);
  place_by_unit(b, numbers, columns, assignment);
  // A number whose words name a result, or whose name carries a unit the input is not counted in,
  // is not the input's value: it is left unread.
  std::erase_if(assignment.pairs, [&](const std::pair<std::size_t, std::size_t>& pair) {
    return names_a_result(b, numbers[pair.first], *columns[pair.second]) ||
           named_in_another_unit(b, numbers[pair.first], *columns[pair.second]) ||
           percent_or_fraction(b, numbers[pair.first], *columns[pair.second]);
  });
  for (const auto& [row, column] : assignment.pairs) {
    const StatedNumber& n = numbers[row];
    b.bind(columns[column]->symbol, number_value(b, n, *columns[column]));
    b.take(n.number.end, n.end.end + (has_physical_unit(n) ? elapsed_time_after(b, n.end.end) : 0));
    // The input's name in words is the value's name, as "K" of "K 2" is: no part of the asked phrase.
    b.take(name_in_words_before(b, n.start, *columns[column]), n.start);
    // So are the words that say what a step changed by the value ("the heater power was raised by").
    if (const std::optional<std::size_t> stepped = stepped_thing_start(b, n, *columns[column]))
      b.take(*stepped, n.start);
  }
  b.reading.unread += numbers.size() - assignment.pairs.size();
  for (std::size_t row = 0; row < numbers.size(); ++row)
    if (std::none_of(assignment.pairs.begin(), assignment.pairs.end(),
                     [&](const std::pair<std::size_t, std::size_t>& pair) { return pair.first == row; }))
      doubt_unplaced(b, numbers[row], columns);
}

// A lone letter among other lone letters ("P, I and D gains", "N, P and Z") is one of a list of
// letters, no choice of the one it spells.
bool in_a_list_of_letters(const std::vector<std::string>& words, std::size_t at) {
  // The article "a" is no letter of such a list ("tune a P only controller").
  const auto letter = [&](std::size_t i) {
    return i < words.size() && words[i].size() == 1 && words[i] != "a";
  };
  const auto letter_beside = [&](std::size_t i, int step) {
    const std::size_t next = i + static_cast<std::size_t>(step);
    if (next >= words.size()) return false;
    return letter(next) || (words[next] == "and" && next + static_cast<std::size_t>(step) < words.size() &&
                            letter(next + static_cast<std::size_t>(step)));
  };
  return letter(at) && (letter_beside(at, 1) || (at > 0 && letter_beside(at, -1)));
}

// The question's word pieces as a choice is looked for in them: a unit of time against its number
// ("Pu=0.8s, P only") is no lone letter, and an action written out before "only" is its letter
// ("proportional-only", "proportional only" of the choice P; "proportional gain" names no choice).
std::vector<std::string> choice_word_pieces(std::span<const Token> tokens) {
  std::vector<Token> kept;
  for (std::size_t i = 0; i < tokens.size(); ++i)
    if (!time_unit_of_number(tokens, i)) kept.push_back(tokens[i]);
  std::vector<std::string> words = word_pieces(kept);
  for (std::size_t i = 0; i + 1 < words.size(); ++i)
    if (words[i] == "proportional" && words[i + 1] == "only") words[i] = "p";
  return words;
}

void bind_choices(Binding& b) {
  const std::vector<std::string> words = choice_word_pieces(b.tokens);
  for (const core::InputSpec& input : b.procedure.inputs) {
    if (!in_family(input, TypeFamily::Choice) || b.bound.contains(input.symbol)) continue;
    std::vector<const std::string*> matches;
    for (const std::string& choice : input.choices) {
      const std::vector<std::string> pieces = text_word_pieces(choice);
      if (pieces.empty() || pieces.size() > words.size()) continue;
      for (std::size_t start = 0; start + pieces.size() <= words.size(); ++start)
        if (std::equal(pieces.begin(), pieces.end(), words.begin() + static_cast<std::ptrdiff_t>(start),
                       [](const std::string& piece, const std::string& word) {
                         return writes_choice(word, piece);
                       }) &&
            !(pieces.size() == 1 && in_a_list_of_letters(words, start))) {
          matches.push_back(&choice);
          break;
        }
    }
    if (matches.size() == 1) b.bind(input.symbol, core::InputValue::text(*matches[0]));
    if (matches.size() > 1) b.doubt(fill("several values of {} are written", {input.symbol}));
  }
}

}  // namespace ob::ask
