#pragma once
// The one normal form in which query words and the model's texts are compared: Greek letters
// by name, plurals folded, and the 110 stop words that carry no meaning for the search.

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ob::words {

// The normal form of a lower-case word.
std::string normalise_word(std::string_view word);
bool is_stop_word(std::string_view word);
std::span<const std::string_view> stop_words();
// The text's words without apostrophes, normalised, stop words left out; a hyphenated word
// is followed by its pieces ("anti-windup", "anti", "windup"). Duplicates are kept.
std::vector<std::string> content_words(std::string_view text);
// The word cut at every separator character, empty pieces included, in order.
std::vector<std::string_view> word_pieces(std::string_view word, std::string_view separators);

}  // namespace ob::words
