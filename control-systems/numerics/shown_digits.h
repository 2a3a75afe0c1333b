#pragma once
// What a part of a root shows, decided for every point of a box at once: its 12 significant
// digits (correctly rounded, ties to even, as round12 rounds a float), or 0.0 when the part is
// at most 1e-12 of the root's modulus (past the root's twelfth digit). A box whose points would
// show different digits decides nothing: its enclosure must be tightened first.

#include <optional>
#include <utility>

#include "numerics/arb_handles.h"
#include "runtime/value.h"

namespace ob::control {

// The 12 significant digits every number in x rounds to (correctly rounded, ties to even), as
// the double they read as (a nonzero value below every double as the least subnormal with its
// sign, never 0.0); nothing when two of its numbers round differently or x is not finite.
std::optional<double> decided_twelve_digits(const arb_struct* x);

// Whether every number in x shows beyond the doubles: its 12 digits read as an infinite double,
// however wide x is.
bool shows_beyond_doubles(const arb_struct* x);

// The value `part` (the real or imaginary part of the box `z`) shows at every point of z, or
// nothing when two of its points show different values.
std::optional<double> shown_part(const arb_struct* part, const acb_struct* z);

// Whether every point of z shows a negative imaginary part: below the real axis and past the
// zero rule (at every point more than 1e-12 of the modulus).
bool shown_below_axis(const acb_struct* z);

// Where the ends of x show two neighbouring 12-digit values: the rational halfway between them
// (the one point inside x where the digits change), and the value it shows itself.
std::optional<std::pair<rt::Rational, double>> straddled_tie(const arb_struct* x);
// The same for `part` of the box z, where it is past the zero rule at every point.
std::optional<std::pair<rt::Rational, double>> straddled_tie(const arb_struct* part, const acb_struct* z);

}  // namespace ob::control
