#pragma once
// The stem of a word (Porter's suffix stripping), so that a query word the model never writes
// finds the model's words of the same stem: "discretizing" finds "discretization", "tuned"
// finds "tuning", "encircling" finds "encirclement".

#include <string>
#include <string_view>

namespace ob::search {

// The stem of a lower-case word; a word of two letters or fewer, or one with a character other
// than a to z, is its own stem.
std::string word_stem(std::string_view word);

}  // namespace ob::search
