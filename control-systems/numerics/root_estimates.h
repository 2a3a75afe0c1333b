#pragma once
// Where the certified root search starts: estimates of the roots of an integer polynomial in
// double precision, by Aberth and Ehrlich's simultaneous Newton iteration from Bini's points on
// the circles of the Newton polygon. Started there, Arb's search at 64 bits has only a few steps
// left to take. Nothing shown rests on an estimate: the search refines it and the Gerschgorin
// boxes prove the roots wherever it started.

#include <vector>

#include "numerics/arb_handles.h"

namespace ob::control {

// A real root's estimate polished by Newton's steps in double-double arithmetic (about 106 bits),
// until one is below 2^-53 of it and one more: where the last is tiny, the root lies about that
// close, as far as the sign test that follows can tell.
struct PolishedRoot {
  Arf x;
  double last_step = 0.0;  // the size of the last step
};

struct RootEstimates {
  AcbVector points;  // d distinct exact points, d the degree of q
  bool fine;         // doubles put each within about 2^-42 of its size of a root
  bool real;         // doubles tell none of them from the real axis, and each real part polished
  std::vector<PolishedRoot> polished;  // where real: the points' real parts polished, in their order
};

// The estimates where the double iteration converges with every value finite and the points
// apart; Bini's points otherwise (coefficients or roots beyond what doubles hold, roots that
// rounding hides in a cluster), not fine. q of degree 1 or more.
RootEstimates root_estimates(const fmpz_poly_struct* q);

}  // namespace ob::control
