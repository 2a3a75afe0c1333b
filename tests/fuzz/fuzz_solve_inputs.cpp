// Structure-aware solve: every run is a well-formed request {"key", "inputs"} for a capability
// of the built-in model, with input names that capability declares. The custom mutator changes
// only input values (by the input's declared type, or byte by byte through libFuzzer), adds or
// drops an optional input, or moves to another capability with fresh values, so the fuzzer
// spends its time inside the procedures rather than in the JSON reader.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "answer_check.h"
#include "core/pack.h"
#include "core/solve_json.h"
#include "framework/model_record.h"
#include "json/reader.h"
#include "json/writer.h"

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t max_size);

namespace {

using ob::core::InputSpec;
using ob::core::ProcedureSpec;
using ob::json::Value;
using Random = std::minstd_rand;

const ob::core::Pack& pack() {
  return ob::control::model();
}

std::size_t below(Random& random, std::size_t n) {
  return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
}

bool one_in(Random& random, std::size_t n) {
  return below(random, n) == 0;
}

// ---- Values by declared type ----

// Edges of the double range, signed zeros, integers past 64 bits and past the double range.
constexpr const char* kNumberTexts[] = {
    "0",     "-0",    "1",         "-1",      "0.5",       "2",       "1e-300",    "5e-324",
    "1e308", "-1e308", "1.7976931348623157e308", "2.2250738585072014e-308", "123456789012345678901234567890",
    "1e400", "-1e400", "1e-400",   "9007199254740993", "-9223372036854775808", "18446744073709551616",
};
// Texts a user may type in a number field: units, special words, grouping, garbage.
constexpr const char* kNumberStrings[] = {
    "nan", "inf", "-inf", "1e3 rad/s", "2 ms", "3 km/h", "", " ", "abc", "1,000", "1 000", "0x10", "1/2", "\u221e",
    "5 \u00b0", "1e999", "--1", "1..2", "[1, 2]", "\xff\xfe",
};

Value number(Random& random) {
  switch (below(random, 6)) {
    case 0: return Value::number(kNumberTexts[below(random, std::size(kNumberTexts))]);
    case 1: return Value::string(kNumberStrings[below(random, std::size(kNumberStrings))]);
    case 2: {
      // A finite double of any magnitude, printed so that it reads back exactly.
      std::uint64_t bits = random() ^ (static_cast<std::uint64_t>(random()) << 31) ^
                           (static_cast<std::uint64_t>(random()) << 62);
      double x = 0;
      std::memcpy(&x, &bits, sizeof x);
      if (!(x - x == 0)) x = 0.25;
      char text[32];
      std::snprintf(text, sizeof text, "%.17g", x);
      return Value::number(text);
    }
    case 3: return Value::number(static_cast<std::int64_t>(below(random, 41)) - 20);
    case 4: return one_in(random, 2) ? Value() : Value::boolean(one_in(random, 2));
    default: return Value::number(std::to_string(below(random, 2000)) + "." + std::to_string(below(random, 1000)));
  }
}

// Lengths around the declared bounds, and a little past them.
std::size_t length(Random& random, const InputSpec& spec) {
  const std::size_t most = spec.max_length.value_or(8) + 2;
  return one_in(random, 3) ? below(random, most + 1) : 1 + below(random, 4);
}

Value vector(Random& random, const InputSpec& spec) {
  Value items = Value::array();
  for (std::size_t n = length(random, spec); n > 0; --n) {
    items.push_back(one_in(random, 30) ? Value::array({number(random)}) : number(random));
  }
  return items;
}

Value matrix(Random& random, const InputSpec& spec) {
  const std::size_t rows = length(random, spec) % 7;
  const std::size_t columns = one_in(random, 4) ? below(random, 7) : rows;
  Value matrix = Value::array();
  for (std::size_t r = 0; r < rows; ++r) {
    Value row = Value::array();
    const std::size_t width = one_in(random, 20) ? below(random, 7) : columns;  // now and then ragged
    for (std::size_t c = 0; c < width; ++c) row.push_back(number(random));
    matrix.push_back(one_in(random, 40) ? number(random) : row);
  }
  return matrix;
}

Value choice(Random& random, const InputSpec& spec) {
  if (!spec.choices.empty() && !one_in(random, 4)) return Value::string(spec.choices[below(random, spec.choices.size())]);
  return one_in(random, 2) ? Value::string("pid") : number(random);
}

Value typed_value(Random& random, const InputSpec& spec) {
  if (spec.type == "vector") return vector(random, spec);
  if (spec.type == "matrix") return matrix(random, spec);
  if (spec.type == "choice") return choice(random, spec);
  if (spec.type == "integer" && !one_in(random, 3)) return Value::number(static_cast<std::int64_t>(below(random, 24)) - 3);
  return number(random);
}

// ---- Requests ----

const ProcedureSpec* procedure_of(const Value& request) {
  const Value* key = request.is_object() ? request.find("key") : nullptr;
  if (key == nullptr || !key->is_string()) return nullptr;
  return ob::core::find_procedure(pack().procedures, key->as_string());
}

// The capability of a well-formed request whose inputs the capability all declares.
const ProcedureSpec* checked_procedure(const Value& request) {
  const ProcedureSpec* procedure = procedure_of(request);
  const Value* inputs = procedure != nullptr ? request.find("inputs") : nullptr;
  if (inputs == nullptr || !inputs->is_object() || request.members().size() != 2) return nullptr;
  for (const auto& [name, value] : inputs->members()) {
    if (ob::core::find_input(*procedure, name) == nullptr) return nullptr;
  }
  return procedure;
}

Value fresh_request(Random& random) {
  const ProcedureSpec& procedure = pack().procedures[below(random, pack().procedures.size())];
  Value inputs = Value::object();
  for (const InputSpec& spec : procedure.inputs) {
    if (spec.required || one_in(random, 2)) inputs.set(spec.symbol, typed_value(random, spec));
  }
  return Value::object({{"key", Value::string(procedure.key)}, {"inputs", std::move(inputs)}});
}

// The value's JSON text put through libFuzzer's byte mutations; the value itself when the
// result is no longer JSON.
Value byte_mutated(const Value& value) {
  std::string text = ob::json::write(value);
  const std::size_t room = text.size() + 64;
  text.resize(room);
  text.resize(LLVMFuzzerMutate(reinterpret_cast<std::uint8_t*>(text.data()), room - 64, room));
  std::optional<Value> mutated = ob::json::read(text);
  return mutated ? *mutated : value;
}

void mutate_inputs(Random& random, const ProcedureSpec& procedure, Value& inputs) {
  if (procedure.inputs.empty()) return;
  const InputSpec& spec = procedure.inputs[below(random, procedure.inputs.size())];
  Value* current = inputs.find(spec.symbol);
  if (current == nullptr) {
    inputs.set(spec.symbol, typed_value(random, spec));
  } else if (!spec.required && one_in(random, 8)) {
    std::erase_if(inputs.members(), [&](const auto& member) { return member.first == spec.symbol; });
  } else if (current->is_array() && !current->items().empty() && one_in(random, 2)) {
    Value& item = current->items()[below(random, current->items().size())];
    item = item.is_array() && !item.items().empty() ? vector(random, spec) : number(random);
  } else {
    *current = one_in(random, 2) ? typed_value(random, spec) : byte_mutated(*current);
  }
}

}  // namespace

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t max_size,
                                               unsigned int seed) {
  Random random(seed);
  std::optional<Value> request = ob::json::read(std::string_view(reinterpret_cast<const char*>(data), size));
  const ProcedureSpec* procedure = request ? checked_procedure(*request) : nullptr;
  if (procedure == nullptr || one_in(random, 20)) {
    request = fresh_request(random);
  } else {
    mutate_inputs(random, *procedure, *request->find("inputs"));
  }
  const std::string text = ob::json::write(*request);
  if (text.size() > max_size) return size;
  std::memcpy(data, text.data(), text.size());
  return text.size();
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::optional<Value> request = ob::json::read(text);
  if (!request || checked_procedure(*request) == nullptr) return -1;  // not kept in the corpus
  ob::fuzz::check_answer(ob::core::engine_solve_json(pack(), text));
  return 0;
}
