#pragma once
// A negation of what another page does ("Tustin, no prewarping", "without prewarping", "through
// the Jury table rather than just factoring"): the negated words name a method this capability does
// not write, so they say which page is not meant and leave what this one computes as asked. A negation of
// anything this capability writes, or of a value or a formula, stays doubted.

#include <cstddef>
#include <optional>
#include <span>
#include <utility>

#include "ask/binding_state.h"
#include "search/reading_index.h"
#include "words/tokenizer.h"

namespace ob::ask {

// The tokens [negation, end) of the negation at `i` ("no", "not", "without", "rather than",
// "instead of") and the words it negates, up to the end of its clause: nothing when it negates no
// word, or a number or mark before the clause ends.
std::optional<std::pair<std::size_t, std::size_t>> negated_words_at(std::span<const words::Token> tokens,
                                                                    std::size_t i);

// The negation at `i` negates only words that `entry` does not write, and says which page is not
// meant: one of them is a word of a page of the same topic ("prewarping" beside the plain Tustin
// page), or "rather than" and "instead of" follow a word of this page ("the Jury table rather than
// just factoring").
bool negates_another_page(const search::ReadingIndex& index, const search::CapabilityEntry& entry,
                          std::span<const words::Token> tokens, std::size_t i);

// Takes each negation of another page: its words are not what the question asks about.
void take_negated_pages(Binding& b);

}  // namespace ob::ask
