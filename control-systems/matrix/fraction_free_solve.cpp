#include "matrix/fraction_free_solve.h"

#include <gmpxx.h>

#include <algorithm>
#include <cstddef>
#include <utility>

#include "runtime/numeric_operands.h"

namespace ob::control {
namespace {

using rt::Rational;
using Integers = std::vector<mpz_class>;

// An upper bound of the bit length of |x|, cheaper than the exact length and as good for the
// proof, which only needs the minors to be at most this long.
std::uint64_t bit_length(const mpz_class& x) {
  return std::max<std::uint64_t>(mpz_size(x.get_mpz_t()) * GMP_NUMB_BITS, 1);
}

class FractionFreeElimination {
 public:
  // Takes each row scaled to integers; false, and the elimination unusable, as soon as a scale
  // or an entry is too long for the bound to hold.
  bool load(const std::vector<std::vector<Rational>>& rows) {
    n_ = rows.size();
    width_ = rows[0].size();
    for (const std::vector<Rational>& row : rows) {
      mpz_class scale = 1;
      for (const Rational& x : row) {
        mpz_lcm(scale.get_mpz_t(), scale.get_mpz_t(), x.get_den_mpz_t());
        longest_scale_ = std::max(longest_scale_, bit_length(scale));
        if (!within_bound()) return false;
      }
      Integers integers(width_);
      for (std::size_t j = 0; j < width_; ++j) {
        mpz_divexact(integers[j].get_mpz_t(), scale.get_mpz_t(), row[j].get_den_mpz_t());
        integers[j] *= row[j].get_num();
        longest_minor_ = std::max(longest_minor_, bit_length(integers[j]));
        if (!within_bound()) return false;
      }
      B_.push_back(std::move(integers));
      scale_.push_back(std::move(scale));
    }
    return within_bound();
  }

  FractionFreeOutcome::Status eliminate() {
    using Status = FractionFreeOutcome::Status;
    for (std::size_t c = 0; c < n_; ++c) {
      const std::size_t p = pivot_row(c);
      if (sgn(B_[p][c]) == 0) return Status::Singular;
      std::swap(B_[c], B_[p]);
      std::swap(scale_[c], scale_[p]);
      for (std::size_t r = 0; r < n_; ++r) {
        if (r != c) update_row(r, c);
      }
      previous_pivot_ = B_[c][c];
      if (!within_bound()) return Status::Undecided;
    }
    return Status::Solved;
  }

  // Each unknown: its right-hand side over the determinant, the common diagonal.
  std::vector<std::vector<Rational>> solution() {
    std::vector<std::vector<Rational>> x(n_);
    for (std::size_t i = 0; i < n_; ++i) {
      for (std::size_t j = n_; j < width_; ++j) {
        Rational q(B_[i][j], previous_pivot_);
        q.canonicalize();
        x[i].push_back(std::move(q));
        ++steps_;
      }
    }
    return x;
  }

  std::uint64_t steps() const { return steps_; }

 private:
  bool within_bound() const { return 3 * longest_minor_ + longest_scale_ <= rt::kMaxExactIntegerBits; }

  // |B[p][c]| / s_p < |B[r][c]| / s_r, the runtime path's comparison of its entries.
  bool magnitude_below(std::size_t p, std::size_t r, std::size_t c) {
    if (scale_[p] == scale_[r]) return mpz_cmpabs(B_[p][c].get_mpz_t(), B_[r][c].get_mpz_t()) < 0;
    left_ = B_[p][c] * scale_[r];
    right_ = B_[r][c] * scale_[p];
    return mpz_cmpabs(left_.get_mpz_t(), right_.get_mpz_t()) < 0;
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
    const mpz_class& pivot = pivot_row[c];
    const bool operated = sgn(row[c]) != 0;
    if (operated) steps_ += 1 + 2 * width_;
    const bool divided = previous_pivot_ != 1;
    for (std::size_t j = c + 1; j < width_; ++j) {
      if (!operated && sgn(row[j]) == 0) continue;
      mpz_ptr x = row[j].get_mpz_t();
      mpz_mul(product_.get_mpz_t(), x, pivot.get_mpz_t());
      if (operated) mpz_submul(product_.get_mpz_t(), row[c].get_mpz_t(), pivot_row[j].get_mpz_t());
      if (divided) {
        mpz_divexact(x, product_.get_mpz_t(), previous_pivot_.get_mpz_t());
      } else {
        mpz_swap(x, product_.get_mpz_t());
      }
      longest_minor_ = std::max(longest_minor_, bit_length(row[j]));
    }
    row[c] = 0;
    if (r < c) row[r] = pivot;
  }

  std::size_t n_ = 0;
  std::size_t width_ = 0;
  std::vector<Integers> B_;
  Integers scale_;
  mpz_class previous_pivot_ = 1;
  mpz_class left_, right_, product_;
  std::uint64_t longest_minor_ = 1;
  std::uint64_t longest_scale_ = 1;
  std::uint64_t steps_ = 0;
};

}  // namespace

FractionFreeOutcome fraction_free_solve(const std::vector<std::vector<Rational>>& rows) {
  FractionFreeElimination elimination;
  FractionFreeOutcome outcome;
  if (!elimination.load(rows)) return outcome;
  outcome.status = elimination.eliminate();
  if (outcome.status != FractionFreeOutcome::Status::Solved) return outcome;
  outcome.x = elimination.solution();
  outcome.steps = elimination.steps();
  return outcome;
}

}  // namespace ob::control
