#pragma once
// Well-formed solve requests {"key", "inputs"} for the capabilities of the built-in model, and
// the mutations that change only their input values (by each input's declared type, or byte by
// byte through libFuzzer), add or drop an optional input. The structure-aware targets use them
// so that the fuzzer spends its time inside the procedures rather than in the JSON reader.

#include <cstddef>
#include <cstdint>
#include <random>
#include <string_view>

#include "core/pack.h"
#include "json/json_value.h"

namespace ob::fuzz {

using Random = std::minstd_rand;

std::size_t below(Random& random, std::size_t n);  // uniform in [0, n)
bool one_in(Random& random, std::size_t n);

// A number of any kind a user or a file may send: the double range's edges, texts with units,
// garbage, nulls and booleans.
json::Value any_number(Random& random);

// The capability named by the request's "key" when its "inputs" object holds only inputs that
// capability declares; null otherwise (other members are the caller's to judge).
const core::ProcedureSpec* declared_procedure(const json::Value& request);

// A request for a capability picked at random, with values for its required inputs and for
// some of its optional ones.
json::Value fresh_request(Random& random);

// One change to the inputs object of a request for this capability.
void mutate_inputs(Random& random, const core::ProcedureSpec& procedure, json::Value& inputs);

// The value's JSON text put through libFuzzer's byte mutations; the value itself when the
// result is no longer JSON.
json::Value byte_mutated(const json::Value& value);

// Puts the text into libFuzzer's buffer and gives its size; the buffer stays as it was (size)
// when the text does not fit.
std::size_t put_text(std::string_view text, std::uint8_t* data, std::size_t size, std::size_t max_size);

}  // namespace ob::fuzz
