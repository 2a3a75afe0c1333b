#pragma once
// Numbers with a proof of their accuracy: an MPFR midpoint and a bound of its distance from the
// exact value. Every operation rounds its midpoint to nearest (a product added in, twice) and adds
// to the bound the factors' bounds carried through it and half an ulp of each rounded result, so a
// computation of sums and products ends with the true value of each result inside its bound,
// however much it cancelled.

#include <mpfr.h>

#include <utility>

#include "runtime/mpf.h"

namespace ob::control {

// The working precision: every midpoint has `bits` bits, and every bound is kept as a double in
// units of 2^-bits (so that bounds far below the double range stay representable).
struct BallPrecision {
  mpfr_prec_t bits;
};

class Ball {
 public:
  Ball(double exact, BallPrecision precision);
  // A value of the precision's bits that `roundings` roundings to nearest formed, each at most
  // 2^-bits of the value (a product or quotient of doubles, which has no other error).
  Ball(const rt::Mpf& value, int roundings);
  Ball(const Ball&) = default;
  Ball(Ball&&) noexcept = default;
  // Into the storage already held where the precisions agree (MPFR's own copy allocates).
  Ball& operator=(const Ball& other);
  Ball& operator=(Ball&& other) noexcept {
    swap(*this, other);
    return *this;
  }
  friend void swap(Ball& a, Ball& b) noexcept {
    mpfr_swap(a.mid_.get(), b.mid_.get());
    std::swap(a.radius_, b.radius_);
    std::swap(a.magnitude_, b.magnitude_);
  }

  mpfr_srcptr mid() const { return mid_.get(); }
  // The bound of |exact - mid| in units of 2^-bits.
  double radius_in_units() const { return radius_; }
  mpfr_prec_t bits() const { return mpfr_get_prec(mid_.get()); }
  // |mid| as a double, rounded up.
  double magnitude() const { return magnitude_; }
  // The midpoint rounded to the nearest double.
  double value() const { return mpfr_get_d(mid_.get(), MPFR_RNDN); }
  // log2 of the bound relative to |mid|: -bits for an exact result, +infinity for a zero
  // midpoint with a non-zero bound.
  double relative_error_log2() const;

  Ball& operator+=(const Ball& other);
  Ball& operator-=(const Ball& other);
  // this += a * b.
  void add_product(const Ball& a, const Ball& b);
  // this -= a * b.
  void subtract_product(const Ball& a, const Ball& b);
  Ball& operator*=(const Ball& other);
  // this = a * b, in the storage already held (of a's and b's precision).
  void set_product(const Ball& a, const Ball& b);
  // Division by a positive integer, and multiplication by a power of two (exact).
  Ball& divide_by(unsigned long k);
  Ball& divide_by_exact(double d);
  Ball& scale_by_power_of_two(long e);
  Ball& negate();
  // An exact zero, in the storage already held.
  void set_zero();
  // Widens the bound by `units` (in units of 2^-bits).
  void widen(double units) { radius_ += units; }

 private:
  // After mid_ changed: its magnitude, and the bound of the rounding when `inexact`.
  void settle(int inexact);
  rt::Mpf mid_;
  double radius_ = 0.0;
  double magnitude_ = 0.0;
};

}  // namespace ob::control
