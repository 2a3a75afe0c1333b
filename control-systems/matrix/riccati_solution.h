#pragma once
// What the Riccati solvers answer: the stabilising solution and its gain.

#include "runtime/value.h"

namespace ob::control {

struct RiccatiSolution {
  rt::PyValue P;  // n rows of n floats
  rt::PyValue K;  // n floats
};

}  // namespace ob::control
