/*
 * Second chances for a Riccati solve, wrapped around its result. One wrapper answers a Riccati
 * refusal with a solution from the Schur form, the other polishes an answer that already exists;
 * both apply the same Newton correction. A new solution replaces the old result only if the
 * solver's own check accepts it, so a rejected attempt leaves the result as it was.
 */
#include "matrix/riccati_fallback.h"

#include <cstddef>
#include <optional>
#include <utility>

#include "framework/runtime_values.h"
#include "matrix/riccati_refinement.h"
#include "matrix/riccati_schur.h"
#include "matrix/value_access.h"

namespace ob::control {
namespace {

// (P, K) of o.P once corrected by Newton steps on its residual, K the gain of the corrected P.
RiccatiSolution refined(const RiccatiOperands& o, RiccatiForm form) {
  const RefinedRiccati solution = refine_riccati_solution(o, form);
  return RiccatiSolution{float_rows(solution.P), float_list(solution.K)};
}

// (P, K) of the Schur solution, or nothing when the pencil gives none.
rt::Result<std::optional<RiccatiSolution>> schur_solution(const PyValue& A, const PyValue& B,
                                                          const PyValue& Q, const PyValue& R,
                                                          RiccatiForm form) {
  OB_TRY(RiccatiOperands o, read_riccati_operands(A, B, Q, R));
  std::optional<Matrix> P = schur_riccati_solution(o, form);
  // An empty optional means that the pencil gave no P, which is not an error; the caller then
  // keeps its refusal.
  if (!P) return std::optional<RiccatiSolution>();
  o.P = std::move(*P);
  return std::optional<RiccatiSolution>(refined(o, form));
}

}  // namespace

rt::Result<RiccatiSolution> with_schur_fallback(rt::Result<RiccatiSolution> solution, const PyValue& A,
                                                const PyValue& B, const PyValue& Q, const PyValue& R,
                                                RiccatiForm form, SolutionCheck check) {
  // Errors of another kind, such as an uncontrollable pair, pass through without a Schur solve.
  if (solution.ok() || !is_riccati_unsolved(solution.error())) return solution;
  OB_TRY(std::optional<RiccatiSolution> fallback, schur_solution(A, B, Q, R, form));
  // The first refusal is returned here, not the check's error, so the caller sees why the
  // iteration itself failed.
  if (!fallback || !check(A, B, Q, R, *fallback).ok()) return solution;
  return std::move(*fallback);
}

rt::Result<RiccatiSolution> with_refinement(rt::Result<RiccatiSolution> solution, const PyValue& A,
                                            const PyValue& B, const PyValue& Q, const PyValue& R,
                                            RiccatiForm form, SolutionCheck check) {
  if (!solution.ok()) return solution;
  OB_TRY(RiccatiOperands o, read_riccati_operands(A, B, Q, R));
  OB_TRY(Matrix P, float_matrix(solution.value().P));
  // o.P starts as n x n zeros and takes the solution's leading block, the point from which the
  // correction starts.
  for (std::size_t i = 0; i < o.n; ++i)
    for (std::size_t j = 0; j < o.n; ++j) o.P[i][j] = P[i][j];
  RiccatiSolution corrected = refined(o, form);
  // A correction can end in a worse P on an ill-conditioned equation; the uncorrected answer,
  // accepted before, then stands.
  if (!check(A, B, Q, R, corrected).ok()) return solution;
  return corrected;
}

}  // namespace ob::control
