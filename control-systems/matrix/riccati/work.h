#pragma once
// The price of each step of the Riccati solve, charged to the work meter before the step runs
// (numerics/certified_work.h), so a figure's work limit and a request's budget stop the solve
// between steps and a step that ends the solve early costs only itself. Prices count products of
// entries at the working precision from the system's order n and the order m = n (n + 1) / 2 of
// the map's operator, as each step forms them; a product on balls counts twice, for its radius.

#include <flint/flint.h>

#include "runtime/error.h"

namespace ob::control {

enum class RiccatiStep {
  CayleyStart,  // the continuous form taken to the discrete one: eight products, three inverses
  Doubling,     // one doubling: seven products and one solve of order n
  Newton,       // the map at P on balls, J formed and inverted (order m), one step
  ProofStart,   // I - C J on balls, the gains' functionals and the closed loop's Routh test
  Inflation,    // one box of the proof: the remainder on balls and two products of order m
};

rt::Status charge_riccati_step(RiccatiStep step, slong n, slong prec);

}  // namespace ob::control
