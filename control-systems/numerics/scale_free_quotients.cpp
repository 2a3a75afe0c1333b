#include "numerics/scale_free_quotients.h"

#include <arb.h>

#include <cstdint>

#include "numerics/arb_handles.h"
#include "numerics/certified_work.h"

namespace ob::control {
namespace {

// The double nearest the ball's midpoint: the caller's formulas go on from it (the damping's
// class, sigma and wd), so it is a value to compute with, not a number shown.
double nearest_double(const Arb& x) {
  return arf_get_d(arb_midref(x.get()), ARF_RND_NEAR);
}

// Far more bits than a double's: the midpoint's nearest double is the exact value's, short of an
// exact value within 2^-120 of itself from a tie between two doubles.
constexpr slong kBits = 128;
// A quotient, a product and a square root.
constexpr std::uint64_t kProducts = 4;

}  // namespace

rt::Result<double> root_of_quotient(double a, double b) {
  OB_CHECK(charge_certified_work(kProducts * product_steps(kBits)));
  Arb x, y;
  arb_set_d(x.get(), a);
  arb_set_d(y.get(), b);
  arb_div(x.get(), x.get(), y.get(), kBits);
  arb_sqrt(x.get(), x.get(), kBits);
  return nearest_double(x);
}

rt::Result<double> half_over_root_of_product(double c, double a, double b) {
  OB_CHECK(charge_certified_work(kProducts * product_steps(kBits)));
  Arb x, y;
  arb_set_d(x.get(), a);
  arb_set_d(y.get(), b);
  arb_mul(x.get(), x.get(), y.get(), kBits);
  arb_sqrt(x.get(), x.get(), kBits);
  arb_mul_2exp_si(x.get(), x.get(), 1);
  arb_set_d(y.get(), c);
  arb_div(x.get(), y.get(), x.get(), kBits);
  return nearest_double(x);
}

}  // namespace ob::control
