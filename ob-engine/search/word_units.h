#pragma once
// The content words of a text in reading order, a word joined by "-" or "_" read by its pieces:
// the sequence in which phrases ("sampling period") and initials ("KF" of "Kalman filter") are
// read, alike in the model's texts and in a query.

#include <string>
#include <string_view>
#include <vector>

namespace ob::search {

// The text's words, lower case without apostrophes, as a query's words are read.
std::vector<std::string> text_words(std::string_view text);

// One lower-case word without apostrophes as units: its normal form, or the normal forms of its
// pieces when it is joined; stop words and empty pieces give none.
std::vector<std::string> word_units(std::string_view word);

// The units of every word of a text, in order.
std::vector<std::string> text_units(std::string_view text);

// The units of a formula with the symbols of its bracketed lists among them: "[C; CA; CA^2]" is
// three units of a query that types it, as "C, CA, CA^2" would be, not none.
std::vector<std::string> formula_units(std::string_view formula);

// Whether a unit can be a word of a phrase: a single character is a symbol ("G", "s"), and two
// symbols side by side are no phrase.
bool phrase_word(std::string_view unit);

// A word for how a result is found ("discretization methods", "the Tustin technique", "Ziegler-Nichols
// first method") names no capability apart from the words beside it, in a query as in a name.
bool is_manner_word(std::string_view word);

// Two adjacent units as one phrase text.
std::string phrase_text(std::string_view first, std::string_view second);

// The phrases of a text's units: each two adjacent units that are both phrase words.
std::vector<std::string> phrases_of(const std::vector<std::string>& units);

// The text in lower case without white space or "*", "exp(" written "e^(" and a transpose "^T"
// written "'": the form in which formulas are compared ("s^2+2 zeta wn s+wn^2" holds
// "s^2 + 2 zeta*wn s + wn^2", "A^T P" holds "A'P").
std::string compact_text(std::string_view text);

// Whether the text is written in words only (no number, list or symbol), so that it can be
// compared with a query word by word.
bool written_in_words(std::string_view text);

}  // namespace ob::search
