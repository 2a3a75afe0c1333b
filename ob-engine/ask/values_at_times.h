#pragma once
// A value written with the time it was reached ("a peak of 1.25 at 0.8 s", "ypeak 6.5 @ 2.1 s",
// "peaks at 1.3 after 0.5 s"): the value is no time, and the time is the time of what the value
// is, named by the value's words.

#include <cstddef>
#include <optional>

#include "ask/binding_state.h"

namespace ob::ask {

// The unit of the time written right after the value whose tokens end before `end`: "at", "@"
// or "after" and a number with a physical unit. Nothing when no such time is written.
std::optional<core::Unit> time_written_after(const Binding& b, std::size_t end);

// The first token of the value whose time is the number at `start`: a number without a unit right
// before "at", "@" or "after". Nothing when the number is no such time.
std::optional<std::size_t> value_timed_at(const Binding& b, std::size_t start);

// How many words from `end`, right after a time, say the time has passed since something: "later"
// ("6 s later") or "after the step", "after a step" or "after a unit step" ("6 s after the step");
// 0 when none do.
std::size_t elapsed_time_after(const Binding& b, std::size_t end);

// The name at `i` is written after "a step ... at" ("a step of 2 at t = 0"): the value after it
// says when the step is applied, not a time after it.
bool names_the_step_time(const Binding& b, std::size_t i);

}  // namespace ob::ask
