// Two readings of one quantity written in the order they were taken ("two peaks ... measure 0.8
// and 0.2", "peaks of 10 and 2.5"): the first is the input whose meaning says "first", the second
// the later one's ("first peak amplitude" and "peak amplitude n cycles later"). The page compares
// the two with each other, so one unit written on both is the quantity's and leaves their numbers.

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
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

// A reading written alone at `p`: an unused number read whole, maybe with a unit, and no count of
// what an input counts ("5 cycles").
struct WrittenReading {
  std::size_t end;   // one past the number and its unit
  std::string unit;  // empty for a plain number
};

// The number at `p` counts what an input counts ("5 cycles").
bool is_a_count(const Binding& b, std::size_t p) {
  return std::any_of(b.procedure.inputs.begin(), b.procedure.inputs.end(),
                     [&](const core::InputSpec& input) { return counts_the_word_at(b, p + 1, input); });
}

std::optional<WrittenReading> reading_at(const Binding& b, std::size_t p) {
  if (p >= b.tokens.size() || b.used[p] || b.tokens[p].kind != TokenKind::Number) return std::nullopt;
  const WrittenNumber number = read_written_number(b.tokens, p);
  const std::optional<forms::UnitReading> unit = unit_after(b, p);
  const std::size_t end = p + 1 + (unit ? unit->span : 0);
  if (!number.value || number.end != p + 1 || is_a_count(b, p)) return std::nullopt;
  return WrittenReading{end, unit ? unit->unit : std::string()};
}

// A number right before `p` in a run ("0.8, 0.5 and 0.2") or right after `end`; a count written
// next ("0.9 and 0.4, 2 cycles apart") is another value, no third reading.
bool in_a_longer_run(const Binding& b, std::size_t p, std::size_t end) {
  const std::span<const Token> t = b.tokens;
  const bool before = p >= 2 && t[p - 1].text == "," && t[p - 2].kind == TokenKind::Number;
  const bool after = end + 1 < t.size() && t[end].text == "," && t[end + 1].kind == TokenKind::Number &&
                     !is_a_count(b, end + 1);
  return before || after;
}

// "from" right before the number at `p`, or before the quantity's name written right before it
// ("from a peak of 8 mm"): "to" then joins the two readings, no range of one value.
bool written_from(const Binding& b, std::size_t p) {
  constexpr std::size_t kNameWords = 4;
  for (std::size_t k = p; k-- > 0 && p - k <= kNameWords + 1 && b.tokens[k].kind == TokenKind::Word;)
    if (b.tokens[k].lower == "from") return true;
  return false;
}

// A reading followed by "for" is written for the quantity named after it ("0.8 for the first peak
// amplitude"): its place is that name's, never its order.
bool named_after(const Binding& b, std::size_t end) {
  return end < b.tokens.size() && b.tokens[end].lower == "for";
}

// The two readings written "A and B", "A then B" or "from A to B" from `p`, in one unit or none:
// where the second starts and where it ends; nothing otherwise.
std::optional<std::pair<std::size_t, std::size_t>> second_of_pair(const Binding& b, std::size_t p) {
  const std::span<const Token> t = b.tokens;
  const std::optional<WrittenReading> first = reading_at(b, p);
  if (!first || first->end + 1 >= t.size()) return std::nullopt;
  const std::string& link = t[first->end].lower;
  // "to" after a value bounds it ("0.4 to 0.6") unless "from" opens the pair.
  const bool joined = link == "and" || link == "then" || (link == "to" && written_from(b, p));
  const std::optional<WrittenReading> second = joined ? reading_at(b, first->end + 1) : std::nullopt;
  if (!second || second->unit != first->unit || (link != "to" && value_changed_after(b, first->end)) ||
      value_changed_after(b, second->end) || in_a_longer_run(b, p, second->end) ||
      named_after(b, second->end))
    return std::nullopt;
  return std::pair{first->end + 1, second->end};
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
  std::optional<std::pair<std::size_t, std::pair<std::size_t, std::size_t>>> found;
  for (std::size_t p = 0; p < b.tokens.size(); ++p) {
    const auto second = second_of_pair(b, p);
    if (!second || !sentence_names(b, p, pair->name)) continue;
    if (found) return;  // two such pairs: which is which is not written
    found = std::pair{p, *second};
  }
  if (!found) return;
  const auto [first, second] = *found;
  // Readings in a unit are its numbers only where that unit is the quantity's (see above).
  if (const std::optional<forms::UnitReading> unit = unit_after(b, first);
      unit && !reading_in_shared_unit(b, *pair->first, *unit))
    return;
  const auto bind_at = [&](const core::InputSpec& input, std::size_t p) {
    const WrittenNumber number = read_written_number(b.tokens, p);
    b.bind(input.symbol, plain_number_value(number, *number.value));
  };
  bind_at(*pair->first, first);
  bind_at(*pair->later, second.first);
  b.take(first, second.second);
}

}  // namespace ob::ask
