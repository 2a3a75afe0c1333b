#pragma once
// e^x, phi1(x) = (e^x - 1) / x and phi2(x) = (e^x - 1 - x) / x^2 modulo a monic polynomial D, on
// Arb's balls. With D the characteristic polynomial of a matrix M, a polynomial p reduced modulo
// D is the same function of M: p(M) = (p mod D)(M) (Cayley-Hamilton), so e^M, phi1(M) and phi2(M)
// are these remainders evaluated at M, however its eigenvalues repeat or cluster. The ring is
// written in powers of y = x - c about the roots' mean c (the modulus D(c + y) is what a caller
// passes), so the remainders stay small against the roots' spread.
//
// Nothing here is shared between calls: it runs on several threads at once.

#include <arb.h>

#include <cmath>
#include <cstddef>
#include <optional>

#include "numerics/arb_handles.h"
#include "numerics/shown_balls.h"
#include "runtime/error.h"

namespace ob::control {

// A centre beyond this needs more halvings than the precision can carry: such a modulus is
// refused before any work.
inline constexpr double kLargestCentre = 0x1p1000;

// Arithmetic modulo the monic y^N + low[N - 1] y^(N - 1) + ... + low[0] at one precision. An
// element is a ArbVector of N coefficients, lowest power first. A product's coefficients up to
// degree 2N - 2 are formed in storage kept from one product to the next.
class Ring {
 public:
  Ring(const ArbVector& low, slong bits);

  slong degree() const { return low_.size(); }
  slong bits() const { return bits_; }
  const ArbVector& low() const { return low_; }
  ArbVector zero() const { return ArbVector(degree()); }

  // out = f g; out may be f or g.
  void multiply(const ArbVector& f, const ArbVector& g, ArbVector& out);
  // out = f^2; out may be f.
  void square(const ArbVector& f, ArbVector& out);
  // f = f y, in place.
  void times_y(ArbVector& f) const;
  // out = f y + c f; out is not f.
  void times_y_plus_multiple(const ArbVector& f, arb_srcptr c, ArbVector& out) const;

 private:
  // out = the product in wide_, reduced.
  void reduce_into(ArbVector& out);

  const ArbVector& low_;
  slong bits_;
  ArbVector wide_;
};

// A weight R with sum over k of |a_k| / R^k at most 1 for the modulus y^N + a_1 y^(N-1) + ...:
// twice the largest |a_k|^(1/k), at least 1. In the norm sum |f_i| R^i, multiplying by y modulo
// the modulus then grows no element by more than R; the modulus's roots lie within R.
double norm_weight(const ArbVector& low);

// What the passes of a ring about the centre take. The first precision: 64 bits beyond a double,
// and 2 log2(e) R for the spread of the modes about their mean, e^(-R) ... e^(R), whose products
// the callers' sums cancel; only an estimate, which spares most inputs a second pass: the bounds
// decide. Zero where no precision up to the most bits can serve (the estimate beyond them, or a
// centre whose halvings they cannot carry). The reach prices each pass.
struct RingPlan {
  slong first_bits;
  slong degree;
  double reach;  // R + |centre|, what the series and the doublings cover
};
RingPlan ring_plan(const ArbVector& low, double centre);

// One pass's work at `bits` (the series' terms, the doublings' and the caller's products in the
// ring), priced before it runs and charged to the request's certified work: a figure's work
// limit stops it, and a request past its budget is refused.
rt::Status charge_ring_pass(const RingPlan& plan, slong bits);

struct ExponentialFunctions {
  ArbVector exp, phi1, phi2;  // phi2 left zero unless asked for
};

// e^x, phi1(x) and, when asked, phi2(x) modulo the ring's modulus, x = c + y. The series runs
// until its tail is below the precision's rounding; `series_terms` stops it sooner, the radii then
// carrying a tail that dominates them (how a test sees that the tail is in them at all).
ExponentialFunctions exponential_functions(Ring& ring, double centre, bool with_phi2,
                                           std::optional<unsigned long> series_terms = std::nullopt);

}  // namespace ob::control
