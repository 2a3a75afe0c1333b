#include "search/direction.h"

#include <algorithm>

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

}  // namespace ob::search
