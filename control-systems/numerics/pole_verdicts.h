#pragma once
// The verdicts the procedures read from reported roots (root_list): the stability class of a
// characteristic polynomial, the largest real part, the side of the imaginary axis or of the unit
// circle, and the counts of the Nyquist criterion. Each reads the roots as the page shows them:
// the certified roots' own parts and moduli rounded to 12 digits, a real part at most 1e-12 of
// its root's modulus shown 0.0, so a factor written on the axis or the circle in decimals, whose
// doubles put its roots 1e-16 off it, is read as on it, on whichever side the doubles fell.

#include <string_view>
#include <vector>

#include "numerics/shown_roots.h"

namespace ob::control {

// "asymptotically stable": no root on or right of the axis band; "marginally stable": the roots
// in the band simple and none right of it; "unstable" otherwise. A root is in the band when
// |Re p| <= 1e-9 max(1, |p|), so a real part that small reads as on the axis on either side of
// it; two roots in the band within 1e-7 max(1, |p|) of each other are one repeated root.
std::string_view stability_class(const std::vector<ShownRoot>& roots);

// The largest real part of non-empty roots, as shown.
double largest_real_part(const std::vector<ShownRoot>& roots);
// Every root left of the axis: the largest real part below 0 (a part shown 0.0 is not).
bool left_of_axis(const std::vector<ShownRoot>& roots);
// Every root inside the unit circle: the largest modulus, to its 12 digits, below 1.
bool inside_unit_circle(const std::vector<ShownRoot>& roots);

// No root within the relative band 1e-9 max(1, |p|) of the imaginary axis: beside it the
// Nyquist contour would need an indentation, or the curve would pass through -1.
bool off_imaginary_axis(const std::vector<ShownRoot>& roots);
// The roots with a positive real part, counted with multiplicity.
long right_half_plane_count(const std::vector<ShownRoot>& roots);

}  // namespace ob::control
