#include "numerics/pole_verdicts.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace ob::control {
namespace {

// A real part this small beside max(1, |p|) reads as on the imaginary axis.
constexpr double kAxisBand = 1e-9;
// Two roots on the axis this close, beside max(1, |p|), are one repeated root.
constexpr double kRepeatDistance = 1e-7;

// A real part beyond the float range is off the axis however large the modulus.
bool in_axis_band(const ShownRoot& r) {
  return std::isfinite(r.re) && std::fabs(r.re) <= kAxisBand * std::max(1.0, r.modulus);
}

bool repeated(const ShownRoot& a, const ShownRoot& b) {
  return std::hypot(a.re - b.re, a.im - b.im) <= kRepeatDistance * std::max(1.0, a.modulus);
}

}  // namespace

std::string_view stability_class(const std::vector<ShownRoot>& roots) {
  std::vector<ShownRoot> axis;
  for (const ShownRoot& r : roots) {
    if (in_axis_band(r)) {
      axis.push_back(r);
    } else if (r.re > 0.0) {
      return "unstable";
    }
  }
  if (axis.empty()) return "asymptotically stable";
  for (std::size_t i = 0; i < axis.size(); ++i)
    for (std::size_t j = i + 1; j < axis.size(); ++j)
      if (repeated(axis[i], axis[j])) return "unstable";
  return "marginally stable";
}

double largest_real_part(const std::vector<ShownRoot>& roots) {
  return std::ranges::max(roots, {}, &ShownRoot::re).re;
}

bool left_of_axis(const std::vector<ShownRoot>& roots) {
  return largest_real_part(roots) < 0.0;
}

bool inside_unit_circle(const std::vector<ShownRoot>& roots) {
  return std::ranges::all_of(roots, [](const ShownRoot& r) { return r.modulus < 1.0; });
}

bool off_imaginary_axis(const std::vector<ShownRoot>& roots) {
  return std::ranges::none_of(roots, in_axis_band);
}

long right_half_plane_count(const std::vector<ShownRoot>& roots) {
  return std::ranges::count_if(roots, [](const ShownRoot& r) { return r.re > 0.0; });
}

}  // namespace ob::control
