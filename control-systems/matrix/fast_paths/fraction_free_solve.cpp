#include "matrix/fast_paths/fraction_free_solve.h"

#include <gmpxx.h>

#include <algorithm>
#include <bit>
#include <cstddef>
#include <utility>

#include "matrix/fast_paths/dyadic_integer.h"
#include "matrix/fast_paths/exact_work_price.h"
#include "matrix/fast_paths/machine_integers.h"
#include "numerics/certified_work.h"
#include "runtime/numeric_operands.h"

namespace ob::control {
namespace {

using rt::Rational;

// The operations of the elimination on plain GMP integers, as dyadic_integer.h has them for
// integers with their factors of two apart.
std::uint64_t bit_length(const mpz_class& x) {
  return mpz_sgn(x.get_mpz_t()) == 0 ? 0 : mpz_sizeinbase(x.get_mpz_t(), 2);
}
std::uint64_t bit_length(const DyadicInteger& x) {
  return x.bit_length();
}
// The bits that a product or an exact division works on: all of them, or the odd part's alone.
std::uint64_t work_bits(const mpz_class& x) {
  return bit_length(x);
}
std::uint64_t work_bits(const DyadicInteger& x) {
  return x.odd_bit_length();
}
std::uint64_t work_bits(Int128 x) {
  const unsigned __int128 m = magnitude(x);
  const auto high = static_cast<std::uint64_t>(m >> 64);
  return high != 0 ? 64 + std::bit_width(high) : std::bit_width(static_cast<std::uint64_t>(m));
}
bool smaller_magnitude(const mpz_class& a, const mpz_class& b) {
  return mpz_cmpabs(a.get_mpz_t(), b.get_mpz_t()) < 0;
}
bool smaller_magnitude(const DyadicInteger& a, const DyadicInteger& b) {
  return magnitude_below(a, b);
}
mpz_class product(const mpz_class& a, const mpz_class& b) {
  return a * b;
}
void fraction_free_update(mpz_class& x, const mpz_class& pivot, const mpz_class& y, const mpz_class& z,
                          bool operated, bool divided, const mpz_class& divisor,
                          FractionFreeScratch& scratch) {
  mpz_mul(scratch.sum.get_mpz_t(), x.get_mpz_t(), pivot.get_mpz_t());
  if (operated) mpz_submul(scratch.sum.get_mpz_t(), y.get_mpz_t(), z.get_mpz_t());
  if (divided) {
    mpz_divexact(x.get_mpz_t(), scratch.sum.get_mpz_t(), divisor.get_mpz_t());
  } else {
    mpz_swap(x.get_mpz_t(), scratch.sum.get_mpz_t());
  }
}
const mpz_class& value(const mpz_class& x) {
  return x;
}
mpz_class value(const DyadicInteger& x) {
  return x.value();
}

// GMP integers, plain or with their factors of two apart, with the bit lengths that the size
// proof needs.
template <class GmpInteger>
class GmpIntegers {
 public:
  using Integer = GmpInteger;
  static constexpr bool kDefersRowScaling = true;

  bool take_scale(const mpz_class& x, Integer& out) {
    out = Integer(x);
    longest_scale_ = std::max(longest_scale_, measured(out));
    return within_bound();
  }
  bool take_entry(mpz_class&& x, Integer& out) {
    out = Integer(std::move(x));
    longest_minor_ = std::max(longest_minor_, measured(out));
    return within_bound();
  }
  // Rows written on these integers by the caller: their scales and entries only measured.
  void admit_scale(const Integer& x) { longest_scale_ = std::max(longest_scale_, measured(x)); }
  void admit_entry(const Integer& x) { longest_minor_ = std::max(longest_minor_, measured(x)); }
  bool within_bound() const { return 3 * longest_minor_ + longest_scale_ <= rt::kMaxExactIntegerBits; }

  // |a| / s_a < |b| / s_b.
  static bool magnitude_below(const Integer& a, const Integer& s_a, const Integer& b, const Integer& s_b) {
    if (s_a == s_b) return smaller_magnitude(a, b);
    return smaller_magnitude(product(a, s_b), product(b, s_a));
  }

  // x = (x pivot - y z) / divisor, the subtraction only when `operated`, the division only when
  // `divided` (the divisor is then not 1).
  void update(Integer& x, const Integer& pivot, const Integer& y, const Integer& z, bool operated,
              bool divided, const Integer& divisor) {
    fraction_free_update(x, pivot, y, z, operated, divided, divisor, scratch_);
    if (!proven_) longest_minor_ = std::max(longest_minor_, measured(x));
  }

  static mpz_class gmp(const Integer& x) { return value(x); }

  // Whether every minor of the rows loaded, and so every value of the elimination, is short
  // enough that the size proof holds whatever is measured: 3 (H + one limb) + S within the bound,
  // H the bits of Hadamard's bound, the product of the rows' Euclidean lengths (at most sqrt(m)
  // times their longest entry, m the width) that are not zero.
  bool every_minor_within_bound(const std::vector<std::vector<Integer>>& rows) {
    const std::uint64_t width = rows[0].size();
    const std::uint64_t half_log_width = (std::bit_width(width) + 1) / 2;
    std::uint64_t hadamard = 0;
    for (const std::vector<Integer>& row : rows) {
      std::uint64_t longest = 0;
      for (const Integer& x : row) longest = std::max(longest, bit_length(x));
      if (longest > 0) hadamard += longest + half_log_width;
    }
    proven_ = 3 * (hadamard + GMP_NUMB_BITS) + longest_scale_ <= rt::kMaxExactIntegerBits;
    return proven_;
  }

 private:
  // The bit length of |x| rounded up to whole limbs, at least 1: an upper bound, as good for the
  // proof, which only needs the minors to be at most this long.
  static std::uint64_t measured(const Integer& x) {
    return std::max<std::uint64_t>((bit_length(x) + GMP_NUMB_BITS - 1) / GMP_NUMB_BITS * GMP_NUMB_BITS, 1);
  }

  FractionFreeScratch scratch_;
  bool proven_ = false;  // every minor proven short: nothing left to measure
  std::uint64_t longest_minor_ = 1;
  std::uint64_t longest_scale_ = 1;
};

// 128-bit machine integers: minors and scales this short are far within the proof's bound, so
// the one thing to watch is that every value fits; the first that does not ends the elimination
// as undecided, and the GMP one takes the system from the start.
class MachineIntegers {
 public:
  using Integer = Int128;
  static constexpr bool kDefersRowScaling = false;

  bool take_scale(const mpz_class& x, Integer& out) { return take(x, out); }
  bool take_entry(const mpz_class& x, Integer& out) { return take(x, out); }
  // Rows written on machine integers fit by construction.
  static void admit_scale(Integer) {}
  static void admit_entry(Integer) {}
  bool within_bound() const { return fits_; }

  bool magnitude_below(Integer a, Integer s_a, Integer b, Integer s_b) {
    if (s_a == s_b) return magnitude(a) < magnitude(b);
    Integer left, right;
    fits_ = fits_ && multiply(a, s_b, left) && multiply(b, s_a, right);
    return fits_ && magnitude(left) < magnitude(right);
  }

  void update(Integer& x, Integer pivot, Integer y, Integer z, bool operated, bool divided, Integer divisor) {
    Integer product = 0;
    fits_ = fits_ && multiply(x, pivot, product) && (!operated || subtract_product(product, y, z)) &&
            (!divided || divide_exactly(product, divisor, product));
    x = product;
  }

  static mpz_class gmp(Integer x) { return gmp_integer(x); }

 private:
  bool take(const mpz_class& x, Integer& out) {
    const std::optional<Int128> value = machine_integer(x);
    fits_ = fits_ && value.has_value();
    out = value.value_or(0);
    return fits_;
  }

  bool fits_ = true;
};

template <class Arithmetic>
class FractionFreeElimination {
  using Integer = typename Arithmetic::Integer;
  using Integers = std::vector<Integer>;

 public:
  // Takes rows already on the arithmetic's integers, each with its scale; false when they are too
  // long for the bound to hold.
  bool load(std::vector<Integers> rows, Integers scales) {
    n_ = rows.size();
    width_ = rows[0].size();
    B_ = std::move(rows);
    scale_ = std::move(scales);
    for (std::size_t r = 0; r < n_; ++r) {
      arithmetic_.admit_scale(scale_[r]);
      for (const Integer& x : B_[r]) arithmetic_.admit_entry(x);
    }
    decide_deferral();
    return arithmetic_.within_bound();
  }

  // Takes each row scaled to integers; false, and the elimination unusable, as soon as a scale
  // or an entry is too long for the bound to hold.
  bool load(const std::vector<std::vector<Rational>>& rows) {
    n_ = rows.size();
    width_ = rows[0].size();
    mpz_class scale, integer;
    for (const std::vector<Rational>& row : rows) {
      scale = 1;
      for (const Rational& x : row) mpz_lcm(scale.get_mpz_t(), scale.get_mpz_t(), x.get_den_mpz_t());
      Integer row_scale;
      if (!arithmetic_.take_scale(scale, row_scale)) return false;
      Integers integers(width_);
      for (std::size_t j = 0; j < width_; ++j) {
        mpz_divexact(integer.get_mpz_t(), scale.get_mpz_t(), row[j].get_den_mpz_t());
        integer *= row[j].get_num();
        if (!arithmetic_.take_entry(std::move(integer), integers[j])) return false;
      }
      B_.push_back(std::move(integers));
      scale_.push_back(std::move(row_scale));
    }
    decide_deferral();
    return arithmetic_.within_bound();
  }

  // From now on each step charges the products it is about to make (charged()).
  void charge_products() { charges_products_ = true; }

  FractionFreeOutcome::Status eliminate() {
    using Status = FractionFreeOutcome::Status;
    for (std::size_t c = 0; c < n_; ++c) {
      if (defers_scaling_) {
        if (!charged(catch_up_products(c))) return Status::Refused;
        for (std::size_t r = 0; r < n_; ++r) {
          if (B_[r][c] != 0) catch_up(r, c);
        }
      }
      const std::size_t p = pivot_row(c);
      if (!arithmetic_.within_bound()) return Status::Undecided;
      if (B_[p][c] == 0) return Status::Singular;
      std::swap(B_[c], B_[p]);
      std::swap(scale_[c], scale_[p]);
      std::swap(scaled_from_[c], scaled_from_[p]);
      if (!charged(step_products(c))) return Status::Refused;
      for (std::size_t r = 0; r < n_; ++r) {
        if (r != c) update_row(r, c);
      }
      scaled_from_[c] = c + 1;
      previous_pivot_ = B_[c][c];
      pivots_.push_back(previous_pivot_);
      if (!arithmetic_.within_bound()) return Status::Undecided;
    }
    if (!charged(catch_up_products(n_))) return Status::Refused;
    for (std::size_t r = 0; r < n_; ++r) catch_up(r, n_);
    return Status::Solved;
  }

  // Why the elimination was refused: the work limit's error or the request budget's.
  const rt::PyError& refusal() const { return refusal_; }

  // Each unknown: its right-hand side over the determinant, the common diagonal.
  std::vector<std::vector<Rational>> solution() {
    const mpz_class determinant = Arithmetic::gmp(previous_pivot_);
    std::vector<std::vector<Rational>> x(n_);
    for (std::size_t i = 0; i < n_; ++i) {
      for (std::size_t j = n_; j < width_; ++j) {
        Rational q(Arithmetic::gmp(B_[i][j]), determinant);
        q.canonicalize();
        x[i].push_back(std::move(q));
        ++steps_;
      }
    }
    return x;
  }

  // The same before the division: each unknown's right-hand sides, and the determinant.
  FractionFreeNumerators numerators() {
    FractionFreeNumerators result;
    result.determinant = Arithmetic::gmp(previous_pivot_);
    result.numerators.reserve(n_ * (width_ - n_));
    for (std::size_t i = 0; i < n_; ++i) {
      for (std::size_t j = n_; j < width_; ++j) result.numerators.push_back(Arithmetic::gmp(B_[i][j]));
    }
    steps_ += n_ * (width_ - n_);
    return result;
  }

  std::uint64_t steps() const { return steps_; }

 private:
  // |B[p][c]| / s_p < |B[r][c]| / s_r, the runtime path's comparison of its entries.
  bool magnitude_below(std::size_t p, std::size_t r, std::size_t c) {
    return arithmetic_.magnitude_below(B_[p][c], scale_[p], B_[r][c], scale_[r]);
  }

  std::size_t pivot_row(std::size_t c) {
    std::size_t p = c;
    for (std::size_t r = c + 1; r < n_; ++r) {
      if (magnitude_below(p, r, c)) p = r;
      ++steps_;
    }
    return p;
  }

  // The certified steps of the updates that step c makes with the pivot row in place: in each row
  // it operates on, or scales while not deferring, each entry after column c not left as it is
  // takes the product with the pivot, the product of the row's and the pivot row's entries where
  // both are not zero, and the exact division by the previous pivot, each priced at the longest
  // of the integers it touches.
  std::uint64_t step_products(std::size_t c) const {
    if (!charges_products_) return 0;
    const Integers& pivot_row = B_[c];
    const std::uint64_t pivot_bits = std::max(work_bits(pivot_row[c]), work_bits(previous_pivot_));
    const std::uint64_t division = previous_pivot_ != 1 ? 1 : 0;
    std::uint64_t steps = 0;
    for (std::size_t r = 0; r < n_; ++r) {
      const Integers& row = B_[r];
      const bool operated = r != c && row[c] != 0;
      if (r == c || (!operated && defers_scaling_)) continue;
      const std::uint64_t row_bits = std::max(pivot_bits, operated ? work_bits(row[c]) : 0);
      for (std::size_t j = c + 1; j < width_; ++j) {
        const bool subtracted = operated && pivot_row[j] != 0;
        if (row[j] == 0 && !subtracted) continue;
        const std::uint64_t bits = std::max({row_bits, work_bits(row[j]), work_bits(pivot_row[j])});
        const std::uint64_t products = (row[j] != 0 ? 1 : 0) + (subtracted ? 1 : 0) + division;
        steps += products * product_steps(static_cast<long>(bits));
      }
    }
    return steps;
  }

  // The same for the deferred scalings that step c (n at the end) catches up on: a product and an
  // exact division an entry that is not zero.
  std::uint64_t catch_up_products(std::size_t c) const {
    if (!charges_products_) return 0;
    std::uint64_t steps = 0;
    for (std::size_t r = 0; r < n_; ++r) {
      const std::size_t from = scaled_from_[r];
      if (from >= c || (c < n_ && B_[r][c] == 0)) continue;
      const std::uint64_t factor_bits = std::max(work_bits(pivots_[c]), work_bits(pivots_[from]));
      for (const Integer& x : B_[r]) {
        if (x != 0) steps += 2 * product_steps(static_cast<long>(std::max(factor_bits, work_bits(x))));
      }
    }
    return steps;
  }

  // Charges these priced steps as certified work at their measured speed (exact_work_price.h);
  // false, the refusal kept, when the meter or the request's budget refuses them.
  bool charged(std::uint64_t steps) {
    if (steps == 0) return true;
    rt::Status paid = charge_certified_work(exact_work_charge(steps, kEliminationStep));
    if (paid.ok()) return true;
    refusal_ = paid.error();
    return false;
  }

  // Deferring is for long integers whose every value is proven short enough for the size bound
  // (otherwise the values skipped would have to be measured).
  void decide_deferral() {
    if constexpr (Arithmetic::kDefersRowScaling) {
      defers_scaling_ = arithmetic_.every_minor_within_bound(B_);
    }
    scaled_from_.assign(n_, 0);
    pivots_.assign(1, Integer(1));
  }

  // A row that the step does not operate on is only scaled by pivot / previous pivot, and over
  // the steps from s to c those factors telescope to P_(c-1) / P_(s-1) (P the pivots, P_(-1) = 1):
  // when deferred, the row is scaled once when a step next needs it, or at the end. The result is
  // the integer the step-by-step scaling gives, so the division is exact.
  void catch_up(std::size_t r, std::size_t c) {
    const std::size_t from = scaled_from_[r];
    if (from >= c) return;
    const Integer& to = pivots_[c];
    const Integer& divisor = pivots_[from];
    const bool divided = divisor != 1;
    for (Integer& x : B_[r]) {
      if (x != 0) arithmetic_.update(x, to, x, x, false, divided, divisor);
    }
    scaled_from_[r] = c;
  }

  // B[r][j] = (pivot B[r][j] - B[r][c] B[c][j]) / previous pivot for the columns after c; the
  // runtime path operates on the row only when B[r][c] is not zero. Columns before c stay as
  // they are, apart from the diagonal of an earlier pivot row, which becomes the new pivot. A row
  // not operated on keeps its deferred scaling when the elimination defers.
  void update_row(std::size_t r, std::size_t c) {
    Integers& row = B_[r];
    const Integers& pivot_row = B_[c];
    const Integer& pivot = pivot_row[c];
    const bool operated = row[c] != 0;
    if (!operated && defers_scaling_) return;
    scaled_from_[r] = c + 1;
    if (operated) steps_ += 1 + 2 * width_;
    const bool divided = previous_pivot_ != 1;
    for (std::size_t j = c + 1; j < width_; ++j) {
      if (!operated && row[j] == 0) continue;
      arithmetic_.update(row[j], pivot, row[c], pivot_row[j], operated, divided, previous_pivot_);
    }
    row[c] = 0;
    if (r < c) row[r] = pivot;
  }

  Arithmetic arithmetic_;
  std::size_t n_ = 0;
  std::size_t width_ = 0;
  std::vector<Integers> B_;
  Integers scale_;
  Integer previous_pivot_ = 1;
  std::uint64_t steps_ = 0;
  bool defers_scaling_ = false;
  bool charges_products_ = false;
  rt::PyError refusal_;
  // Row r holds its entries scaled up to the step scaled_from_[r]; pivots_[s] is P_(s-1).
  std::vector<std::size_t> scaled_from_;
  Integers pivots_;
};

template <class Arithmetic>
FractionFreeOutcome solved(FractionFreeElimination<Arithmetic>& elimination) {
  FractionFreeOutcome outcome;
  outcome.status = elimination.eliminate();
  if (outcome.status != FractionFreeOutcome::Status::Solved) return outcome;
  outcome.x = elimination.solution();
  outcome.steps = elimination.steps();
  return outcome;
}

template <class Arithmetic>
FractionFreeOutcome solved_on(const std::vector<std::vector<Rational>>& rows) {
  FractionFreeElimination<Arithmetic> elimination;
  if (!elimination.load(rows)) return FractionFreeOutcome{};
  return solved(elimination);
}

}  // namespace

FractionFreeOutcome fraction_free_solve(const std::vector<std::vector<Rational>>& rows) {
  FractionFreeOutcome outcome = solved_on<MachineIntegers>(rows);
  if (outcome.status != FractionFreeOutcome::Status::Undecided) return outcome;
  return solved_on<GmpIntegers<mpz_class>>(rows);
}

namespace {

template <class Arithmetic>
FractionFreeNumerators numerators_on(std::vector<std::vector<typename Arithmetic::Integer>> rows,
                                     std::vector<typename Arithmetic::Integer> scales) {
  FractionFreeElimination<Arithmetic> elimination;
  FractionFreeNumerators result;
  if (!elimination.load(std::move(rows), std::move(scales))) return result;
  elimination.charge_products();
  const FractionFreeOutcome::Status status = elimination.eliminate();
  if (status == FractionFreeOutcome::Status::Solved) result = elimination.numerators();
  if (status == FractionFreeOutcome::Status::Refused) result.refusal = elimination.refusal();
  result.status = status;
  result.steps = elimination.steps();
  return result;
}

// Whether the rows' integers are mostly factors of two, as those of floats made exact over one
// power of two are (a double's numerator of 53 bits over a scale of 2^50 or so): at least a
// quarter of their bits trailing zeros.
bool mostly_factors_of_two(const std::vector<std::vector<mpz_class>>& rows) {
  std::uint64_t bits = 0, zeros = 0;
  for (const std::vector<mpz_class>& row : rows) {
    for (const mpz_class& x : row) {
      if (mpz_sgn(x.get_mpz_t()) == 0) continue;
      bits += mpz_sizeinbase(x.get_mpz_t(), 2);
      zeros += mpz_scan1(x.get_mpz_t(), 0);
    }
  }
  return 4 * zeros >= bits;
}

std::vector<DyadicInteger> dyadic(const std::vector<mpz_class>& integers) {
  return std::vector<DyadicInteger>(integers.begin(), integers.end());
}

}  // namespace

FractionFreeNumerators fraction_free_numerators(MachineIntegerRows system) {
  return numerators_on<MachineIntegers>(std::move(system.rows), std::move(system.scales));
}

FractionFreeNumerators fraction_free_numerators(GmpIntegerRows system) {
  if (!mostly_factors_of_two(system.rows)) {
    return numerators_on<GmpIntegers<mpz_class>>(std::move(system.rows), std::move(system.scales));
  }
  std::vector<std::vector<DyadicInteger>> rows;
  rows.reserve(system.rows.size());
  for (const std::vector<mpz_class>& row : system.rows) rows.push_back(dyadic(row));
  return numerators_on<GmpIntegers<DyadicInteger>>(std::move(rows), dyadic(system.scales));
}

}  // namespace ob::control
