#pragma once
// The labels a question writes beside its values: the number of a problem, a part or a figure and
// the tag of a loop, unit or tank ("problem 3", "loop 101", "Q3", "HW 5", "Sec. 4.3", "#17"), a
// number that heads the question before a colon ("7.2: ..."), a label word heading it there ("Lab
// report: ..."), the standard a tag is written to ("ISA-5.1 tag"), the marks it carries ("[4 pts]"), a
// date ("2025-11-03"), a count of poles, states or an order ("2 poles", "3-state", "3rd-order"), an
// ordinal in digits that writes the first word of a result's name ("1st column"), a step of the work
// named by its number ("in step 3", ask/numbered_steps) and an input's symbol with a number and a
// word heading the question ("Ki 2 test:").
// They name the question, the thing it is about or its shape: none is a value of an input.

#include <cstddef>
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
// The ordinals spelled out, "first" to "tenth", in order.
std::span<const std::string_view> spelled_ordinals();
// A word that numbers a question or tags what it is about when a number follows it ("problem",
// "loop", "figure", "week").
bool numbers_a_label(std::string_view word);
// What a whole number may count as a label: poles, zeros, states or integrators anywhere ("2
// poles"); things no input is about ("2 motors", "3 tanks") only in a clause of context
// (ask/context_headings), so "with 3 sensors on the line" inside a question stays a number doubted.
enum class Counted { kPolesAndStates, kAnyThings };
// One past a count at `i` and what it counts, with "in total" after it; 0 when the number counts
// nothing it may count, or what it counts may be an input's ("3 cycles", "4 samples"), a unit ("2
// seconds") or the marks ("10 points").
std::size_t count_end(const core::Pack& pack, std::span<const words::Token> tokens, std::size_t i,
                      Counted counted);
// Whether the pack writes the word (in lower case) as a symbol or in a capability's name or
// keywords.
bool is_pack_word(const core::Pack& pack, std::string_view word);

}  // namespace ob::ask
