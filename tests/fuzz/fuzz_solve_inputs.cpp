// Structure-aware solve: every run is a well-formed request {"key", "inputs"} for a capability
// of the built-in model, with input names that capability declares. The custom mutator changes
// only input values, adds or drops an optional input, or moves to another capability with
// fresh values (structured_requests.h).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "answer_check.h"
#include "core/solve_json.h"
#include "framework/model_record.h"
#include "json/reader.h"
#include "json/writer.h"
#include "structured_requests.h"

namespace {

using ob::json::Value;

// The capability of a request with no member besides "key" and "inputs".
const ob::core::ProcedureSpec* checked_procedure(const Value& request) {
  const ob::core::ProcedureSpec* procedure = ob::fuzz::declared_procedure(request);
  return procedure != nullptr && request.members().size() == 2 ? procedure : nullptr;
}

}  // namespace

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t max_size,
                                               unsigned int seed) {
  ob::fuzz::Random random(seed);
  std::optional<Value> request = ob::json::read(std::string_view(reinterpret_cast<const char*>(data), size));
  const ob::core::ProcedureSpec* procedure = request ? checked_procedure(*request) : nullptr;
  if (procedure == nullptr || ob::fuzz::one_in(random, 20)) {
    request = ob::fuzz::fresh_request(random);
  } else {
    ob::fuzz::mutate_inputs(random, *procedure, *request->find("inputs"));
  }
  return ob::fuzz::put_text(ob::json::write(*request), data, size, max_size);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::optional<Value> request = ob::json::read(text);
  if (!request || checked_procedure(*request) == nullptr) return -1;  // not kept in the corpus
  ob::fuzz::check_answer(ob::core::engine_solve_json(ob::control::model(), text));
  return 0;
}
