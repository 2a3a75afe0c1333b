#pragma once
// The capabilities a question names by words it writes whole: the opening of one of their
// documented questions ("peak time", "SIMC PI tuning", "Routh-Hurwitz") or one of their keywords
// ("ZOH equivalent", "LQR gain").

#include <cstddef>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/pack.h"
#include "words/tokenizer.h"

namespace ob::ask {

// The keys of the capabilities whose longest name written whole is the longest the question
// writes (in word pieces: "dead-time step response" before "step response"); several that share
// it are all named, and none when the question writes no name. A name written as a value's name
// ("Ts = 2", "Mr 1.2") names no capability.
std::vector<std::string> named_capabilities(const core::Pack& pack, std::span<const words::Token> tokens);

// The word pieces of the capability's longest name the question writes whole ("tustin" of
// "Required: Tustin equivalent"); none when it writes none.
std::vector<std::string> written_name_pieces(const core::ProcedureSpec& procedure,
                                             std::span<const words::Token> tokens);

// Whether the text starting at `first` is written after "not", "without", "rather than" or "instead of"
// (with "the" or "a" between): the question names what it does not ask for ("Not the 4/(ζωn)
// estimate", "without prewarping").
bool written_after_negation(std::span<const words::Token> tokens, std::size_t first);

// The token ranges [first, last) of capabilities' keywords written as symbols ("4/(ζωn)") after a
// negation: notation for what is not asked, no value.
std::vector<std::pair<std::size_t, std::size_t>> negated_symbol_names(const core::Pack& pack,
                                                                      std::span<const words::Token> tokens);

// The tokens with a capability's key written as one word ("ctrb_gramian", "ctrl_ctrb_gramian")
// read as the words of the key without the model's prefix ("ctrb", "gramian").
std::vector<words::Token> keys_as_words(const core::Pack& pack, std::vector<words::Token> tokens);

}  // namespace ob::ask
