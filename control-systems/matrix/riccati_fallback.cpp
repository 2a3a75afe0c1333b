#include "matrix/riccati_fallback.h"

#include <optional>
#include <utility>

#include "matrix/riccati_refinement.h"
#include "matrix/riccati_schur.h"
#include "matrix/value_access.h"

namespace ob::control {
namespace {

PyValue float_list(const Vector& v) {
  ValueList items;
  for (double x : v) items.push_back(float_value(x));
  return rt::make_list(std::move(items));
}

// (P, K) of the Schur solution, or nothing when the pencil gives none.
rt::Result<std::optional<RiccatiSolution>> schur_solution(const PyValue& A, const PyValue& B,
                                                          const PyValue& Q, const PyValue& R,
                                                          RiccatiForm form) {
  OB_TRY(RiccatiOperands o, read_riccati_operands(A, B, Q, R));
  std::optional<Matrix> P = schur_riccati_solution(o, form);
  if (!P) return std::optional<RiccatiSolution>();
  o.P = std::move(*P);
  o.P = refine_riccati_solution(o, form);
  ValueList rows;
  for (const Vector& row : o.P) rows.push_back(float_list(row));
  return std::optional<RiccatiSolution>(
      RiccatiSolution{rt::make_list(std::move(rows)), float_list(riccati_gain(o, form))});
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
