#pragma once
// Reading the unit a user writes after a number (kN, m/s^2, kg*m²/s², °C, J/(mol*K))
// and converting a quantity to SI.

#include <optional>
#include <string_view>

#include "core/units.h"

namespace ob::core {

inline constexpr std::size_t kMaxUnitTextLength = 60;  // code points

std::optional<Unit> parse_unit(std::string_view text);
// number × scale + offset; the offset is dropped for a difference kind (5 °C of a
// temperature difference is 5 K).
double quantity_to_si(double number, const Unit& unit, bool difference);

}  // namespace ob::core
