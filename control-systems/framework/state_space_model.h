#pragma once
// A state-space model as runtime values, named as in its equations.

#include "runtime/value.h"

namespace ob::control {

// x' = A x + B u, y = C x + D u (or its sampled form x_(k+1) = A x_k + B u_k): A a matrix, B and
// C vectors, D a number. A part that a routine neither reads nor forms is None.
struct StateSpace {
  rt::PyValue A;
  rt::PyValue B;
  rt::PyValue C;
  rt::PyValue D;
};

}  // namespace ob::control
