/*
 * Copies the matrix into column-major storage, has LAPACK compute the eigenvalues alone, and joins
 * their real and imaginary parts.
 */
#include "matrix/float_eigenvalues.h"

#include <lapacke.h>

#include <cmath>
#include <cstddef>

namespace ob::control {

std::optional<std::vector<std::complex<double>>> float_eigenvalues(const Matrix& M) {
  const std::size_t n = M.size();
  std::vector<double> entries(n * n);  // column-major, entry (i, j) at i + n j
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = 0; j < n; ++j) {
      if (!std::isfinite(M[i][j])) return std::nullopt;
      entries[i + n * j] = M[i][j];
    }
  std::vector<double> re(n), im(n);
  const lapack_int size = static_cast<lapack_int>(n);
  // An empty matrix skips the call, since LAPACK requires a leading dimension of at least 1, and
  // yields an empty vector. dgeev overwrites entries, which is a copy.
  if (n > 0 && LAPACKE_dgeev(LAPACK_COL_MAJOR, 'N', 'N', size, entries.data(), size, re.data(), im.data(),
                             nullptr, 1, nullptr, 1) != 0) {
    return std::nullopt;
  }
  std::vector<std::complex<double>> eigenvalues;
  for (std::size_t k = 0; k < n; ++k) eigenvalues.emplace_back(re[k], im[k]);
  return eigenvalues;
}

}  // namespace ob::control
