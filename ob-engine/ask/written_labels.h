#pragma once
// The labels a question writes beside its values: the number of a problem, a part or a figure and
// the tag of a loop, unit or tank ("problem 3", "loop 101", "Q3", "HW 5", "Sec. 4.3", "#17"), a
// number that heads the question before a colon ("7.2: ..."), a label word heading it there ("Lab
// report: ..."), the standard a tag is written to ("ISA-5.1 tag"), the marks it carries ("[4 pts]"), a
// date ("2025-11-03"), a count of poles or an order ("2 poles", "3rd-order"), a step of the work
// named by its number ("in step 3", ask/numbered_steps) and an input's symbol with a number and a
// word heading the question ("Ki 2 test:").
// They name the question, the thing it is about or its shape: none is a value of an input.

#include <span>
#include <string_view>

#include "ask/question_words.h"
#include "core/pack.h"
#include "words/tokenizer.h"

namespace ob::ask {

// One flag per token: a label word, the number it labels and the ":" or "." after them, or a count
// or an order. A label word is no label after a word with which it ends the name of a quantity of
// the pack ("imaginary part 0").
TakenTokens written_labels(const core::Pack& pack, std::span<const words::Token> tokens);

// The question opens with the head of what it gives, "Known:", "Inputs:", "Data:" or "Input data:",
// laid out in two parts whose second heads what it asks ("Unknown:", "Output:").
bool opens_with_what_is_given(std::span<const words::Token> tokens);
// The ordinal ending ("st", "nd", "rd", "th") that a word written against a number starts with
// ("rd" of "rd-order"); empty when it starts with none.
std::string_view ordinal_ending(std::string_view word);
// A word that numbers a question or tags what it is about when a number follows it ("problem",
// "loop", "figure", "week").
bool numbers_a_label(std::string_view word);
// Whether the pack writes the word (in lower case) as a symbol or in a capability's name or
// keywords.
bool is_pack_word(const core::Pack& pack, std::string_view word);

}  // namespace ob::ask
