#include "matrix/fast_paths/integer_kronecker_system.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "matrix/fast_paths/scaled_integers.h"
#include "runtime/numeric_operands.h"

namespace ob::control {
namespace {

// The writer's operations on machine integers, each checked for overflow, and on GMP integers,
// which always succeed.
template <class Integer>
bool start_integer_row(std::size_t n, std::vector<Integer>& row) {
  row.assign(n * n + 1, Integer(0));
  return true;
}

struct MachineIntegerWriting {
  using Number = Int128;
  static bool start_row(std::size_t n, std::vector<Int128>& row) { return start_integer_row(n, row); }
  static bool add(Int128& x, Int128 y) { return !__builtin_add_overflow(x, y, &x); }
  static bool subtract_product(Int128& x, Int128 a, Int128 b) { return control::subtract_product(x, a, b); }
  static bool negate(Int128& x) { return !__builtin_sub_overflow(Int128{0}, x, &x); }
  static bool multiply(Int128 a, Int128 b, Int128& x) { return control::multiply(a, b, x); }
};

struct GmpIntegerWriting {
  using Number = mpz_class;
  static bool start_row(std::size_t n, std::vector<mpz_class>& row) { return start_integer_row(n, row); }
  static bool add(mpz_class& x, const mpz_class& y) {
    x += y;
    return true;
  }
  static bool subtract_product(mpz_class& x, const mpz_class& a, const mpz_class& b) {
    mpz_submul(x.get_mpz_t(), a.get_mpz_t(), b.get_mpz_t());
    return true;
  }
  static bool negate(mpz_class& x) {
    mpz_neg(x.get_mpz_t(), x.get_mpz_t());
    return true;
  }
  static bool multiply(const mpz_class& a, const mpz_class& b, mpz_class& x) {
    mpz_mul(x.get_mpz_t(), a.get_mpz_t(), b.get_mpz_t());
    return true;
  }
};

// A = Ab / d and Q = Qb / e on integers of one kind, n x n each, with d^2.
template <class Integer>
struct ScaledOperands {
  std::vector<Integer> A;
  std::vector<Integer> Q;
  Integer d;
  Integer d_squared;
  std::size_t n = 0;
};

// The n^2 rows by the one writer, every equation times the common scale d (continuous: its
// coefficients are entries of Ab) or d^2 (discrete: d^2 less products of two), so Ab takes the
// place of A, d Qb or d^2 Qb that of Q, and d^2 is the discrete form's unit; nothing where a
// value does not fit.
template <class Integers, class Rows>
std::optional<Rows> written_rows(const ScaledOperands<typename Integers::Number>& s, LyapunovForm form) {
  using Integer = typename Integers::Number;
  const std::size_t n = s.n;
  const Integer& scale = form == LyapunovForm::Continuous ? s.d : s.d_squared;
  Square<Integers> A(n, std::vector<Integer>(n)), Q(n, std::vector<Integer>(n));
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = 0; j < n; ++j) {
      A[i][j] = s.A[i * n + j];
      if (!Integers::multiply(s.Q[i * n + j], scale, Q[i][j])) return std::nullopt;
    }
  }
  Integers numbers;
  std::optional<Square<Integers>> rows = kronecker_rows(numbers, A, Q, s.d_squared, form);
  if (!rows) return std::nullopt;
  Rows system;
  system.rows = std::move(*rows);
  system.scales.assign(n * n, scale);
  return system;
}

// The same operands on machine integers, when every one fits.
std::optional<ScaledOperands<Int128>> machine_operands(const ScaledOperands<mpz_class>& s) {
  ScaledOperands<Int128> machine{{}, {}, 0, 0, s.n};
  for (const auto& [from, to] : {std::pair(&s.A, &machine.A), std::pair(&s.Q, &machine.Q)}) {
    for (const mpz_class& x : *from) {
      const std::optional<Int128> value = machine_integer(x);
      if (!value) return std::nullopt;
      to->push_back(*value);
    }
  }
  const std::optional<Int128> d = machine_integer(s.d);
  const std::optional<Int128> d_squared = machine_integer(s.d_squared);
  if (!d || !d_squared) return std::nullopt;
  machine.d = *d;
  machine.d_squared = *d_squared;
  return machine;
}

// Operands this short leave the runtime writer's coefficients (sums of two entries of A over d,
// or 1 less sums of products of two over d^2) far within the exact-size bound.
bool short_enough(const ScaledIntegers& x) {
  const std::uint64_t limit = rt::kMaxExactIntegerBits / 8;
  if (mpz_sizeinbase(x.denominator.get_mpz_t(), 2) > limit) return false;
  for (const mpz_class& entry : x.entries) {
    if (mpz_sizeinbase(entry.get_mpz_t(), 2) > limit) return false;
  }
  return true;
}

}  // namespace

FractionFreeNumerators kronecker_numerators_on_integers(const rt::PyValue& A, const rt::PyValue& Q,
                                                        LyapunovForm form) {
  const auto a = square_fractions(A);
  const auto q = square_fractions(Q);
  if (!a || !q || q->size() != a->size()) return FractionFreeNumerators{};
  return kronecker_numerators_of_scaled(scaled_to_integers(*a), scaled_to_integers(*q), A.as_list().size(),
                                        form);
}

FractionFreeNumerators kronecker_numerators_of_scaled(ScaledIntegers scaled_a, ScaledIntegers scaled_q,
                                                      std::size_t n, LyapunovForm form) {
  if (!short_enough(scaled_a) || !short_enough(scaled_q)) return FractionFreeNumerators{};
  const ScaledOperands<mpz_class> operands{std::move(scaled_a.entries), std::move(scaled_q.entries),
                                           scaled_a.denominator, scaled_a.denominator * scaled_a.denominator,
                                           n};
  FractionFreeNumerators solved;
  if (const std::optional<ScaledOperands<Int128>> machine = machine_operands(operands)) {
    if (auto system = written_rows<MachineIntegerWriting, MachineIntegerRows>(*machine, form)) {
      solved = fraction_free_numerators(std::move(*system));
    }
  }
  if (solved.status == FractionFreeOutcome::Status::Undecided) {
    solved = fraction_free_numerators(*written_rows<GmpIntegerWriting, GmpIntegerRows>(operands, form));
  }
  // The right-hand sides were written e times too large.
  solved.determinant *= scaled_q.denominator;
  return solved;
}

}  // namespace ob::control
