/*
 * Clears the denominators of a square Fraction matrix in three stages: flatten it row by row,
 * multiply by the least common denominator, then narrow to 128-bit integers if every value fits.
 */
#include "matrix/fast_paths/scaled_integers.h"

#include <utility>

namespace ob::control {

std::optional<std::vector<const rt::Rational*>> square_fractions(const rt::PyValue& A) {
  if (!A.is(rt::Kind::List) || A.as_list().empty()) return std::nullopt;
  const std::size_t n = A.as_list().size();
  std::vector<const rt::Rational*> fractions;
  fractions.reserve(n * n);
  for (const rt::PyValue& row : A.as_list()) {
    if (!row.is(rt::Kind::List) || row.as_list().size() != n) return std::nullopt;
    for (const rt::PyValue& x : row.as_list()) {
      if (!x.is(rt::Kind::Fraction)) return std::nullopt;
      // Stores the address of the list's own Fraction, so the list must outlive the vector.
      fractions.push_back(&x.as_fraction());
    }
  }
  return fractions;
}

ScaledIntegers scaled_to_integers(const std::vector<const rt::Rational*>& fractions) {
  ScaledIntegers scaled;
  mpz_ptr d = scaled.denominator.get_mpz_t();
  // d starts at 1, so integer entries or no entries leave it 1.
  for (const rt::Rational* x : fractions) mpz_lcm(d, d, x->get_den_mpz_t());
  scaled.entries.reserve(fractions.size());
  for (const rt::Rational* x : fractions) {
    mpz_class& integer = scaled.entries.emplace_back();
    // The division is exact because d is a multiple of each denominator: with 1/4 and 5/6, d is 12
    // and the entries become 3 and 10.
    mpz_divexact(integer.get_mpz_t(), d, x->get_den_mpz_t());
    integer *= x->get_num();
  }
  return scaled;
}

std::optional<MachineScaledIntegers> on_machine_integers(const ScaledIntegers& scaled) {
  MachineScaledIntegers machine;
  const std::optional<Int128> d = machine_integer(scaled.denominator);
  if (!d) return std::nullopt;
  machine.denominator = *d;
  machine.entries.reserve(scaled.entries.size());
  for (const mpz_class& x : scaled.entries) {
    const std::optional<Int128> entry = machine_integer(x);
    if (!entry) return std::nullopt;
    machine.entries.push_back(*entry);
  }
  return machine;
}

}  // namespace ob::control
