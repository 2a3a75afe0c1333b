#include "matrix/fast_paths/fraction_free_solve.h"

#include <gmpxx.h>

#include <algorithm>
#include <cstddef>
#include <utility>

#include "matrix/fast_paths/machine_integers.h"
#include "runtime/numeric_operands.h"

namespace ob::control {
namespace {

using rt::Rational;

// GMP integers, with the bit lengths that the size proof needs.
class GmpIntegers {
 public:
  using Integer = mpz_class;

  bool take_scale(const mpz_class& x, Integer& out) {
    longest_scale_ = std::max(longest_scale_, bit_length(x));
    out = x;
    return within_bound();
  }
  bool take_entry(mpz_class&& x, Integer& out) {
    longest_minor_ = std::max(longest_minor_, bit_length(x));
    out = std::move(x);
    return within_bound();
  }
  // Rows written on these integers by the caller: their scales and entries only measured.
  void admit_scale(const Integer& x) { longest_scale_ = std::max(longest_scale_, bit_length(x)); }
  void admit_entry(const Integer& x) { longest_minor_ = std::max(longest_minor_, bit_length(x)); }
  bool within_bound() const { return 3 * longest_minor_ + longest_scale_ <= rt::kMaxExactIntegerBits; }

  // |a| / s_a < |b| / s_b.
  bool magnitude_below(const Integer& a, const Integer& s_a, const Integer& b, const Integer& s_b) {
    if (s_a == s_b) return mpz_cmpabs(a.get_mpz_t(), b.get_mpz_t()) < 0;
    left_ = a * s_b;
    right_ = b * s_a;
    return mpz_cmpabs(left_.get_mpz_t(), right_.get_mpz_t()) < 0;
  }

  // x = (x pivot - y z) / divisor, the subtraction only when `operated`, the division only when
  // `divided` (the divisor is then not 1).
  void update(Integer& x, const Integer& pivot, const Integer& y, const Integer& z, bool operated,
              bool divided, const Integer& divisor) {
    mpz_mul(product_.get_mpz_t(), x.get_mpz_t(), pivot.get_mpz_t());
    if (operated) mpz_submul(product_.get_mpz_t(), y.get_mpz_t(), z.get_mpz_t());
    if (divided) {
      mpz_divexact(x.get_mpz_t(), product_.get_mpz_t(), divisor.get_mpz_t());
    } else {
      mpz_swap(x.get_mpz_t(), product_.get_mpz_t());
    }
    longest_minor_ = std::max(longest_minor_, bit_length(x));
  }

  static const mpz_class& gmp(const Integer& x) { return x; }

 private:
  // An upper bound of the bit length of |x|, cheaper than the exact length and as good for the
  // proof, which only needs the minors to be at most this long.
  static std::uint64_t bit_length(const mpz_class& x) {
    return std::max<std::uint64_t>(mpz_size(x.get_mpz_t()) * GMP_NUMB_BITS, 1);
  }

  mpz_class left_, right_, product_;
  std::uint64_t longest_minor_ = 1;
  std::uint64_t longest_scale_ = 1;
};

// 128-bit machine integers: minors and scales this short are far within the proof's bound, so
// the one thing to watch is that every value fits; the first that does not ends the elimination
// as undecided, and the GMP one takes the system from the start.
class MachineIntegers {
 public:
  using Integer = Int128;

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
    return arithmetic_.within_bound();
  }

  FractionFreeOutcome::Status eliminate() {
    using Status = FractionFreeOutcome::Status;
    for (std::size_t c = 0; c < n_; ++c) {
      const std::size_t p = pivot_row(c);
      if (!arithmetic_.within_bound()) return Status::Undecided;
      if (B_[p][c] == 0) return Status::Singular;
      std::swap(B_[c], B_[p]);
      std::swap(scale_[c], scale_[p]);
      for (std::size_t r = 0; r < n_; ++r) {
        if (r != c) update_row(r, c);
      }
      previous_pivot_ = B_[c][c];
      if (!arithmetic_.within_bound()) return Status::Undecided;
    }
    return Status::Solved;
  }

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

  // B[r][j] = (pivot B[r][j] - B[r][c] B[c][j]) / previous pivot for the columns after c; the
  // runtime path operates on the row only when B[r][c] is not zero. Columns before c stay as
  // they are, apart from the diagonal of an earlier pivot row, which becomes the new pivot.
  void update_row(std::size_t r, std::size_t c) {
    Integers& row = B_[r];
    const Integers& pivot_row = B_[c];
    const Integer& pivot = pivot_row[c];
    const bool operated = row[c] != 0;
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
  return solved_on<GmpIntegers>(rows);
}

template <class Arithmetic, class Rows>
FractionFreeNumerators numerators_on(Rows system) {
  FractionFreeElimination<Arithmetic> elimination;
  FractionFreeNumerators result;
  if (!elimination.load(std::move(system.rows), std::move(system.scales))) return result;
  const FractionFreeOutcome::Status status = elimination.eliminate();
  if (status == FractionFreeOutcome::Status::Solved) result = elimination.numerators();
  result.status = status;
  result.steps = elimination.steps();
  return result;
}

FractionFreeNumerators fraction_free_numerators(MachineIntegerRows system) {
  return numerators_on<MachineIntegers>(std::move(system));
}

FractionFreeNumerators fraction_free_numerators(GmpIntegerRows system) {
  return numerators_on<GmpIntegers>(std::move(system));
}

}  // namespace ob::control
