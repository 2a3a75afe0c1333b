// Two readings of one quantity written in the order they were taken ("two peaks ... measure 0.8
// and 0.2", "peaks of 10 and 2.5"): the first is the input whose meaning says "first", the second
// the later one's ("first peak amplitude" and "peak amplitude n cycles later"). The page compares
// the two with each other, so one unit written on both is the quantity's and leaves their numbers.

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ask/binding_state.h"
#include "ask/pack_text_words.h"
#include "ask/written_number.h"
#include "words/word_normal_form.h"

namespace ob::ask {
namespace {

using words::Token;
using words::TokenKind;

constexpr std::string_view kFirst = "first ";

// The inputs of a first and a later reading: one meaning "first X ...", the other writing X too.
struct ReadingPair {
  const core::InputSpec* first;
  const core::InputSpec* later;
  std::string name;  // X: "peak amplitude"
};

// The name a meaning gives after "first", up to what it explains in parentheses.
std::string name_after_first(const std::string& meaning) {
  if (!meaning.starts_with(kFirst)) return {};
  const std::string rest = meaning.substr(kFirst.size());
  const std::size_t open = rest.find(" (");
  return open == std::string::npos ? rest : rest.substr(0, open);
}

// The capability's pair of readings, with or without values bound to them.
std::optional<ReadingPair> any_reading_pair(const core::ProcedureSpec& procedure) {
  for (const core::InputSpec& first : procedure.inputs) {
    const std::string name = name_after_first(first.meaning);
    if (name.empty() || first.type != "number") continue;
    for (const core::InputSpec& later : procedure.inputs)
      if (&later != &first && later.type == "number" && later.meaning.find(name) != std::string::npos)
        return ReadingPair{&first, &later, name};
  }
  return std::nullopt;
}

std::optional<ReadingPair> reading_pair(const Binding& b) {
  std::optional<ReadingPair> pair = any_reading_pair(b.procedure);
  if (!pair || b.bound.contains(pair->first->symbol) || b.bound.contains(pair->later->symbol))
    return std::nullopt;
  return pair;
}

bool ends_sentence(const Token& token) {
  return token.text == "." || token.text == "?" || token.text == "!" || token.text == ";" ||
         token.text == ":";
}

// The sentence before `p` writes a word of the quantity's name ("peaks" of "peak amplitude").
bool sentence_names(const Binding& b, std::size_t p, const std::string& name) {
  const SharedWords words = text_content_words(name);
  for (std::size_t k = p; k-- > 0 && !ends_sentence(b.tokens[k]);)
    if (b.tokens[k].kind == TokenKind::Word &&
        std::find(words->begin(), words->end(), words::normalise_word(b.tokens[k].lower)) != words->end())
      return true;
  return false;
}

// A plain number written alone at `p`: unused, read whole, with nothing written against it after,
// and no count of what an input counts ("5 cycles").
bool plain_number_at(const Binding& b, std::size_t p) {
  if (p >= b.tokens.size() || b.used[p] || b.tokens[p].kind != TokenKind::Number) return false;
  const WrittenNumber number = read_written_number(b.tokens, p);
  const bool count =
      std::any_of(b.procedure.inputs.begin(), b.procedure.inputs.end(),
                  [&](const core::InputSpec& input) { return counts_the_word_at(b, p + 1, input); });
  return number.value && number.end == p + 1 && !unit_after(b, p) && !value_changed_after(b, p + 1) && !count;
}

// A number right before `p` in a run ("0.8, 0.5 and 0.2") or right after `end`.
bool in_a_longer_run(const Binding& b, std::size_t p, std::size_t end) {
  const std::span<const Token> t = b.tokens;
  const bool before = p >= 2 && t[p - 1].text == "," && t[p - 2].kind == TokenKind::Number;
  const bool after = end + 1 < t.size() && t[end].text == "," && t[end + 1].kind == TokenKind::Number;
  return before || after;
}

// The two numbers written "A and B", "A then B" or "from A to B" from `p`; nothing otherwise.
std::optional<std::size_t> second_of_pair(const Binding& b, std::size_t p) {
  const std::span<const Token> t = b.tokens;
  if (!plain_number_at(b, p) || p + 2 >= t.size()) return std::nullopt;
  const std::string& link = t[p + 1].lower;
  const bool joined = link == "and" || link == "then" || (link == "to" && p > 0 && t[p - 1].lower == "from");
  if (!joined || !plain_number_at(b, p + 2) || in_a_longer_run(b, p, p + 3)) return std::nullopt;
  return p + 2;
}

// The units written after the question's numbers that count a physical quantity ("8 mm").
std::vector<std::string> physical_units_written(const Binding& b) {
  std::vector<std::string> units;
  for (std::size_t p = 0; p < b.tokens.size(); ++p)
    if (b.tokens[p].kind == TokenKind::Number)
      if (const std::optional<forms::UnitReading> unit = unit_after(b, p);
          unit && unit->parsed.dims != core::Dimension{})
        units.push_back(unit->unit);
  return units;
}

}  // namespace

bool reading_in_shared_unit(const Binding& b, const core::InputSpec& input, const forms::UnitReading& unit) {
  const std::optional<ReadingPair> pair = any_reading_pair(b.procedure);
  if (!pair || (&input != pair->first && &input != pair->later) || has_dimension(b.pack, input)) return false;
  const std::vector<std::string> units = physical_units_written(b);
  return units.size() == 2 && units[0] == unit.unit && units[1] == unit.unit;
}

void bind_first_and_later_values(Binding& b) {
  const std::optional<ReadingPair> pair = reading_pair(b);
  if (!pair) return;
  std::optional<std::pair<std::size_t, std::size_t>> found;
  for (std::size_t p = 0; p < b.tokens.size(); ++p) {
    const std::optional<std::size_t> second = second_of_pair(b, p);
    if (!second || !sentence_names(b, p, pair->name)) continue;
    if (found) return;  // two such pairs: which is which is not written
    found = std::pair{p, *second};
  }
  if (!found) return;
  const auto bind_at = [&](const core::InputSpec& input, std::size_t p) {
    const WrittenNumber number = read_written_number(b.tokens, p);
    b.bind(input.symbol, plain_number_value(number, *number.value));
  };
  bind_at(*pair->first, found->first);
  bind_at(*pair->later, found->second);
  b.take(found->first, found->second + 1);
}

}  // namespace ob::ask
