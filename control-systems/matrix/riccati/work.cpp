/*
 * Prices a solver step as a count of products times product_steps at the precision, and charges it
 * to the work meter. With m = n(n + 1)/2, the m^3 terms dominate as n grows: at n = 3, Newton
 * counts 162 + 72 + 432 + 36 = 702.
 */
#include "matrix/riccati/work.h"

#include <cstdint>

#include "numerics/certified_work.h"

namespace ob::control {
namespace {

std::uint64_t step_products(RiccatiStep step, std::uint64_t n) {
  const std::uint64_t m = n * (n + 1) / 2;
  const std::uint64_t cube = n * n * n;
  switch (step) {
    case RiccatiStep::CayleyStart: return 14 * cube + n * n;
    case RiccatiStep::Doubling: return 10 * cube;
    case RiccatiStep::Newton: return 6 * cube + 2 * m * m + 2 * m * m * m + m * m;
    case RiccatiStep::ProofStart: return 2 * m * m * m + 12 * n * m * m + 18 * n * m + 2 * n * cube;
    case RiccatiStep::Inflation: return 4 * m * m + 6 * n * n;
  }
  return 0;
}

}  // namespace

rt::Status charge_riccati_step(RiccatiStep step, slong n, slong prec) {
  return charge_certified_work(step_products(step, static_cast<std::uint64_t>(n)) * product_steps(prec));
}

}  // namespace ob::control
