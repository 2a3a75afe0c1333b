#pragma once
// What the Riccati solvers answer: the stabilising solution and its gain.

#include "runtime/value.h"

namespace ob::control {

struct RiccatiSolution {
  rt::PyValue P;  // n rows of n floats
  rt::PyValue K;  // n floats
  // P B / (R + B^T P B), n floats formed from the unrounded P (the continuous form's K): in the
  // discrete form the dual filter's measurement-update gain. No regulator shows it, so the solve
  // does not refuse on its bound (max error / max |entry|); the filter does (riccati_solve.h).
  rt::PyValue update_gain{};
  double update_gain_error = 0.0;
};

}  // namespace ob::control
