#pragma once
// A second-order system written b/(s^2 + a1 s + a0) reads both on a page of its damping ratio and
// natural frequency and on a general page of a transfer function's coefficients, which often give
// the same numbers: the question's words say which page it asks for.

#include <span>
#include <vector>

#include "ask/reading.h"
#include "core/pack.h"
#include "words/tokenizer.h"

namespace ob::ask {

// Of a complete reading from the written form and a complete reading of a general page, the
// question keeps the one its words tell: the second-order page where it writes a word of that
// page's name or keywords that the general page lacks ("second-order bandwidth", "underdamped step
// response", "resonant peak") and no such word of the general page's ("-3 dB", "H-infinity norm");
// otherwise the general page, which reads the ratio as written. The other is doubted by name.
void choose_standard_form_page(const core::Pack& pack, std::span<const words::Token> tokens,
                               std::vector<Reading>& readings);

}  // namespace ob::ask
