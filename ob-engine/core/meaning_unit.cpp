/*
 * Finds the unit a meaning text names and decides what a number written with a unit is worth
 * against it. Raw inputs enter at read_number_in_meaning_unit, which sends fraction marks and
 * ordinary units down separate paths. Both end in the number itself, a scaled fraction or nothing.
 */
#include "core/meaning_unit.h"

#include "core/unit_text.h"
#include "core/unit_words.h"
#include "text/ascii.h"
#include "text/unicode_text.h"

namespace ob::core {
namespace {

// A unit a page names by its symbol or spells out ("seconds", "degrees").
std::optional<Unit> unit_named(std::string_view word) {
  // Spelled-out words are tried first; a word without a symbol is parsed as a unit itself.
  if (const std::optional<std::string_view> symbol = unit_symbol_of_word(word)) return parse_unit(*symbol);
  return parse_unit(word);
}

bool is_percent(const Unit& unit) {
  return same_unit(unit, *parse_unit("%"));
}

}  // namespace

std::optional<std::string_view> meaning_unit_text(std::string_view meaning) {
  constexpr std::string_view kIn = " in ";
  // Each " in " is tried until the word after it parses, so "rise in level in seconds" passes over
  // "level" if that is no unit.
  for (std::size_t at = meaning.find(kIn); at != std::string_view::npos; at = meaning.find(kIn, at + 1)) {
    const std::size_t start = at + kIn.size();
    const std::size_t end = meaning.find_first_of(" ,;)", start);
    // When no delimiter follows, `end` is npos and the oversized count makes substr run to the end
    // of the text.
    const std::string_view text = meaning.substr(start, end - start);
    if (unit_named(text)) return text;
  }
  for (std::size_t open = meaning.find('('); open != std::string_view::npos;
       open = meaning.find('(', open + 1)) {
    const std::size_t close = meaning.find(')', open);
    // Without a closing parenthesis here, no later opening one can have one either.
    if (close == std::string_view::npos) break;
    const std::string_view text = text::trim_white_space(meaning.substr(open + 1, close - open - 1));
    if (unit_named(text)) return text;
  }
  return std::nullopt;
}

std::optional<Unit> meaning_unit(std::string_view meaning) {
  const std::optional<std::string_view> text = meaning_unit_text(meaning);
  return text ? unit_named(*text) : std::nullopt;
}

bool same_unit(const Unit& a, const Unit& b) {
  // Exact comparison of scale and offset: units of equal dimension but different scale are not the
  // same.
  return a.dims == b.dims && a.scale == b.scale && a.offset == b.offset;
}

bool meaning_offers_percent(std::string_view meaning) {
  for (std::size_t at = meaning.find('%'); at != std::string_view::npos; at = meaning.find('%', at + 1))
    if (at > 0 && text::is_ascii_digit(meaning[at - 1])) return true;
  return false;
}

std::optional<double> value_in_meaning_unit(std::string_view meaning, double number, const Unit& unit) {
  if (const std::optional<Unit> named = meaning_unit(meaning); named && same_unit(*named, unit))
    return number;
  // With "write 20% or 0.2" in the meaning, 20 and "%" give 0.2.
  if (is_percent(unit) && meaning_offers_percent(meaning)) return number / 100.0;
  return std::nullopt;
}

std::optional<double> value_with_fraction_mark(std::string_view meaning, double number,
                                               std::string_view mark) {
  const std::optional<double> parts = fraction_mark_parts(mark);
  if (!parts) return std::nullopt;
  // Hundredths go through the "%" unit, so a meaning that counts in "%" keeps the number unscaled;
  // other marks have only the division below.
  if (*parts == 100.0) return value_in_meaning_unit(meaning, number, *parse_unit("%"));
  if (meaning_offers_percent(meaning)) return number / *parts;
  return std::nullopt;
}

std::optional<double> read_number_in_meaning_unit(std::string_view meaning, const InputValue& value) {
  const std::optional<std::pair<double, std::string>> quantity = read_input_quantity(value, "");
  // The empty default unit lets a bare number show itself by its empty unit text, and it is left
  // unread here.
  if (!quantity || quantity->second.empty()) return std::nullopt;
  if (fraction_mark_parts(quantity->second))
    return value_with_fraction_mark(meaning, quantity->first, quantity->second);
  const std::optional<Unit> unit = parse_unit(quantity->second);
  if (!unit) return std::nullopt;
  return value_in_meaning_unit(meaning, quantity->first, *unit);
}

}  // namespace ob::core
