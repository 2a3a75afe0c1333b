#pragma once
// Newton's iteration (Kleinman's for the continuous equation, Hewer's for the discrete one) on the
// midpoints of Arb's balls at a chosen precision: each step solves J x = -f at the current P
// (map.h) with an approximate inverse of J and adds X. From the doubling's P it takes no
// step or one where the equation is well conditioned, and carries an ill-conditioned one, or a
// start the doubling could not finish, to the working precision. Nothing here is a bound: the
// proof (proof.h) decides on the point where the steps stop.

#include <optional>

#include "matrix/riccati/ball_products.h"
#include "matrix/riccati/map.h"
#include "runtime/error.h"

namespace ob::control {

// The map at the last P, with C an approximate inverse of J there (exact midpoints).
struct NewtonPoint {
  Linearisation at;
  ArbMatrix C;
};

// From P (exact midpoints, symmetric): steps while a step would move an entry of P by more than
// 2^(-prec/2) of it (an entry taken at least at 2^-prec of the largest; past that the proof's own
// centre step settles the rest), at most prec of them and while they shrink against the start's
// entries. Nothing when J is singular to working precision or P leaves the finite
// range. Each step is charged to the work meter before it runs (work.h), and a refused
// charge is the result.
rt::Result<std::optional<NewtonPoint>> newton_point(const RiccatiBalls& o, ArbMatrix P, slong prec);

}  // namespace ob::control
