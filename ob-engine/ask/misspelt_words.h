#pragma once
// Words typed with one slip of the keys ("dampng", "tranfer", "Calcualte", "steady-sate"): a word
// the reader knows nowhere that is one letter dropped, added, changed or two letters swapped from
// exactly one word it knows is read as that word, before anything else reads the question.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "search/reading_index.h"
#include "words/tokenizer.h"

namespace ob::ask {

// The known word that the lower-case word misspells; none for a word the reader knows (a word
// of the pages or any of its forms, a stop word, an abbreviation, a word of the everyday table),
// for one of fewer than five letters or with a character other than a to z and "-", and for one
// that two known words are equally near.
std::optional<std::string> misspelt_word(const search::ReadingIndex& index, std::string_view word);

// The tokens with every misspelt word read as the word it misspells.
std::vector<words::Token> misspellings_corrected(const search::ReadingIndex& index,
                                                 std::vector<words::Token> tokens);

}  // namespace ob::ask
