#pragma once
// The signals of a step test written in their own units ("a step of 2 V", "the temperature rose 8
// K in total"): a page that fits a model to a step test takes the step's size and the output's
// readings as pure numbers, since its gain is output over input and its other results compare
// the readings with each other, so the unit a signal is measured in is that signal's and leaves
// its numbers. So does a page that gives the response to a step of a size it takes, where the
// question says what the system makes of the step's unit: a gain written per that unit ("G(s) =
// 0.8/(120s + 1), in degrees per kW" and "a 50 kW step") or a gain of one ("unit gain", "a 50 °C
// step", the output read in the step's unit).

#include "ask/binding_state.h"

namespace ob::ask {

// The input is a signal of a step test on a page that fits a model to one (a step's size beside
// readings or a change of the output), or the step's size on a page of the response to it whose
// gain the question writes per `unit` or as one, and `unit` the one unit the question writes for that
// quantity: no time or rate, nothing a quantity of the page is counted in, and no other unit of
// the same quantity written anywhere in the question ("1300 mV" beside "1 V" converts nothing).
bool signal_in_own_unit(const Binding& b, const core::InputSpec& input, const forms::UnitReading& unit);

}  // namespace ob::ask
