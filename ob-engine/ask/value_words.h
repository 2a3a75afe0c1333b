#pragma once
// What a question writes around a value that changes it, so that no such word is dropped: a unit
// spelled out ("5 milliseconds", "2 radians per second", "2 per second"), a fraction mark ("20 %", "20
// percent", "20 per cent", "5‰"), a multiplier ("2 million"), a qualifier before or after it ("less than 10",
// "about 5", "10 or more") and a mark written against it that is no part of a number
// ("0.5\uFFFD", "1]]]").

#include <cstddef>
#include <optional>
#include <span>
#include <string>

#include "words/tokenizer.h"

namespace ob::ask {

struct SpelledUnit {
  std::string symbol;  // the unit's symbol ("ms", "rad/s", "dB"); the unit parser may refuse it
  std::size_t span;    // the words it covers
};

// The unit spelled out in words right after the token at `last`.
std::optional<SpelledUnit> spelled_unit_after(std::span<const words::Token> tokens, std::size_t last);

struct FractionMark {
  std::string mark;  // "%", "‰", "percent", "per cent"
  std::size_t span;  // the tokens it covers
};

// The fraction mark written right after the token at `last`.
std::optional<FractionMark> fraction_mark_after(std::span<const words::Token> tokens, std::size_t last);

// One past the multiplier, qualifier or stray mark written right after a value whose tokens end
// before `end`; nothing when none is written there.
std::optional<std::size_t> changing_words_after(std::span<const words::Token> tokens, std::size_t end);

// The first token of the qualifier written right before the value that starts at `start` ("less
// than", "at least", "about", "~", "<="); nothing when none is written there.
std::optional<std::size_t> qualifier_before(std::span<const words::Token> tokens, std::size_t start);

// The qualifier at `k` writes an upper bound that a limit may be set at: "at most", "up to", "no
// more than", "not more than".
bool opens_an_upper_bound(std::span<const words::Token> tokens, std::size_t k);

// "no" or "not" at `i` opens a comparison ("no more than", "not less than"): it qualifies the
// value after it, which the value reading reads or doubts, and negates nothing asked.
bool opens_a_negated_comparison(std::span<const words::Token> tokens, std::size_t i);

// The tokens [from, to) as written, blanks where the question has them.
std::string written_text(std::span<const words::Token> tokens, std::size_t from, std::size_t to);

}  // namespace ob::ask
