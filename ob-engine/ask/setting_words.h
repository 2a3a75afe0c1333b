#pragma once
// Words that say where a question comes from or what its answer is for ("Lab report:", "for my
// homework", "exam prep", "forum post", "quick one for you", "the spec sheet", "the new PLC", "for
// the case zeta = 0.4"): they name no quantity and no topic of any capability's answer.

#include <cstddef>
#include <span>

#include "words/tokenizer.h"

namespace ob::ask {

bool names_the_setting(std::span<const words::Token> tokens, std::size_t i);

}  // namespace ob::ask
