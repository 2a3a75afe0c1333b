#pragma once
// What the Riccati solvers answer: the stabilising solution and its gains, each entry proven to
// the 12 significant digits shown (riccati_solve.h).

#include <optional>

#include "runtime/value.h"

namespace ob::control {

struct RiccatiSolution {
  rt::PyValue P;  // n rows of n floats
  // K, n floats; nothing when the proof did not settle its digits (a caller that shows K
  // refuses, one that shows only P and the update gain does not need it).
  std::optional<rt::PyValue> K;
  // P B / (R + B^T P B), n floats: in the discrete form the dual filter's measurement-update gain
  // (the continuous form's K); nothing when its digits are not proven.
  std::optional<rt::PyValue> update_gain;
  // The exact centres of K's balls as Fractions: the gain the closed-loop poles are taken from
  // (K's shown digits would move them in their own twelfth digit).
  std::optional<rt::PyValue> loop_gain;
};

}  // namespace ob::control
