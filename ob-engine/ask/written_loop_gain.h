#pragma once
// The loop gain K that a root-locus or gain-range page sweeps, written in front of the open loop
// it multiplies ("K/(s(s+1)(s+3))", "KG(s) = K(s+3)/(s(s+1))"): no coefficient of the open loop,
// which is read without it.

#include <span>
#include <string_view>
#include <vector>

#include "core/pack.h"
#include "words/tokenizer.h"

namespace ob::ask {

// The page sweeps the loop gain K of its open loop: it takes num and den and no K, and its texts
// write K as the gain they vary or draw a root locus.
bool sweeps_loop_gain(const core::ProcedureSpec& procedure);

// Token `t` is that gain: "K" leading a numerator ("K/", "K(") on a page whose own texts write K
// as the gain it varies and that takes no input K, or on a page given K (Nyquist's) where the
// expression is named as the gain times the open loop ("KG(s) = K/(...)", or the loop "L(s) =
// K/(...)") and K's value is written.
bool is_swept_loop_gain(const core::ProcedureSpec& procedure, std::span<const words::Token> tokens,
                        std::size_t t);

// The first token of the open loop's name written with the gain before the expression that starts
// at `start` ("KG(s) =", "KG =", "K G(s) ="); `start` when none is written.
std::size_t loop_gain_name_start(std::span<const words::Token> tokens, std::size_t start);

// "KG" (read "kg") on a page that sweeps the loop gain ("the root locus of KG(s) with G(s) = ...")
// names the swept loop, the gain times the open loop written apart: no unit and no topic.
bool names_swept_loop(const core::ProcedureSpec& procedure, std::string_view word);

// The tokens with the swept gain at `t` read as the factor 1.
std::vector<words::Token> without_loop_gain(std::span<const words::Token> tokens, std::size_t t);

}  // namespace ob::ask
