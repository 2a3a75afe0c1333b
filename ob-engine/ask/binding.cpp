#include "ask/binding.h"

#include <algorithm>
#include <cmath>

#include "ask/asked_result.h"
#include "ask/asked_time.h"
#include "ask/binding_state.h"
#include "ask/function_notation.h"
#include "ask/named_capabilities.h"
#include "ask/negated_pages.h"
#include "ask/numbered_steps.h"
#include "ask/symbol_equations.h"
#include "ask/value_words.h"
#include "ask/written_cost_integrals.h"
#include "ask/written_descriptors.h"
#include "ask/written_formula_notation.h"
#include "ask/written_identity.h"
#include "ask/written_keywords.h"
#include "ask/written_labels.h"
#include "ask/written_limits.h"
#include "ask/written_model_forms.h"
#include "ask/written_number.h"
#include "ask/written_plane_mappings.h"
#include "ask/written_root_locations.h"
#include "ask/written_second_order_form.h"
#include "ask/written_state_equations.h"
#include "ask/written_test_inputs.h"

namespace ob::ask {

std::string fill(std::string_view pattern, std::initializer_list<std::string_view> args) {
  std::string out;
  auto arg = args.begin();
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (arg != args.end() && pattern.substr(i, 2) == "{}") {
      out += *arg++;
      ++i;
    } else {
      out += pattern[i];
    }
  }
  return out;
}

std::string result_value_doubt(std::string_view value, std::string_view name) {
  return fill("the value {} written for {} is a result of this capability, not one of its inputs",
              {value, name});
}

bool is_one_of(std::string_view text, std::initializer_list<std::string_view> texts) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

bool token_written_as(std::span<const words::Token> tokens, std::size_t i, std::string_view text) {
  return i < tokens.size() && tokens[i].text == text;
}

bool has_dimension(const core::Pack& pack, const core::InputSpec& input) {
  const core::KindSpec* kind = core::find_kind(pack, input.kind);
  return kind != nullptr && kind->dim != core::Dimension{};
}

bool is_distinctive(const search::ReadingIndex& index, const std::string& word) {
  const float threshold = std::log(1.0F + static_cast<float>(index.entries.size()) / 15.0F);
  const auto found = index.word_weights.find(word);
  return found != index.word_weights.end() && found->second >= threshold;
}

namespace {

// Bound values into the reading in declared order; the required ones missing become needs.
void collect_inputs(Binding& b) {
  for (const core::InputSpec& input : b.procedure.inputs) {
    if (const auto value = b.bound.find(input.symbol); value != b.bound.end()) {
      b.reading.inputs.emplace_back(input.symbol, std::move(value->second));
      b.bound.erase(value);
    } else if (input.required) {
      b.reading.needs.push_back(input.symbol);
    }
  }
}

// An optional input left at its default that the question mentions is doubted once the asked
// result is known, whose name may be a word of the input's meaning too (the lag's "zero").
void check_optional_inputs(Binding& b) {
  for (const core::InputSpec& input : b.procedure.inputs) {
    const bool given = std::any_of(b.reading.inputs.begin(), b.reading.inputs.end(),
                                   [&](const auto& value) { return value.first == input.symbol; });
    if (!input.required && input.type != "choice" && !given) check_mentioned_optional_input(b, input);
  }
}

// The number at `p` stands alone: no operator or factor written after it makes it part of an
// expression ("10/(s(s+2))", "-0.5+1.5i").
bool lone_number_at(std::span<const words::Token> tokens, const WrittenNumber& number) {
  if (number.end >= tokens.size()) return true;
  const words::Token& next = tokens[number.end];
  if (number.end + 1 < tokens.size() && is_arrow(tokens, number.end + 1)) return true;
  if (is_one_of(next.text, {"/", "*", "^", "+", "-"})) return false;
  return next.space_before || (next.kind == words::TokenKind::Symbol && next.text != "(");
}

// A number written "=" after such a keyword written as one symbol ("%OS = 20", "G(0) = 5") is a
// value of what the keyword names, the capability's result: no input takes it. A keyword of
// several words ends with what the question goes on to define ("poles and zeros of G(s) = ...").
void doubt_value_of_keyword(Binding& b, std::size_t first, std::size_t last) {
  const auto spaced = [&](std::size_t k) { return b.tokens[k].space_before; };
  for (std::size_t k = first + 1; k < last; ++k)
    if (spaced(k)) return;
  if (!token_written_as(b.tokens, last, "=") || !starts_written_number(b.tokens, last + 1) ||
      b.used[last + 1])
    return;
  const WrittenNumber number = read_written_number(b.tokens, last + 1);
  if (!lone_number_at(b.tokens, number)) return;
  b.doubt(result_value_doubt(number.text, written_text(b.tokens, first, last)));
  b.take(last, number.end);
  ++b.reading.unread;
}

// A keyword written whole with marks, numbers or brackets names the capability ("G(0)",
// "G/(1+GH)", "AX + XA' = -Q"): it is no value and no arithmetic asked for.
void take_written_keywords(Binding& b) {
  for (const auto& [first, last] : written_symbol_keywords(b.procedure, b.tokens)) {
    for (std::size_t i = first; i < last; ++i) b.used[i] = true;
    doubt_value_of_keyword(b, first, last);
  }
  // Any capability's, written after "not" or "rather than", is what the question does not ask for.
  for (const auto& [first, last] : negated_symbol_names(b.pack, b.tokens)) b.take(first, last);
}

// A problem number, a loop tag, a count of poles or an order is no value and no word asked about.
void take_written_labels(Binding& b) {
  b.labels = written_labels(b.pack, b.tokens);
  for (std::size_t i = 0; i < b.labels.size(); ++i)
    if (b.labels[i]) b.used[i] = true;
}

// A function's name and argument, and an equation written in samples or between symbols, name
// what the question is about; they are no list and no value.
void take_function_notation(Binding& b) {
  for (std::size_t t = 0; t < b.tokens.size(); ++t) {
    const std::size_t end = std::max({function_notation_end(b.tokens, t), sample_equation_end(b.tokens, t),
                                      symbol_equation_end(b.tokens, t)});
    for (std::size_t k = t; k < end; ++k) b.used[k] = true;
  }
}

}  // namespace

Reading bind_question(const search::ReadingIndex& index, const core::Pack& pack,
                      const core::ProcedureSpec& procedure, std::span<const words::Token> tokens) {
  Binding b{
      index, pack, procedure, tokens, question_word_set(tokens), std::vector<bool>(tokens.size(), false), {},
      {},    {},   {},        {}};
  b.reading.key = procedure.key;
  take_written_keywords(b);
  bind_written_ordinals(b);
  take_written_labels(b);
  doubt_numbered_steps(b);
  take_function_notation(b);
  take_written_plane_mappings(b);
  take_written_state_equations(b);
  take_written_cost_integrals(b);
  take_written_model_forms(b);
  take_written_second_order_forms(b);
  take_formula_notation(b);
  take_written_limits(b);
  take_written_descriptors(b);
  take_negated_pages(b);
  mark_written_polynomials(b);
  bind_complex_points(b);
  bind_written_ratios(b);
  bind_written_test_input(b);
  if (tokens.size() > 2) bind_named_values(b);
  place_written_state_equations(b);
  read_written_lists(b);
  place_written_lists(b);
  bind_written_identities(b);
  take_written_root_locations(b);
  bind_first_and_later_values(b);
  bind_written_changes(b);
  bind_numbers(b);
  // A multiple of an input whose value is written in words ("dead time 1, tau_c = 2 theta") is
  // computed once every value is read.
  bind_multiples(b);
  bind_choices(b);
  collect_inputs(b);
  read_target(b);
  check_optional_inputs(b);
  check_capability_words(b);
  check_sibling_capabilities(b);
  check_asked_system(b);
  check_asked_time(b);
  read_asked_phrase(b);
  return std::move(b.reading);
}

}  // namespace ob::ask
