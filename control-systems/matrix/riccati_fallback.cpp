#include "matrix/riccati_fallback.h"

#include <optional>
#include <utility>

#include "framework/runtime_values.h"
#include "matrix/riccati_refinement.h"
#include "matrix/riccati_schur.h"
#include "matrix/value_access.h"

namespace ob::control {
namespace {

// (P, K) of the Schur solution, or nothing when the pencil gives none.
rt::Result<std::optional<RiccatiSolution>> schur_solution(const PyValue& A, const PyValue& B,
                                                          const PyValue& Q, const PyValue& R,
                                                          RiccatiForm form) {
  OB_TRY(RiccatiOperands o, read_riccati_operands(A, B, Q, R));
  std::optional<Matrix> P = schur_riccati_solution(o, form);
  if (!P) return std::optional<RiccatiSolution>();
  o.P = std::move(*P);
  o.P = refine_riccati_solution(o, form);
  return std::optional<RiccatiSolution>(RiccatiSolution{float_rows(o.P), float_list(riccati_gain(o, form))});
}

}  // namespace

rt::Result<RiccatiSolution> with_schur_fallback(rt::Result<RiccatiSolution> solution, const PyValue& A,
                                                const PyValue& B, const PyValue& Q, const PyValue& R,
                                                RiccatiForm form, SolutionCheck check) {
  if (solution.ok() || !is_riccati_unsolved(solution.error())) return solution;
  OB_TRY(std::optional<RiccatiSolution> fallback, schur_solution(A, B, Q, R, form));
  if (!fallback || !check(A, B, Q, R, *fallback).ok()) return solution;
  return std::move(*fallback);
}

}  // namespace ob::control
