#include "numerics/pole_exponential.h"

#include <arb.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "numerics/arb_handles.h"
#include "numerics/certified_work.h"
#include "numerics/shown_balls.h"

namespace ob::control {
namespace {

// Far more bits than a double's: the first pass decides all but values next to a 12-digit tie or
// a cosine or sine far below 1, for which the finisher raises them.
constexpr slong kPoleFirstBits = 128;
// An exponential, a sine and cosine pair and a few products, priced as this many products.
constexpr std::uint64_t kPoleProductsPerPass = 40;

// e^(s_re T) cos(s_im T), e^(s_re T) sin(s_im T), e^(s_re T) and s_im T at `bits`.
std::vector<Arb> pole_exponential_balls(double s_re, double s_im, double T, slong bits) {
  Arb re, im, t, m, angle, c, s;
  arb_set_d(re.get(), s_re);
  arb_set_d(im.get(), s_im);
  arb_set_d(t.get(), T);
  arb_mul(m.get(), re.get(), t.get(), ARF_PREC_EXACT);
  arb_exp(m.get(), m.get(), bits);
  arb_mul(angle.get(), im.get(), t.get(), ARF_PREC_EXACT);
  arb_sin_cos(s.get(), c.get(), angle.get(), bits);
  arb_mul(c.get(), c.get(), m.get(), bits);
  arb_mul(s.get(), s.get(), m.get(), bits);
  return {c, s, m, angle};
}

}  // namespace

rt::Result<PoleExponential> pole_exponential(double s_re, double s_im, double T) {
  OB_TRY(
      const std::optional<std::vector<std::vector<double>>> shown,
      shown_by_passes(kPoleFirstBits, [&](slong bits) -> rt::Result<std::optional<std::vector<BallGroup>>> {
        OB_CHECK(charge_certified_work(kPoleProductsPerPass * product_steps(bits)));
        return std::optional(single_balls(pole_exponential_balls(s_re, s_im, T, bits)));
      }));
  if (!shown) return rt::PyError::value("the pole's image could not be certified for these inputs");
  const std::vector<double> z = single_values(*shown);
  return PoleExponential{z[0], z[1], z[2], z[3]};
}

}  // namespace ob::control
