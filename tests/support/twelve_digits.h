#pragma once
// A double as the answers show it: its 12 significant digits (as "%.12g" writes them), read back.
// For an oracle's double far from a 12-digit tie, the digits its exact value shows.

#include <cstdio>
#include <cstdlib>

namespace ob::testing {

inline double twelve_digits(double x) {
  char text[32];
  std::snprintf(text, sizeof text, "%.12g", x);
  return std::strtod(text, nullptr) + 0.0;
}

}  // namespace ob::testing
