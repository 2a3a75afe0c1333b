/*
 * Turns JSON text into golden real or complex numbers and pairs each expected eigenvalue with a
 * shown one, returning text about the first that misses its tolerance, or an empty string.
 */
#include "shown_eigenvalues.h"

#include <cmath>
#include <cstddef>
#include <sstream>

#include "solve_answers.h"

namespace ob::capability_tests {
namespace {

double number(const json::Value& v) {
  return v.to_double().value_or(NAN);
}

std::complex<double> shown_value(const json::Value& v) {
  if (!v.is_object()) return {number(v), 0.0};
  return {number(*v.find("re")), number(*v.find("im"))};
}

// Half a unit of the twelfth significant digit of a part shown as x; a part shown as 0.0 lies
// within 1e-12 of the modulus.
double part_rounding(double x, double modulus) {
  // The logarithm of zero is minus infinity, which would make the tolerance zero, so a zero part
  // is measured against the modulus.
  if (x == 0.0) return 1e-12 * modulus;
  // For 123.4 the floor of the logarithm is 2, so the twelfth digit is worth 1e-9 and half of it
  // is 5e-10.
  return 0.5 * std::pow(10.0, std::floor(std::log10(std::fabs(x))) - 11.0);
}

}  // namespace

std::vector<double> golden_numbers(const std::string& text) {
  const json::Value list = parse(text);
  std::vector<double> values;
  for (const json::Value& v : list.items()) values.push_back(number(v));
  return values;
}

std::vector<std::complex<double>> golden_complex(const std::string& text) {
  const json::Value pairs = parse(text);
  std::vector<std::complex<double>> values;
  for (const json::Value& pair : pairs.items())
    values.emplace_back(number(pair.items()[0]), number(pair.items()[1]));
  return values;
}

std::string eigenvalue_fault(const json::Value& shown, const std::vector<std::complex<double>>& expected,
                             const std::vector<double>& allowances) {
  std::vector<std::complex<double>> values;
  for (const json::Value& v : shown.items()) values.push_back(shown_value(v));
  // Equal lengths keep allowances[k] in range and leave an untaken value for each expected one, so
  // best is a valid index after the search.
  if (values.size() != expected.size() || allowances.size() != expected.size()) return "count";
  std::vector<bool> taken(values.size(), false);
  for (std::size_t k = 0; k < expected.size(); ++k) {
    const std::complex<double> want = expected[k];
    std::size_t best = values.size();
    for (std::size_t j = 0; j < values.size(); ++j)
      if (!taken[j] && (best == values.size() || std::abs(values[j] - want) < std::abs(values[best] - want)))
        best = j;
    // A taken value cannot serve again, so a double eigenvalue must be shown twice.
    taken[best] = true;
    const double size = std::abs(want);
    const double rounding =
        std::hypot(part_rounding(values[best].real(), size), part_rounding(values[best].imag(), size));
    const double error = std::abs(values[best] - want);
    // Negating the comparison makes a NaN error count as a fault, where a plain greater-than test
    // would let it pass.
    if (!(error <= rounding + allowances[k] + 1e-15 * size)) {
      std::ostringstream out;
      out.precision(17);
      out << want << " shown as " << values[best] << ": off by " << error << ", beyond its 12 digits ("
          << rounding << ") and " << allowances[k];
      return out.str();
    }
  }
  return "";
}

}  // namespace ob::capability_tests
