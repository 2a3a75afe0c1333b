#include "matrix/fast_paths/integer_determinant.h"

#include <algorithm>
#include <utility>

#include "matrix/fast_paths/scaled_integers.h"

namespace ob::control {
namespace {

class BareissDeterminant {
 public:
  BareissDeterminant(std::vector<Int128> entries, std::size_t n) : n_(n), B_(std::move(entries)) {}

  // det(d A) with the runtime path's steps: det = 1 + 0 * A[0][0]; each column its pivot's
  // product, or 0 * det and the end; 1 + 2 n per row operation.
  bool compute() {
    steps_ += 2;
    for (std::size_t c = 0; c < n_; ++c) {
      std::size_t p = c;
      while (p < n_ && at(p, c) == 0) ++p;
      if (p == n_) {
        ++steps_;
        det_ = 0;
        return true;
      }
      if (p != c) {
        std::swap_ranges(&at(c, 0), &at(c, 0) + n_, &at(p, 0));
        negative_ = !negative_;
      }
      ++steps_;
      for (std::size_t r = c + 1; r < n_; ++r) {
        if (!eliminate(r, c)) return false;
      }
      previous_pivot_ = at(c, c);
    }
    if (negative_ && previous_pivot_ == kMostNegative) return false;
    det_ = negative_ ? -previous_pivot_ : previous_pivot_;
    return true;
  }

  Int128 det() const { return det_; }
  std::uint64_t steps() const { return steps_; }

 private:
  Int128& at(std::size_t r, std::size_t k) { return B_[r * n_ + k]; }

  // B[r][k] = (pivot B[r][k] - B[r][c] B[c][k]) / previous pivot for k > c; the runtime path
  // operates on the row only when B[r][c] is not zero.
  bool eliminate(std::size_t r, std::size_t c) {
    const Int128 pivot = at(c, c);
    const Int128 factor = at(r, c);
    if (factor != 0) steps_ += 1 + 2 * n_;
    for (std::size_t k = c + 1; k < n_; ++k) {
      Int128& x = at(r, k);
      if (factor == 0 && x == 0) continue;
      Int128 product;
      if (!multiply(x, pivot, product) || (factor != 0 && !subtract_product(product, factor, at(c, k))) ||
          !divide_exactly(product, previous_pivot_, x))
        return false;
    }
    at(r, c) = 0;
    return true;
  }

  std::size_t n_;
  std::vector<Int128> B_;
  Int128 previous_pivot_ = 1;
  Int128 det_ = 0;
  bool negative_ = false;
  std::uint64_t steps_ = 0;
};

}  // namespace

std::optional<ExactDeterminantValue> determinant_on_machine_integers(
    const std::vector<const rt::Rational*>& entries, std::size_t n) {
  const ScaledIntegers scaled = scaled_to_integers(entries);
  std::optional<MachineScaledIntegers> machine = on_machine_integers(scaled);
  if (!machine) return std::nullopt;
  BareissDeterminant elimination(std::move(machine->entries), n);
  if (!elimination.compute()) return std::nullopt;
  ExactDeterminantValue value;
  set_gmp_integer(value.det.get_num_mpz_t(), elimination.det());
  if (scaled.denominator != 1) {
    mpz_pow_ui(value.det.get_den_mpz_t(), scaled.denominator.get_mpz_t(), n);
    value.det.canonicalize();
  }
  value.steps = elimination.steps();
  return value;
}

std::optional<ExactDefiniteness> leading_minors_on_machine_integers(
    const std::vector<const rt::Rational*>& entries, std::size_t n) {
  ExactDefiniteness definiteness{true, 0};
  std::vector<const rt::Rational*> block;
  for (std::size_t k = 1; k <= n; ++k) {
    block.clear();
    for (std::size_t i = 0; i < k; ++i) block.insert(block.end(), &entries[i * n], &entries[i * n] + k);
    const std::optional<ExactDeterminantValue> minor = determinant_on_machine_integers(block, k);
    if (!minor) return std::nullopt;
    definiteness.positive_definite = definiteness.positive_definite && sgn(minor->det) > 0;
    definiteness.steps += minor->steps + 1;
  }
  return definiteness;
}

}  // namespace ob::control
