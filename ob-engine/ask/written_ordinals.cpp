// Whole-number inputs written by position rather than by name: an ordinal before the input's name
// ("3rd-order Pade", "a second-order Pade approximation", "the 10th sample"), a response's symbol
// against the sample it is asked at ("y[10]", "y(5)"), and a count spelled out before the things
// the input counts ("three cycles later"); a count in digits of what the capability's name counts in
// words ("1 step" of "One step of ...") is that name.

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "ask/binding_state.h"
#include "ask/number_names.h"
#include "ask/pack_text_words.h"
#include "ask/written_labels.h"
#include "words/word_normal_form.h"

namespace ob::ask {
namespace {

using words::Token;
using words::TokenKind;

constexpr std::array<std::string_view, 12> kSpelledCounts = {
    "one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten", "eleven", "twelve"};

// An ordinal as written: its value, the word it is written before, and one past its tokens.
struct Ordinal {
  std::int64_t value;
  std::string_view name;
  std::size_t end;
};

// The word after an ordinal's ending, in the same token ("order" of "rd-order") or the next one.
std::optional<Ordinal> with_name(std::span<const Token> t, std::int64_t value, std::string_view rest,
                                 std::size_t next) {
  if (rest.starts_with('-')) return Ordinal{value, rest.substr(1), next};
  if (!rest.empty() || next >= t.size() || t[next].kind != TokenKind::Word) return std::nullopt;
  return Ordinal{value, t[next].lower, next + 1};
}

bool is_whole_count(const Token& token) {
  return token.kind == TokenKind::Number && token.text.find_first_not_of("0123456789") == std::string::npos &&
         token.value < 1e6;
}

// A number with an ordinal ending against it ("3rd order", "1st-order", "10th sample").
std::optional<Ordinal> ordinal_in_digits(std::span<const Token> t, std::size_t i) {
  if (!is_whole_count(t[i]) || i + 1 >= t.size() || t[i + 1].space_before || t[i + 1].kind != TokenKind::Word)
    return std::nullopt;
  const std::string_view word = t[i + 1].lower;
  const std::string_view ending = ordinal_ending(word);
  if (ending.empty()) return std::nullopt;
  return with_name(t, static_cast<std::int64_t>(t[i].value), word.substr(ending.size()), i + 2);
}

// An ordinal spelled out ("second-order", "third order").
std::optional<Ordinal> spelled_ordinal(std::span<const Token> t, std::size_t i) {
  if (t[i].kind != TokenKind::Word) return std::nullopt;
  const std::string_view word = t[i].lower;
  const std::span<const std::string_view> ordinals = spelled_ordinals();
  for (std::size_t k = 0; k < ordinals.size(); ++k)
    if (word.starts_with(ordinals[k]))
      return with_name(t, static_cast<std::int64_t>(k + 1), word.substr(ordinals[k].size()), i + 1);
  return std::nullopt;
}

// The one whole-number input the word names by a word of the head of its meaning's name ("order"
// of an approximation order, "sample" of a sample index); null when none or several do.
const core::InputSpec* whole_input_named(const core::ProcedureSpec& procedure, std::string_view word) {
  const std::string w = words::normalise_word(std::string(word));
  const core::InputSpec* found = nullptr;
  for (const core::InputSpec& input : procedure.inputs) {
    if (input.type != "integer") continue;
    const SharedWords head = text_name_head_pieces(input.meaning);
    if (std::find(head->begin(), head->end(), w) == head->end()) continue;
    if (found != nullptr) return nullptr;
    found = &input;
  }
  return found;
}

// The capability's whole-number input that counts samples (the head of its name ends "index").
const core::InputSpec* sample_index_input(const core::ProcedureSpec& procedure) {
  for (const core::InputSpec& input : procedure.inputs)
    if (input.type == "integer" && meaning_head_word(input.meaning) == "index") return &input;
  return nullptr;
}

// The whole number a bracket written against the token at `i` holds, "[10]" or "(5)", and one past
// the bracket.
std::optional<std::pair<std::int64_t, std::size_t>> bracketed_count(std::span<const Token> t, std::size_t i) {
  if (i >= t.size() || t[i].space_before) return std::nullopt;
  if (t[i].kind == TokenKind::Group) {
    const std::string inside = t[i].text.substr(1, t[i].text.size() - 2);
    const std::vector<Token> number = words::tokenize_text(inside);
    if (number.size() != 1 || !is_whole_count(number[0])) return std::nullopt;
    return std::pair{static_cast<std::int64_t>(number[0].value), i + 1};
  }
  if (t[i].text != "(" || i + 2 >= t.size() || !is_whole_count(t[i + 1]) || t[i + 2].text != ")")
    return std::nullopt;
  return std::pair{static_cast<std::int64_t>(t[i + 1].value), i + 3};
}

// A result's symbol written against a bracket that holds one whole number ("y[10]", "y(5)"), not
// followed by a value of its own ("y[3] = 0.9" writes the result; "y(5): numz = ..." heads the
// question): the sample it is asked at.
std::optional<std::pair<std::int64_t, std::size_t>> sample_asked_at(const Binding& b, std::size_t i) {
  const std::span<const Token> t = b.tokens;
  const bool result = t[i].kind == TokenKind::Word &&
                      std::any_of(b.procedure.outputs.begin(), b.procedure.outputs.end(),
                                  [&](const core::OutputSpec& output) { return output.symbol == t[i].text; });
  if (!result) return std::nullopt;
  const auto sample = bracketed_count(t, i + 1);
  if (!sample) return std::nullopt;
  const std::size_t after = sample->second;
  const bool valued =
      after < t.size() && (t[after].text == "=" || (t[after].text == ":" && after + 1 < t.size() &&
                                                    t[after + 1].kind == TokenKind::Number));
  return valued ? std::nullopt : sample;
}

struct PositionValue {
  const core::InputSpec* input;
  std::int64_t value;
  std::size_t start;
  std::size_t end;
};

// A count spelled out before the things a whole-number input counts ("three cycles" of a number of
// cycles), as "3 cycles" is.
std::optional<PositionValue> spelled_count(const Binding& b, std::size_t i) {
  const auto spelled = std::find(kSpelledCounts.begin(), kSpelledCounts.end(), b.tokens[i].lower);
  if (b.tokens[i].kind != TokenKind::Word || spelled == kSpelledCounts.end()) return std::nullopt;
  for (const core::InputSpec& input : b.procedure.inputs)
    if (counts_the_word_at(b, i + 1, input))
      return PositionValue{&input, spelled - kSpelledCounts.begin() + 1, i, i + 2};
  return std::nullopt;
}

// One past a count written in digits before the word the capability's name counts in words ("1
// step" of "One step of a scalar Kalman filter"): that name, no value; 0 where it is not written.
std::size_t name_count_end(const Binding& b, std::size_t i) {
  const std::span<const Token> t = b.tokens;
  if (!is_whole_count(t[i]) || t[i].value < 1 || t[i].value > static_cast<double>(kSpelledCounts.size()) ||
      i + 1 >= t.size() || t[i + 1].kind != TokenKind::Word)
    return 0;
  const std::string_view count = kSpelledCounts[static_cast<std::size_t>(t[i].value) - 1];
  const std::string counted = words::normalise_word(t[i + 1].lower);
  const SharedWords name = text_normal_pieces(b.procedure.name);
  for (std::size_t k = 0; k + 1 < name->size(); ++k)
    if ((*name)[k] == count && (*name)[k + 1] == counted) return i + 2;
  return 0;
}

std::optional<PositionValue> position_value_at(const Binding& b, std::size_t i) {
  if (b.used[i]) return std::nullopt;
  if (const core::InputSpec* index = sample_index_input(b.procedure))
    if (const auto sample = sample_asked_at(b, i))
      return PositionValue{index, sample->first, i, sample->second};
  if (const std::optional<PositionValue> count = spelled_count(b, i)) return count;
  std::optional<Ordinal> ordinal = ordinal_in_digits(b.tokens, i);
  if (!ordinal) ordinal = spelled_ordinal(b.tokens, i);
  if (!ordinal) return std::nullopt;
  const core::InputSpec* input = whole_input_named(b.procedure, ordinal->name);
  if (input == nullptr) return std::nullopt;
  return PositionValue{input, ordinal->value, i, ordinal->end};
}

}  // namespace

void bind_written_ordinals(Binding& b) {
  std::vector<PositionValue> found;
  for (std::size_t i = 0; i < b.tokens.size(); ++i) {
    if (const std::size_t name = b.used[i] ? 0 : name_count_end(b, i)) b.take(i, name);
    if (const std::optional<PositionValue> value = position_value_at(b, i)) found.push_back(*value);
  }
  for (const PositionValue& value : found) {
    // Two positions written for one input say neither: both stay labels, and the input is asked.
    const bool alone = std::count_if(found.begin(), found.end(), [&](const PositionValue& other) {
                         return other.input == value.input;
                       }) == 1;
    if (!alone) continue;
    b.bind(value.input->symbol, core::InputValue::integer(value.value));
    b.take(value.start, value.end);
  }
}

}  // namespace ob::ask
