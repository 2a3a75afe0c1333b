#pragma once
// The common result of the PID tuning rules, and the ultimate-cycle table as products of the
// ultimate gain and period, which the exact-number rule and the rule from a plant both read.

#include <array>

#include "runtime/value.h"

namespace ob::control {

// The tidied dict {"Kp", "Ti", "Td", "Ki", "Kd"}: Ki = Kp / Ti when 0 < Ti (else 0.0) and
// Kd = Kp * Td, both formed from the unrounded values.
rt::PyResult pid_gains_dict(const rt::PyValue& Kp, const rt::PyValue& Ti, const rt::PyValue& Td);

// The rows of the tuning tables.
enum class ControllerRow { P, PI, PID };

// factor * Ku^ku_power * Pu^pu_power; a factor of 0 is the exact 0 of an action the row lacks.
struct UltimateProduct {
  rt::Rational factor;
  int ku_power = 0;
  int pu_power = 0;
};

// Kp, Ti, Td, Ki and Kd of the row of the ultimate-cycle table, in that order: Kp a fraction of
// Ku, Ti and Td fractions of Pu, completed as pid_gains_dict completes them (Ki = Kp / Ti where
// the row has integral action, Kd = Kp Td).
std::array<UltimateProduct, 5> ultimate_cycle_products(ControllerRow row);

// The product's exact value at Ku and Pu (both positive).
rt::Rational product_value(const UltimateProduct& product, const rt::Rational& Ku, const rt::Rational& Pu);

}  // namespace ob::control
