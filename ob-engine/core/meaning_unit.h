#pragma once
// The unit a pure-number input's meaning names for its value ("time constant in seconds",
// "natural frequency in rad/s", "pole corner frequency (rad/s)") and the "%" a meaning offers
// ("overshoot (write 20% or 0.2)"): a value written with either is the value the page asks for.
// "20 percent", "20 per cent" and "20‰" are read where "20%" is.

#include <optional>
#include <string_view>

#include "core/request_inputs.h"
#include "core/units.h"

namespace ob::core {

// The unit named after " in " ("in rad/s", "in kg*m^2", "in seconds") or alone in parentheses
// ("(rad/s)", "(s)"); nothing when the meaning names none.
std::optional<Unit> meaning_unit(std::string_view meaning);
// The text that names it, as the meaning writes it ("rad/s", "seconds").
std::optional<std::string_view> meaning_unit_text(std::string_view meaning);

bool same_unit(const Unit& a, const Unit& b);

// The meaning writes a value in percent, a number against "%" ("20%", "2% (default)"); a
// percentage written apart names a quantity instead ("2 % settling time").
bool meaning_offers_percent(std::string_view meaning);

// The value of `number` written with `unit`: the number itself when the unit is the one the
// meaning names, number / 100 when the unit is "%" and the meaning offers it; nothing for any
// other unit.
std::optional<double> value_in_meaning_unit(std::string_view meaning, double number, const Unit& unit);

// The value of `number` written with a fraction mark ("%", "percent", "per cent", "‰"): where
// the meaning offers a percentage, the number over the mark's parts; where the meaning counts the
// value in "%", the number itself; nothing elsewhere. The question reads its marks by this rule.
std::optional<double> value_with_fraction_mark(std::string_view meaning, double number,
                                               std::string_view mark);

// A raw input written as a number and such a unit ("5 rad/s", "20%"), read as that value.
std::optional<double> read_number_in_meaning_unit(std::string_view meaning, const InputValue& value);

}  // namespace ob::core
