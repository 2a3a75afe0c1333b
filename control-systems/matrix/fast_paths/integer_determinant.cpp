#include "matrix/fast_paths/integer_determinant.h"

#include <algorithm>
#include <utility>

#include "matrix/fast_paths/scaled_integers.h"
#include "runtime/numeric_operands.h"

namespace ob::control {
namespace {

// 128-bit machine integers, every operation checked: the first value that does not fit ends the
// elimination, and GMP takes it from the start.
struct MachineEntries {
  using Integer = Int128;

  static bool is_zero(Int128 x) { return x == 0; }
  // x = (x pivot - factor y) / divisor, the subtraction only when factor is not zero.
  bool update(Int128& x, Int128 pivot, Int128 factor, Int128 y, Int128 divisor) {
    Int128 product;
    if (!multiply(x, pivot, product) || (factor != 0 && !subtract_product(product, factor, y)) ||
        !divide_exactly(product, divisor, x))
      return false;
    return true;
  }
  static bool negate(Int128& x) {
    if (x == kMostNegative) return false;
    x = -x;
    return true;
  }
  static void to_gmp(Int128 x, mpz_ptr out) { set_gmp_integer(out, x); }
};

// GMP integers. Every entry is a minor of d A and every value the runtime path forms (the
// multiplier, the product and the difference of a row operation, the running product of the
// pivots) a ratio of at most three such minors over at most three and a power of d up to d^n.
// So while 3 B + n D bits (B the longest minor, D the length of d, both counted in whole limbs,
// an upper bound) stays within the exact-size bound, the runtime path refuses nothing.
class GmpEntries {
 public:
  using Integer = mpz_class;

  explicit GmpEntries(std::uint64_t denominator_bits, std::size_t n) : power_bits_(n * denominator_bits) {}

  static bool is_zero(const mpz_class& x) { return sgn(x) == 0; }
  bool update(mpz_class& x, const mpz_class& pivot, const mpz_class& factor, const mpz_class& y,
              const mpz_class& divisor) {
    mpz_mul(product_.get_mpz_t(), x.get_mpz_t(), pivot.get_mpz_t());
    if (sgn(factor) != 0) mpz_submul(product_.get_mpz_t(), factor.get_mpz_t(), y.get_mpz_t());
    mpz_divexact(x.get_mpz_t(), product_.get_mpz_t(), divisor.get_mpz_t());
    longest_ = std::max<std::uint64_t>(longest_, mpz_size(x.get_mpz_t()) * GMP_NUMB_BITS);
    return 3 * longest_ + power_bits_ <= rt::kMaxExactIntegerBits;
  }
  static bool negate(mpz_class& x) {
    mpz_neg(x.get_mpz_t(), x.get_mpz_t());
    return true;
  }
  static void to_gmp(const mpz_class& x, mpz_ptr out) { mpz_set(out, x.get_mpz_t()); }

  // Whether the input minors (the entries themselves) leave room for the proof.
  bool takes(const std::vector<mpz_class>& entries) {
    for (const mpz_class& x : entries) {
      longest_ = std::max<std::uint64_t>(longest_, mpz_size(x.get_mpz_t()) * GMP_NUMB_BITS);
    }
    return 3 * longest_ + power_bits_ <= rt::kMaxExactIntegerBits;
  }

 private:
  const std::uint64_t power_bits_;
  std::uint64_t longest_ = GMP_NUMB_BITS;
  mpz_class product_;
};

template <class Entries>
class BareissDeterminant {
  using Integer = typename Entries::Integer;

 public:
  BareissDeterminant(std::vector<Integer> entries, std::size_t n, Entries arithmetic)
      : arithmetic_(std::move(arithmetic)), n_(n), B_(std::move(entries)) {}

  // det(d A) with the runtime path's steps: det = 1 + 0 * A[0][0]; each column its pivot's
  // product, or 0 * det and the end; 1 + 2 n per row operation.
  bool compute() {
    steps_ += 2;
    for (std::size_t c = 0; c < n_; ++c) {
      std::size_t p = c;
      while (p < n_ && Entries::is_zero(at(p, c))) ++p;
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
    det_ = previous_pivot_;
    return !negative_ || Entries::negate(det_);
  }

  const Integer& det() const { return det_; }
  std::uint64_t steps() const { return steps_; }

 private:
  Integer& at(std::size_t r, std::size_t k) { return B_[r * n_ + k]; }

  // B[r][k] = (pivot B[r][k] - B[r][c] B[c][k]) / previous pivot for k > c; the runtime path
  // operates on the row only when B[r][c] is not zero.
  bool eliminate(std::size_t r, std::size_t c) {
    const Integer& pivot = at(c, c);
    const Integer& factor = at(r, c);
    const bool operated = !Entries::is_zero(factor);
    if (operated) steps_ += 1 + 2 * n_;
    for (std::size_t k = c + 1; k < n_; ++k) {
      Integer& x = at(r, k);
      if (!operated && Entries::is_zero(x)) continue;
      if (!arithmetic_.update(x, pivot, factor, at(c, k), previous_pivot_)) return false;
    }
    at(r, c) = 0;
    return true;
  }

  Entries arithmetic_;
  std::size_t n_;
  std::vector<Integer> B_;
  Integer previous_pivot_ = 1;
  Integer det_ = 0;
  bool negative_ = false;
  std::uint64_t steps_ = 0;
};

// det(d A) and its steps, on machine integers where every value fits, on GMP integers otherwise;
// nothing past the size proof.
template <class Entries>
std::optional<ExactDeterminantValue> determinant_of(std::vector<typename Entries::Integer> entries,
                                                    std::size_t n, Entries arithmetic, const mpz_class& d) {
  BareissDeterminant<Entries> elimination(std::move(entries), n, std::move(arithmetic));
  if (!elimination.compute()) return std::nullopt;
  ExactDeterminantValue value;
  Entries::to_gmp(elimination.det(), value.det.get_num_mpz_t());
  if (d != 1) {
    mpz_pow_ui(value.det.get_den_mpz_t(), d.get_mpz_t(), n);
    value.det.canonicalize();
  }
  value.steps = elimination.steps();
  return value;
}

}  // namespace

std::optional<ExactDeterminantValue> exact_determinant_on_integers(
    const std::vector<const rt::Rational*>& entries, std::size_t n) {
  ScaledIntegers scaled = scaled_to_integers(entries);
  if (std::optional<MachineScaledIntegers> machine = on_machine_integers(scaled)) {
    if (auto value = determinant_of(std::move(machine->entries), n, MachineEntries{}, scaled.denominator)) {
      return value;
    }
  }
  GmpEntries arithmetic(mpz_size(scaled.denominator.get_mpz_t()) * GMP_NUMB_BITS, n);
  if (!arithmetic.takes(scaled.entries)) return std::nullopt;
  return determinant_of(std::move(scaled.entries), n, std::move(arithmetic), scaled.denominator);
}

std::optional<ExactDefiniteness> leading_minors_on_integers(const std::vector<const rt::Rational*>& entries,
                                                            std::size_t n) {
  ExactDefiniteness definiteness{true, 0};
  std::vector<const rt::Rational*> block;
  for (std::size_t k = 1; k <= n; ++k) {
    block.clear();
    for (std::size_t i = 0; i < k; ++i) block.insert(block.end(), &entries[i * n], &entries[i * n] + k);
    const std::optional<ExactDeterminantValue> minor = exact_determinant_on_integers(block, k);
    if (!minor) return std::nullopt;
    definiteness.positive_definite = definiteness.positive_definite && sgn(minor->det) > 0;
    definiteness.steps += minor->steps + 1;
  }
  return definiteness;
}

}  // namespace ob::control
