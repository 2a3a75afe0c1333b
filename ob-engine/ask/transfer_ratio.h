#pragma once
// A transfer function named by its output over its input, written against its name: "speed TF
// ω/V", "motor TF w/V", "speed/voltage TF", "the speed transfer function ω(s)/V(s)". The ratio is
// the transfer function's name, no division asked for, and its two signals are no quantities asked
// for; a "/" with the transfer function itself on one side ("TF / poles") joins two results.

#include <cstddef>
#include <span>

#include "words/tokenizer.h"

namespace ob::ask {

// The token at `i` is the "/" of such a ratio or one of its two signals.
bool in_transfer_ratio(std::span<const words::Token> tokens, std::size_t i);

}  // namespace ob::ask
