// Raw bytes as a question to the question reader of the built-in model. Whatever the bytes, the
// reader must answer with a JSON object that carries an outcome, without freezing or crashing.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "answer_check.h"
#include "ask/ask_entry.h"
#include "framework/model_record.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view question(reinterpret_cast<const char*>(data), size);
  ob::fuzz::check_answer(ob::ask::engine_ask_json(ob::control::model(), question));
  return 0;
}
