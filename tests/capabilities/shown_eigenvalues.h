#pragma once
// Eigenvalues (or poles) of an answer against a high-precision golden, each against its own size:
// within the rounding of the 12 digits it is shown with, and an allowance of the golden's.

#include <complex>
#include <string>
#include <vector>

#include "json/json_value.h"

namespace ob::capability_tests {

// The numbers of a JSON list text, and the complex numbers of a list of [re, im] pairs.
std::vector<double> golden_numbers(const std::string& text);
std::vector<std::complex<double>> golden_complex(const std::string& text);

// What is wrong with the shown eigenvalues (numbers, or objects with "re" and "im"), or nothing:
// each expected one must have its own shown one (the nearest not yet taken) within half a unit
// of the twelfth digit of each shown part (1e-12 of the modulus for a part shown as 0.0), plus
// its allowance (absolute), plus 1e-15 of its modulus for the golden's own doubles.
std::string eigenvalue_fault(const json::Value& shown, const std::vector<std::complex<double>>& expected,
                             const std::vector<double>& allowances);

}  // namespace ob::capability_tests
