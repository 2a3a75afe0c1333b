/*
 * Each rational becomes an arb ball at the precision shown_by_passes asks for, up to a ceiling
 * that grows with the largest rational. A value lying exactly on a tie is settled while its ball
 * is formed, by comparing rationals. The overload for plain values gives each a group of its own,
 * and shown_entries builds on that, then applies the range rule to the result.
 */
#include "numerics/shown_rationals.h"

#include <gmp.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/finite_values.h"
#include "numerics/arb_handles.h"
#include "numerics/certified_work.h"
#include "numerics/shown_balls.h"
#include "numerics/shown_digits.h"

namespace ob::control {
namespace {

constexpr slong kRationalFirstBits = 128;

long size_bits(const rt::Rational& x) {
  // Signs are ignored and 0 counts as one bit: 3/4 has size 2 + 3 = 5, and 0/1 has size 2.
  return static_cast<long>(mpz_sizeinbase(x.get_num_mpz_t(), 2) + mpz_sizeinbase(x.get_den_mpz_t(), 2));
}

// x at `bits` bits; where its ball straddles a 12-digit tie that x is, the tie's even neighbour,
// which shows what x shows.
void set_settled_ball(arb_ptr ball, const rt::Rational& x, slong bits) {
  Fmpz top, bottom;
  fmpz_set_mpz(top.get(), x.get_num_mpz_t());
  fmpz_set_mpz(bottom.get(), x.get_den_mpz_t());
  arb_fmpz_div_fmpz(ball, top.get(), bottom.get(), bits);
  const std::optional<std::pair<rt::Rational, double>> tie = straddled_tie(ball);
  // 1.000000000005 lies halfway between 1.0 and 1.00000000001 and has no finite binary form, so
  // its ball keeps a radius at every precision; the exact ball 1.0 replaces it. Where x is merely
  // near the tie, the ball stays as it is.
  if (tie && tie->first == x) arb_set_d(ball, tie->second);
}

}  // namespace

rt::Result<std::vector<std::vector<double>>> shown_rationals(const std::vector<RationalGroup>& groups) {
  // A rational of D bits' numerator and denominator lies 2^-2D or more from any other of that
  // size (a tie, the zero threshold), so balls that much finer than its magnitude decide it.
  long largest = 0;
  std::uint64_t entries = 0;
  for (const RationalGroup& group : groups) {
    for (const rt::Rational& x : group.values) largest = std::max(largest, size_bits(x));
    entries += group.values.size();
  }
  const slong most_bits = kMostBits + 2 * largest;
  OB_TRY(const std::optional<std::vector<std::vector<double>>> shown,
         shown_by_passes(
             kRationalFirstBits,
             [&](slong bits) -> rt::Result<std::optional<std::vector<BallGroup>>> {
               // Charged on every pass, before any ball is formed, so a refusal ends the pass
               // without that work.
               OB_CHECK(charge_certified_work(entries * product_steps(std::max<long>(bits, largest))));
               std::vector<BallGroup> balls;
               for (const RationalGroup& group : groups) {
                 BallGroup& out = balls.emplace_back(
                     BallGroup{ArbVector(static_cast<slong>(group.values.size())), group.tolerance});
                 for (std::size_t i = 0; i < group.values.size(); ++i)
                   set_settled_ball(out.balls[static_cast<slong>(i)], group.values[i], bits);
               }
               return std::optional(std::move(balls));
             },
             most_bits));
  if (!shown) return rt::PyError::value("the answer cannot be certified to the digits shown");
  return *shown;
}

rt::Result<std::vector<double>> shown_rationals(const std::vector<rt::Rational>& values) {
  std::vector<RationalGroup> groups;
  // Alone in its group with tolerance 0.0, a value cannot be zeroed by a larger neighbour.
  for (const rt::Rational& x : values) groups.push_back(RationalGroup{{x}});
  OB_TRY(const std::vector<std::vector<double>> shown, shown_rationals(groups));
  return single_values(shown);
}

rt::Result<std::vector<double>> shown_entries(const std::vector<rt::Rational>& entries) {
  OB_TRY(std::vector<double> shown, shown_rationals(entries));
  const bool finite = std::ranges::all_of(shown, [](double v) { return std::isfinite(v); });
  if (!finite || !none_below_normal(shown)) return rt::PyError::value(std::string(kOutOfRangeMessage));
  return shown;
}

}  // namespace ob::control
