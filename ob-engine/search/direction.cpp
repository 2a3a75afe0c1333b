#include "search/direction.h"

#include <algorithm>
#include <string_view>

#include "search/fuzzy_match.h"
#include "search/word_stem.h"
#include "search/word_units.h"
#include "text/utf8.h"
#include "words/word_normal_form.h"

namespace ob::search {
namespace {

// The word being typed reads as a name's word it begins once it has as many letters as a word
// that fuzzy matching reads by its prefixes ("pole stab" holds "pole stability").
constexpr std::size_t kShortestTypedStart = 3;

bool writes_direction(const std::vector<Side>& sides) {
  return std::any_of(sides.begin(), sides.end(), [](Side side) { return side != Side::Unsaid; });
}

bool reads_as(const ReadingIndex& index, const std::string& unit, const std::string& name_unit, bool typed) {
  if (unit == name_unit || word_stem(unit) == word_stem(name_unit)) return true;
  if (typed && text::code_point_count(unit) >= kShortestTypedStart && name_unit.starts_with(unit))
    return true;
  return !index.word_weights.contains(unit) && within_edit_reach(unit, name_unit);
}

// Whether the query's units from `at` on read as `part`, each standing where `stands` allows.
template <typename Stands>
bool reads_at(const ReadingIndex& index, const DirectedUnits& query, bool last_typed,
              const std::vector<std::string>& part, std::size_t at, Stands stands) {
  for (std::size_t i = 0; i < part.size(); ++i) {
    const std::size_t q = at + i;
    if (!stands(query.sides[q]) ||
        !reads_as(index, query.units[q], part[i], last_typed && q + 1 == query.units.size()))
      return false;
  }
  return true;
}

template <typename Stands>
bool holds_run(const ReadingIndex& index, const DirectedUnits& query, bool last_typed,
               const std::vector<std::string>& part, Stands stands) {
  if (part.empty()) return true;
  for (std::size_t at = 0; at + part.size() <= query.units.size(); ++at)
    if (reads_at(index, query, last_typed, part, at, stands)) return true;
  return false;
}

std::vector<std::string> units_on(const DirectedUnits& name, Side side) {
  std::vector<std::string> units;
  for (std::size_t i = 0; i < name.units.size(); ++i)
    if (name.sides[i] == side) units.push_back(name.units[i]);
  return units;
}

bool holds(const ReadingIndex& index, const DirectedUnits& query, bool last_typed,
           const DirectedUnits& name) {
  const bool query_directed = writes_direction(query.sides);
  if (query_directed && writes_direction(name.sides)) {
    for (const Side side : {Side::Given, Side::Asked})
      if (!holds_run(index, query, last_typed, units_on(name, side), [&](Side s) { return s == side; }))
        return false;
    return true;
  }
  for (std::size_t at = 0; at + name.units.size() <= query.units.size(); ++at) {
    const auto given_only =
        std::all_of(query.sides.begin() + static_cast<std::ptrdiff_t>(at),
                    query.sides.begin() + static_cast<std::ptrdiff_t>(at + name.units.size()),
                    [](Side side) { return side == Side::Given; });
    if (!given_only && reads_at(index, query, last_typed, name.units, at, [](Side) { return true; }))
      return true;
  }
  return false;
}

using words::Token;
using words::TokenKind;

bool is_symbol(const std::vector<Token>& tokens, std::size_t i, std::string_view text) {
  return i < tokens.size() && tokens[i].kind == TokenKind::Symbol && tokens[i].text == text;
}

bool is_word(const std::vector<Token>& tokens, std::size_t i, std::string_view lower) {
  return i < tokens.size() && tokens[i].kind == TokenKind::Word && tokens[i].lower == lower;
}

bool is_number(const std::vector<Token>& tokens, std::size_t i) {
  return i < tokens.size() && tokens[i].kind == TokenKind::Number;
}

// "Kp=3", "K=[4 1]": set equal to a number or a list, not to a formula.
bool set_equal_to_value(const std::vector<Token>& tokens, std::size_t i) {
  if (!is_symbol(tokens, i + 1, "=") ||
      !(is_number(tokens, i + 2) || (i + 2 < tokens.size() && tokens[i + 2].kind == TokenKind::Group)))
    return false;
  return i + 3 == tokens.size() || !is_operator(tokens[i + 3]);
}

// A complex number from `i` on: numbers and signs up to an imaginary unit ("-2 +- 3j").
bool complex_number_at(const std::vector<Token>& tokens, std::size_t i) {
  if (!is_number(tokens, i)) return false;
  for (std::size_t at = i + 1; at < tokens.size(); ++at) {
    if (tokens[at].kind == TokenKind::Word) return tokens[at].lower == "j" || tokens[at].lower == "i";
    if (tokens[at].kind != TokenKind::Number && tokens[at].kind != TokenKind::Symbol) return false;
  }
  return false;
}

// "zeta 0.4", "Ts 2 s": a number after the word that is neither an ordinal ("2nd"), nor the start of
// a formula ("range 1/(s(s+2))"), nor a time after which something is asked ("output 3 s after").
bool before_number(const std::vector<Token>& tokens, std::size_t i) {
  if (!is_number(tokens, i + 1)) return false;
  if (complex_number_at(tokens, i + 1)) return true;
  const std::size_t next = i + 2;
  if (next == tokens.size()) return true;
  constexpr std::string_view kOrdinalEndings[] = {"st", "nd", "rd", "th"};
  if (!tokens[next].space_before && tokens[next].kind == TokenKind::Word &&
      std::find(std::begin(kOrdinalEndings), std::end(kOrdinalEndings), tokens[next].lower) !=
          std::end(kOrdinalEndings))
    return false;
  if (is_operator(tokens[next]) || is_symbol(tokens, next, "(")) return false;
  const auto later = [&](std::size_t at) {
    return is_word(tokens, at, "after") || is_word(tokens, at, "later") || is_word(tokens, at, "before");
  };
  return !(later(next) || (tokens[next].kind == TokenKind::Word && later(next + 1)));
}

// "15% overshoot", "10 percent overshoot".
bool after_percentage(const std::vector<Token>& tokens, std::size_t i) {
  return i > 1 && is_number(tokens, i - 2) &&
         (is_symbol(tokens, i - 1, "%") || is_word(tokens, i - 1, "percent"));
}

// "overshoot under 10 percent", "Ts < 2".
bool before_bound(const std::vector<Token>& tokens, std::size_t i) {
  constexpr std::string_view kBounds[] = {"to", "under", "below", "within"};
  const bool bound = std::any_of(std::begin(kBounds), std::end(kBounds),
                                 [&](std::string_view w) { return is_word(tokens, i + 1, w); }) ||
                     is_symbol(tokens, i + 1, "<");
  return bound && is_number(tokens, i + 2);
}

// "->", "=>" or "→" between two words; an arrow to a number or to infinity writes a limit
// ("s->inf"), no direction.
bool arrow_at(const std::vector<Token>& tokens, std::size_t i) {
  const bool arrow =
      is_symbol(tokens, i, "\u2192") || ((is_symbol(tokens, i, "-") || is_symbol(tokens, i, "=")) &&
                                         is_symbol(tokens, i + 1, ">") && !tokens[i + 1].space_before);
  if (!arrow) return false;
  const std::size_t after = is_symbol(tokens, i, "\u2192") ? i + 1 : i + 2;
  return !(is_number(tokens, after) || is_word(tokens, after, "inf") || is_word(tokens, after, "infinity") ||
           is_symbol(tokens, after, "\u221E"));
}

bool opens_question(std::string_view word) {
  constexpr std::string_view kAsking[] = {"what", "which", "find", "want", "wants"};
  return std::find(std::begin(kAsking), std::end(kAsking), word) != std::end(kAsking);
}

bool opens_givens(std::string_view word) {
  constexpr std::string_view kGiving[] = {"given", "have", "has", "gives", "know", "known"};
  return std::find(std::begin(kGiving), std::end(kGiving), word) != std::end(kGiving);
}

// The side that the word at `w` opens: "how much" and "how many" ask as "what" does.
Side opened_side(const std::vector<Token>& tokens, const std::vector<std::size_t>& word_tokens,
                 std::size_t w) {
  const std::string& word = tokens[word_tokens[w]].lower;
  if (opens_question(word) ||
      ((word == "much" || word == "many") && w > 0 && tokens[word_tokens[w - 1]].lower == "how"))
    return Side::Asked;
  return opens_givens(word) ? Side::Given : Side::Unsaid;
}

// Whether the symbols between two words ask for what follows: an arrow, or a colon after a value.
bool asks_after(const std::vector<Token>& tokens, std::size_t from, std::size_t to, bool valued_before) {
  for (std::size_t t = from; t < to; ++t)
    if (arrow_at(tokens, t) || (valued_before && is_symbol(tokens, t, ":"))) return true;
  return false;
}

// The sides that the words that ask and give set, the words before the first of them on the other
// side.
std::vector<Side> marked_sides(const std::vector<Token>& tokens,
                               const std::vector<std::size_t>& word_tokens) {
  std::vector<Side> sides(word_tokens.size(), Side::Unsaid);
  Side current = Side::Unsaid;
  std::size_t first = 0;
  bool valued_before = false;
  for (std::size_t w = 0; w < word_tokens.size(); ++w) {
    const std::size_t from = w == 0 ? 0 : word_tokens[w - 1] + 1;
    const Side opened = w + 1 < word_tokens.size() ? opened_side(tokens, word_tokens, w) : Side::Unsaid;
    const Side now = asks_after(tokens, from, word_tokens[w], valued_before) ? Side::Asked : opened;
    if (now != Side::Unsaid) {
      if (current == Side::Unsaid) first = w;
      current = now;
    }
    if (opened == Side::Unsaid) sides[w] = current;
    valued_before = valued_before || written_with_value(tokens, word_tokens[w]);
  }
  if (current == Side::Unsaid) return sides;
  const Side first_side =
      sides[first] != Side::Unsaid ? sides[first] : opened_side(tokens, word_tokens, first);
  for (std::size_t w = 0; w < first; ++w) sides[w] = first_side == Side::Given ? Side::Asked : Side::Given;
  return sides;
}

// "y(t)", "G(s)": the letter a function is written of is no quantity of its own.
bool function_argument(const std::vector<Token>& tokens, std::size_t i) {
  return i > 1 && is_symbol(tokens, i - 1, "(") && !tokens[i - 1].space_before &&
         tokens[i - 2].kind == TokenKind::Word && is_symbol(tokens, i + 1, ")");
}

// Whether the formula set equal to a symbol goes on to the word token at `i` from the token at
// `from`: no "," or ";" between, no stop word, no symbol set equal to another formula.
bool formula_goes_on(const std::vector<Token>& tokens, std::size_t from, std::size_t i) {
  for (std::size_t t = from; t < i; ++t)
    if (is_symbol(tokens, t, ",") || is_symbol(tokens, t, ";")) return false;
  return !words::is_stop_word(tokens[i].lower) && !is_symbol(tokens, i + 1, "=");
}

// A symbol set equal to a formula of other symbols ("Ki = Kp/Ti", "Kp = 1.2 T/(K L)") is what the
// formula works out: it is asked, and the symbols the formula is written in are given. A symbol set
// equal to a value, or to a formula of no symbol ("s = -1 + 2j"), writes no side.
void mark_formula_sides(const std::vector<Token>& tokens, const std::vector<std::size_t>& word_tokens,
                        std::vector<Side>& sides) {
  for (std::size_t w = 0; w < word_tokens.size(); ++w) {
    const std::size_t t = word_tokens[w];
    if (!is_symbol(tokens, t + 1, "=") || set_equal_to_value(tokens, t) ||
        (t > 0 && is_symbol(tokens, t - 1, "(")))
      continue;
    std::size_t end = w + 1;
    while (end < word_tokens.size() && formula_goes_on(tokens, t + 2, word_tokens[end])) ++end;
    if (end == w + 1) continue;
    if (sides[w] == Side::Unsaid) sides[w] = Side::Asked;
    for (std::size_t v = w + 1; v < end; ++v)
      if (sides[v] == Side::Unsaid) sides[v] = Side::Given;
    w = end - 1;
  }
}

}  // namespace

namespace {

// Where the direction word stands: the first "from" or "for", else the first "to" that joins two
// names ("time to peak from zeta and wn" is given zeta and wn); none when the text writes none.
std::size_t direction_word(const ReadingIndex& index, const std::vector<std::string>& words) {
  const auto found = std::find_if(words.begin(), words.end(),
                                  [](const std::string& w) { return w == "from" || w == "for"; });
  if (found != words.end()) return static_cast<std::size_t>(found - words.begin());
  for (std::size_t at = 1; at < words.size(); ++at)
    if (words[at] == "to" &&
        index.to_writes_direction(words[at - 1], at + 1 < words.size() ? words[at + 1] : ""))
      return at;
  return words.size();
}

}  // namespace

std::vector<Side> direction_sides(const ReadingIndex& index, const std::vector<std::string>& words) {
  std::vector<Side> sides(words.size(), Side::Unsaid);
  const std::size_t at = direction_word(index, words);
  if (at == words.size()) return sides;
  const bool towards = words[at] == "to";
  for (std::size_t i = 0; i < words.size(); ++i)
    if (i != at) sides[i] = (i < at) == towards ? Side::Given : Side::Asked;
  return sides;
}

DirectedUnits directed_name(const ReadingIndex& index, std::string_view text, bool stop_words_unread) {
  const std::vector<std::string> words = text_words(text);
  const std::vector<Side> sides = direction_sides(index, words);
  const bool directed = writes_direction(sides);
  DirectedUnits name;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (stop_words_unread && words::is_stop_word(words[i]) && !(directed && sides[i] == Side::Unsaid))
      return {};
    // The query leaves its manner words unread: "Ziegler-Nichols first method" is held where
    // "ziegler nichols first method" is typed.
    if (is_manner_word(words[i])) continue;
    for (std::string& unit : word_units(words[i])) {
      name.units.push_back(std::move(unit));
      name.sides.push_back(sides[i]);
    }
  }
  return name;
}

float name_share(const ReadingIndex& index, const DirectedUnits& query, bool last_typed,
                 const DirectedUnits& name) {
  if (name.units.empty() || query.units.size() < name.units.size() || !holds(index, query, last_typed, name))
    return 0.0F;
  return static_cast<float>(name.units.size()) / static_cast<float>(query.units.size());
}

bool is_operator(const Token& token) {
  return token.kind == TokenKind::Symbol && token.text.size() == 1 &&
         std::string_view("+-*/^='").find(token.text.front()) != std::string_view::npos;
}

bool written_with_value(const std::vector<Token>& tokens, std::size_t i) {
  return set_equal_to_value(tokens, i) || before_number(tokens, i) || after_percentage(tokens, i) ||
         before_bound(tokens, i) || (is_word(tokens, i + 1, "at") && complex_number_at(tokens, i + 2));
}

bool to_before_value(const std::vector<Token>& tokens, std::size_t i) {
  return is_word(tokens, i, "to") && is_number(tokens, i + 1);
}

std::vector<Side> written_sides(const std::vector<Token>& tokens, const std::vector<std::size_t>& word_tokens,
                                const std::vector<Side>& direction) {
  const bool directed =
      std::any_of(direction.begin(), direction.end(), [](Side s) { return s != Side::Unsaid; });
  std::vector<Side> sides = directed ? direction : marked_sides(tokens, word_tokens);
  if (!directed) mark_formula_sides(tokens, word_tokens, sides);
  for (std::size_t w = 0; w < word_tokens.size(); ++w) {
    if (written_with_value(tokens, word_tokens[w])) sides[w] = Side::Given;
    if (function_argument(tokens, word_tokens[w])) sides[w] = Side::Unsaid;
  }
  return sides;
}

}  // namespace ob::search
