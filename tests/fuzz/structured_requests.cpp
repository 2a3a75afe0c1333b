/*
 * Builds and mutates solve requests as JSON values, so that a fuzz target's custom mutator works
 * on requests that name a real capability and its declared inputs. A mutator parses its buffer,
 * asks declared_procedure whether the result is usable, then calls either fresh_request or
 * mutate_inputs, and stores the written text with put_text. Values come from typed_value, which
 * picks a shape by the input's declared type and falls back to any_number. Choices made here draw
 * on the caller's generator, while byte_mutated leaves its choices to libFuzzer.
 */
#include "structured_requests.h"

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "framework/model_record.h"
#include "json/reader.h"
#include "json/writer.h"

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t max_size);

namespace ob::fuzz {
namespace {

using core::InputSpec;
using core::ProcedureSpec;
using json::Value;

const core::Pack& pack() {
  return control::model();
}

// Edges of the double range, signed zeros, integers past 64 bits and past the double range.
constexpr const char* kNumberTexts[] = {
    "0",
    "-0",
    "1",
    "-1",
    "0.5",
    "2",
    "1e-300",
    "5e-324",
    "1e308",
    "-1e308",
    "1.7976931348623157e308",
    "2.2250738585072014e-308",
    "123456789012345678901234567890",
    "1e400",
    "-1e400",
    "1e-400",
    "9007199254740993",
    "-9223372036854775808",
    "18446744073709551616",
};
// Texts a user may type in a number field: units, special words, grouping, garbage.
constexpr const char* kNumberStrings[] = {
    "nan",   "inf",  "-inf", "1e3 rad/s", "2 ms",     "3 km/h", "",    " ",    "abc",    "1,000",
    "1 000", "0x10", "1/2",  "\u221e",    "5 \u00b0", "1e999",  "--1", "1..2", "[1, 2]", "\xff\xfe",
};

// Lengths around the declared bounds, and a little past them.
std::size_t length(Random& random, const InputSpec& spec) {
  // With no declared maximum, most is 10: one time in three the length is 0 to 10, otherwise 1 to
  // 4, so empty and overlong lists occur but short ones dominate.
  const std::size_t most = spec.max_length.value_or(8) + 2;
  return one_in(random, 3) ? below(random, most + 1) : 1 + below(random, 4);
}

Value vector(Random& random, const InputSpec& spec) {
  Value items = Value::array();
  for (std::size_t n = length(random, spec); n > 0; --n) {
    // Now and then an entry is itself a one-element array, a nesting that a flat list should not
    // have.
    items.push_back(one_in(random, 30) ? Value::array({any_number(random)}) : any_number(random));
  }
  return items;
}

Value matrix(Random& random, const InputSpec& spec) {
  // The remainder keeps a matrix to at most 6 rows, whatever maximum is declared. Columns equal
  // rows three times in four, so most matrices start out square.
  const std::size_t rows = length(random, spec) % 7;
  const std::size_t columns = one_in(random, 4) ? below(random, 7) : rows;
  Value matrix = Value::array();
  for (std::size_t r = 0; r < rows; ++r) {
    Value row = Value::array();
    const std::size_t width = one_in(random, 20) ? below(random, 7) : columns;  // now and then ragged
    for (std::size_t c = 0; c < width; ++c) row.push_back(any_number(random));
    // One row in forty is replaced by a bare value, giving an array that mixes rows and scalars.
    matrix.push_back(one_in(random, 40) ? any_number(random) : row);
  }
  return matrix;
}

Value choice(Random& random, const InputSpec& spec) {
  if (!spec.choices.empty() && !one_in(random, 4))
    return Value::string(spec.choices[below(random, spec.choices.size())]);
  return one_in(random, 2) ? Value::string("pid") : any_number(random);
}

Value typed_value(Random& random, const InputSpec& spec) {
  if (spec.type == "vector") return vector(random, spec);
  if (spec.type == "matrix") return matrix(random, spec);
  if (spec.type == "choice") return choice(random, spec);
  // Two times in three this gives a whole number from -3 to 20; otherwise the input gets
  // any_number, which may be a fraction, a text or null.
  if (spec.type == "integer" && !one_in(random, 3))
    return Value::number(static_cast<std::int64_t>(below(random, 24)) - 3);
  return any_number(random);
}

}  // namespace

// The argument must be at least 1: with 0, n - 1 wraps around and the result could be any size_t,
// which callers would use as an index. They check for empty lists first.
std::size_t below(Random& random, std::size_t n) {
  return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
}

bool one_in(Random& random, std::size_t n) {
  return below(random, n) == 0;
}

Value any_number(Random& random) {
  switch (below(random, 6)) {
    case 0: return Value::number(kNumberTexts[below(random, std::size(kNumberTexts))]);
    case 1: return Value::string(kNumberStrings[below(random, std::size(kNumberStrings))]);
    case 2: {
      // A finite double of any magnitude, printed so that it reads back exactly.
      std::uint64_t bits = random() ^ (static_cast<std::uint64_t>(random()) << 31) ^
                           (static_cast<std::uint64_t>(random()) << 62);
      // The generator yields 31 bits a call, so three draws shifted by 0, 31 and 62 fill all 64
      // bits. An infinity or NaN fails x - x == 0 and becomes 0.25, since JSON has no text for
      // either.
      double x = 0;
      std::memcpy(&x, &bits, sizeof x);
      if (!(x - x == 0)) x = 0.25;
      char text[32];
      std::snprintf(text, sizeof text, "%.17g", x);
      return Value::number(text);
    }
    case 3: return Value::number(static_cast<std::int64_t>(below(random, 41)) - 20);
    case 4: return one_in(random, 2) ? Value() : Value::boolean(one_in(random, 2));
    default:
      // The second draw is appended as digits without padding: 12 and 5 give 12.5, not 12.005.
      return Value::number(std::to_string(below(random, 2000)) + "." + std::to_string(below(random, 1000)));
  }
}

// A non-null result also promises that "inputs" exists and is an object, which lets mutators
// dereference find("inputs") unchecked.
const ProcedureSpec* declared_procedure(const Value& request) {
  const Value* key = request.is_object() ? request.find("key") : nullptr;
  if (key == nullptr || !key->is_string()) return nullptr;
  const ProcedureSpec* procedure = core::find_procedure(pack().procedures, key->as_string());
  const Value* inputs = procedure != nullptr ? request.find("inputs") : nullptr;
  if (inputs == nullptr || !inputs->is_object()) return nullptr;
  for (const auto& [name, value] : inputs->members()) {
    if (core::find_input(*procedure, name) == nullptr) return nullptr;
  }
  return procedure;
}

Value fresh_request(Random& random) {
  const ProcedureSpec& procedure = pack().procedures[below(random, pack().procedures.size())];
  Value inputs = Value::object();
  for (const InputSpec& spec : procedure.inputs) {
    // Names come from the specification itself, so the request passes declared_procedure, though a
    // required input may still hold null or a value of the wrong type.
    if (spec.required || one_in(random, 2)) inputs.set(spec.symbol, typed_value(random, spec));
  }
  return Value::object({{"key", Value::string(procedure.key)}, {"inputs", std::move(inputs)}});
}

Value byte_mutated(const Value& value) {
  std::string text = json::write(value);
  // The spare 64 bytes let the mutation grow the text. A 5-byte text sits in a 69-byte buffer, is
  // passed as size 5 with limit 69, and the string is then cut to the size returned.
  const std::size_t room = text.size() + 64;
  text.resize(room);
  text.resize(LLVMFuzzerMutate(reinterpret_cast<std::uint8_t*>(text.data()), room - 64, room));
  std::optional<Value> mutated = json::read(text);
  return mutated ? *mutated : value;
}

void mutate_inputs(Random& random, const ProcedureSpec& procedure, Value& inputs) {
  if (procedure.inputs.empty()) return;
  // One declared input is picked and exactly one thing happens to it: an absent one is added, an
  // optional one is sometimes dropped, and otherwise its value changes in part or as a whole.
  const InputSpec& spec = procedure.inputs[below(random, procedure.inputs.size())];
  Value* current = inputs.find(spec.symbol);
  if (current == nullptr) {
    inputs.set(spec.symbol, typed_value(random, spec));
  } else if (!spec.required && one_in(random, 8)) {
    std::erase_if(inputs.members(), [&](const auto& member) { return member.first == spec.symbol; });
  } else if (current->is_array() && !current->items().empty() && one_in(random, 2)) {
    Value& item = current->items()[below(random, current->items().size())];
    // A non-empty nested array, such as a matrix row, is replaced whole by a new list whose length
    // may differ from its neighbours', so this can make a matrix ragged.
    item = item.is_array() && !item.items().empty() ? vector(random, spec) : any_number(random);
  } else {
    *current = one_in(random, 2) ? typed_value(random, spec) : byte_mutated(*current);
  }
}

std::size_t put_text(std::string_view text, std::uint8_t* data, std::size_t size, std::size_t max_size) {
  // Returning the old size along with the untouched bytes leaves libFuzzer with its previous input
  // rather than a truncated JSON text.
  if (text.size() > max_size) return size;
  std::memcpy(data, text.data(), text.size());
  return text.size();
}

}  // namespace ob::fuzz
