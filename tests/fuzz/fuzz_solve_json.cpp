// Raw bytes as a request to the JSON solve entry of the built-in model. Whatever the bytes, the
// entry must answer with a JSON object that carries an outcome.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "answer_check.h"
#include "core/solve_json.h"
#include "framework/model_record.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view request(reinterpret_cast<const char*>(data), size);
  ob::fuzz::check_answer(ob::core::engine_solve_json(ob::control::model(), request));
  return 0;
}
