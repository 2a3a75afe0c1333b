#pragma once
// The name written right before a number and what it names: the input's own name ("a damping
// ratio of 0.5", "sampling time 0.1"), a result of the capability ("zero 2", "DC gain 2"), or
// another quantity of the model ("corner frequency 0.5", "sampling rate 20").

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "ask/binding_state.h"

namespace ob::ask {

// The word a meaning's quantity is named by: the last word of the head of its name, outside
// parentheses and before what ":" or ";" explains ("rate" of "decay rate: the poles' real part
// ...", "band" of "settling band: 2% (default) or 5%", "gain" of "steady-state (DC) gain").
std::string meaning_head_word(const std::string& meaning);

// The normal forms of the "-" pieces of the words written right before the number at `start`,
// nearest last, past one "of" or "is" ("phase", "margin" of "a phase margin of 50 deg"), or "at"
// too when `placed` ("zero" of "a zero at 3": the thing placed there, which the value locates).
// A stop word, a value or a label ends the name.
std::vector<std::string> name_pieces_before(const Binding& b, std::size_t start, bool placed);

// Where the input's name, written in its words right before the number at `start` (past one
// "of", "is" or "at"), starts ("damping ratio 0.5", "a natural frequency of 4", "a zero at 3"); `start`
// itself when no such name is written, or when the run ends a result's name.
std::size_t name_in_words_before(const Binding& b, std::size_t start, const core::InputSpec& input);

// The input's own name is written with the number: right before the number at `start`, words of
// the input (or the thing asked about) ending with the word its quantity is named by or a word
// engineers write for it ("loop gain 3", "a step of amplitude 2", "sampling time 0.1"); or that
// word right after the value ending at `end` ("a 5 % band"). A name that another of the
// capability's inputs goes by too is neither's own ("constant 4" of a time constant and a
// closed-loop time constant).
bool own_name_written(const Binding& b, std::size_t start, std::size_t end, const core::InputSpec& input);

// The input's own name, and no other input's, is written right before the number at `start`
// ("a step of 2" of a step size).
bool own_name_written_before(const Binding& b, std::size_t start, const core::InputSpec& input);

// The result of the capability that the name before the number at `start` (past one "of", "is"
// or "at") names by its symbol or the head of its name ("zero 2", "a zero at 4", "DC gain 2",
// "integral time 8"), unless it is the
// own name of one of the capability's inputs ("time constant 2" of a first-order system); null
// when it names none.
const core::OutputSpec* result_named_before(const Binding& b, std::size_t start);

// The result of the capability the word names as a value's name: by its symbol ("zero 2", "y =
// 3", "Tp = 0.4"), or before "=" by the whole head of its name too ("phase = -135"); null when it
// names none, or when it is an input's own name.
const core::OutputSpec* result_named_by(const Binding& b, const std::string& lower, bool equals);

// The words of a result: its meaning's content words and its symbol's pieces.
WordSet output_words(const core::OutputSpec& output);

// The input's words that end at `first` are the tail of a result's name: the word before them
// is a word of one of the capability's results and none of the input's ("settling" of "settling
// time 8 s", whose "time" is a word of the time constant too).
bool ends_a_result_name(const Binding& b, std::size_t first, const core::InputSpec& input);

// "percent", "percentage" or "%": the unit a percentage is written in.
bool names_percentage(std::string_view word);

// The words written right before the number name another quantity of the model, not the input
// ("sampling rate 10" of a period, "a wd of 2 rad/s" of a natural frequency).
bool named_as_another_quantity(const Binding& b, std::size_t start, const core::InputSpec& input);

}  // namespace ob::ask
