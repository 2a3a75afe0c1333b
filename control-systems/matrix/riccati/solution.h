#pragma once
// What the Riccati solvers answer: the stabilising solution and its gains, each entry proven to
// the 12 significant digits shown (solve.h).

#include <optional>

#include "runtime/value.h"

namespace ob::control {

// Whether an answer shows the closed loop's poles: its solve then decides them too.
enum class LoopPoles { Shown, NotShown };

struct RiccatiSolution {
  rt::PyValue P;  // n rows of n floats
  // K, n floats; nothing when the proof did not settle its digits (a caller that shows K
  // refuses, one that shows only P and the update gain does not need it).
  std::optional<rt::PyValue> K;
  // P B / (R + B^T P B), n floats: in the discrete form the dual filter's measurement-update gain
  // (the continuous form's K); nothing when its digits are not proven.
  std::optional<rt::PyValue> update_gain;
  // With the poles asked for: the closed loop's poles as shown (loop_poles.h), those of the exact
  // gain (K's shown digits would move them in their own twelfth digit).
  std::optional<rt::PyValue> poles;
};

}  // namespace ob::control
