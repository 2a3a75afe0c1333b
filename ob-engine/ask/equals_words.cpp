/*
 * Matches the tokens after a name against a table of fixed phrases and returns the index just past
 * the first that fits whole.
 */
#include "ask/equals_words.h"

#include <array>
#include <string_view>

namespace ob::ask {
namespace {

// Each phrase's words as the tokenizer splits them, in lower case.
constexpr std::array<std::array<std::string_view, 3>, 15> kEqualsWords = {{
    {"set", "at"},
    {"taken", "as"},
    {"given", "as"},
    {"chosen", "as"},
    {"fixed", "at"},
    {"has", "the", "value"},
    {"of", "value"},
    {"with", "value"},
    {"amounts", "to"},
    {"equalling", {}},
    {"equaling", {}},
    {"known", "to", "be"},
    {"assumed", "as"},
    {"\u2192", {}},
    {"\u2261", {}},
}};

}  // namespace

std::optional<std::size_t> equals_words_end(std::span<const words::Token> tokens, std::size_t at) {
  // A lone "is" still yields nothing, since a phrase must follow it; in "zeta is taken as 0.7"
  // from 1, the result is 4.
  if (at < tokens.size() && tokens[at].lower == "is") ++at;
  for (const std::array<std::string_view, 3>& phrase : kEqualsWords) {
    std::size_t end = at;
    for (const std::string_view word : phrase) {
      if (word.empty()) break;
      if (end >= tokens.size() || tokens[end].lower != word) {
        // Drops a partial match, so "set" without "at" leaves end equal to at and counts as none.
        end = at;
        break;
      }
      ++end;
    }
    if (end > at) return end;
  }
  return std::nullopt;
}

}  // namespace ob::ask
