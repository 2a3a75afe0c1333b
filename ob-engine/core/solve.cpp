#include "core/solve.h"

#include "core/capability_run.h"
#include "core/formula_path.h"
#include "runtime/work_meter.h"
#include "text/utf8.h"

namespace ob::core {

// Procedures first: a relation with the same key as a procedure is never reached.
Answer solve(const Pack& pack, std::string_view key, const RequestInputs& inputs,
             const std::optional<std::string>& target) {
  const rt::RequestWork request;
  if (find_procedure(pack.procedures, key) != nullptr) return run_capability(pack, key, inputs, target);
  for (const RelationSpec& relation : pack.relations)
    if (relation.key == key) return solve_relation(pack, relation, key, inputs, target);
  return answer_with_status(kInvalidInput, "unknown capability '" + text::echo(key) + "'");
}

}  // namespace ob::core
