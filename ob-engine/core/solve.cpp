#include "core/solve.h"

#include "core/capability_run.h"
#include "text/utf8.h"

namespace ob::core {

// A key that names no procedure would go on to the pack's formula relations; that path waits for
// the symbolic layer, so such a key is answered as naming nothing, like any unknown key.
Answer solve(const Pack& pack, std::string_view key, const RequestInputs& inputs,
             const std::optional<std::string>& target) {
  if (find_procedure(pack.procedures, key) != nullptr) return run_capability(pack, key, inputs, target);
  return answer_with_status(kInvalidInput, "unknown capability '" + text::echo(key) + "'");
}

}  // namespace ob::core
