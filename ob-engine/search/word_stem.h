#pragma once
// The stem of a word (Porter's suffix stripping), so that a query word the model never writes
// finds the model's words of the same stem: "discretizing" finds "discretization", "tuned"
// finds "tuning", "encircling" finds "encirclement".

#include <string>
#include <string_view>

namespace ob::search {

// The stem of a lower-case word, a British "-ise", "-ising", "-isation" read as the "-ize",
// "-izing", "-ization" the pages write; a word of two letters or fewer, or one with a character
// other than a to z, is its own stem.
std::string word_stem(std::string_view word);

// The word with a British "-ise", "-ising", "-isation" (and their other endings) written as the
// "-ize" the pages write; any other word as it is.
std::string american_spelling(std::string_view word);

// Whether the stem `longer` is the stem `shorter` with one of the endings that the algorithm's
// last step strips, though the stem was too short for the step to strip it ("placement" of
// "place"): a word derived from the other.
bool derives_from(std::string_view longer, std::string_view shorter);

}  // namespace ob::search
