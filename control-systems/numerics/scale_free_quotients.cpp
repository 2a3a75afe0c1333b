#include "numerics/scale_free_quotients.h"

#include <arb.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "numerics/arb_handles.h"
#include "numerics/certified_work.h"
#include "numerics/shown_balls.h"

namespace ob::control {
namespace {

// The first working precision: far more bits than a double's, so that the first pass decides
// all but the values next to a 12-digit tie.
constexpr slong kBits = 128;
// A quotient, a product and a square root.
constexpr std::uint64_t kProducts = 4;

// What the ball `quotient(bits)` shows, its pass charged before it runs.
template <class Quotient>
rt::Result<double> shown_quotient(const Quotient& quotient) {
  OB_TRY(const std::optional<std::vector<std::vector<double>>> shown,
         shown_by_passes(kBits, [&](slong bits) -> rt::Result<std::optional<std::vector<BallGroup>>> {
           OB_CHECK(charge_certified_work(kProducts * product_steps(bits)));
           return std::optional(single_balls({quotient(bits)}));
         }));
  if (!shown) return rt::PyError::value("the quotient could not be decided to the digits shown");
  return single_values(*shown).front();
}

}  // namespace

rt::Result<double> root_of_quotient(double a, double b) {
  return shown_quotient([a, b](slong bits) {
    Arb x, y;
    arb_set_d(x.get(), a);
    arb_set_d(y.get(), b);
    arb_div(x.get(), x.get(), y.get(), bits);
    arb_sqrt(x.get(), x.get(), bits);
    return x;
  });
}

rt::Result<double> half_over_root_of_product(double c, double a, double b) {
  return shown_quotient([c, a, b](slong bits) {
    Arb x, y;
    arb_set_d(x.get(), a);
    arb_set_d(y.get(), b);
    arb_mul(x.get(), x.get(), y.get(), bits);
    arb_sqrt(x.get(), x.get(), bits);
    arb_mul_2exp_si(x.get(), x.get(), 1);
    arb_set_d(y.get(), c);
    arb_div(x.get(), y.get(), x.get(), bits);
    return x;
  });
}

}  // namespace ob::control
