#pragma once
// The common result of the PID tuning rules.

#include "runtime/value.h"

namespace ob::control {

// The tidied dict {"Kp", "Ti", "Td", "Ki", "Kd"}: Ki = Kp / Ti when 0 < Ti (else 0.0) and
// Kd = Kp * Td, both formed from the unrounded values.
rt::PyResult pid_gains_dict(const rt::PyValue& Kp, const rt::PyValue& Ti, const rt::PyValue& Td);

}  // namespace ob::control
