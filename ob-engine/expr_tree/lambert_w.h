#pragma once
// The real Lambert W function: w with w exp(w) = x, on the principal branch (w >= -1) and on
// the lower branch -1 (w <= -1, real only for -1/e <= x < 0).

#include <string>

#include "base/expected.h"

namespace ob::tree {

// The value, or why there is none ("LambertW of NaN", "LambertW below -1/e has no real value",
// the lower branch's range, "LambertW did not converge").
base::Expected<double, std::string> lambert_w(double x, bool lower);

}  // namespace ob::tree
