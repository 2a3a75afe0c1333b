/*
 * Rounds a known rational into a ball, then replaces that ball where a tie would keep it
 * undecided.
 */
#include "matrix/riccati/settled_entry.h"

#include <optional>
#include <utility>

#include "numerics/shown_digits.h"

namespace ob::control {

void set_exact(arb_ptr ball, const rt::Rational& exact, slong prec) {
  Fmpq q;
  fmpq_set_mpq(q.get(), exact.get_mpq_t());
  arb_set_fmpq(ball, q.get(), prec);
}

void settle_entry(arb_ptr ball, const rt::Rational& exact, slong prec) {
  set_exact(ball, exact, prec);
  const std::optional<std::pair<rt::Rational, double>> tie = straddled_tie(ball);
  // A tie merely near the exact value leaves the ball unchanged.
  if (tie && tie->first == exact) arb_set_d(ball, tie->second);
}

}  // namespace ob::control
