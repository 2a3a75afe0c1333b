#pragma once
// The words engineers write for "=" between a name and its number: "zeta is taken as 0.7", "wn
// given as 2", "a has the value 0.8", "zeta → 0.5", "zeta ≡ 0.5".

#include <cstddef>
#include <optional>
#include <span>

#include "words/tokenizer.h"

namespace ob::ask {

// One past such words written from `at` on, "is" before them included; nothing when none are.
std::optional<std::size_t> equals_words_end(std::span<const words::Token> tokens, std::size_t at);

}  // namespace ob::ask
