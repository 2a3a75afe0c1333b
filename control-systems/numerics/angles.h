#pragma once
// Angles in degrees in the principal range -180 (excluded) to 180 (included) and the selection of
// the one conjugate pair that the departure- and arrival-angle procedures work on.

#include <cstdint>

#include "runtime/value.h"

namespace ob::control {

// math.fmod(angle, 360.0) brought into the principal range; never -0.0.
rt::PyResult wrap_degrees(const rt::PyValue& angle);
// The argument of z in degrees; a negative real z gives 180.0, zero gives 0.0. z must be a
// bool, int, float or complex.
rt::PyResult phase_degrees(const rt::PyValue& z);
// The complex root with a positive imaginary part when the list holds exactly one; otherwise
// the refusal "this capability needs exactly one complex-conjugate pair of " + str(word).
rt::PyResult require_one_conjugate_pair(const rt::PyValue& roots, const rt::PyValue& word);
// list(range(start, stop, step)).
rt::PyResult int_range_list(std::int64_t start, std::int64_t stop, std::int64_t step);

}  // namespace ob::control
