/*
 * Times JSON parsing and serialising separately on one generated document, reporting both as byte
 * throughput. The document is built as a value tree and written to text; the read benchmark parses
 * that text, and the write benchmark parses it once and then serialises the resulting tree
 * repeatedly. Building the document stays outside both timed loops.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "json/reader.h"
#include "json/writer.h"

namespace {

// A document of about 100 KB shaped like the engine's answers: records of names, units,
// numbers in several written forms, nested lists and escaped, non-ASCII text.
std::string answer_document() {
  ob::json::Array records;
  for (int i = 0; i < 490; ++i) {
    std::string n = std::to_string(i);
    ob::json::Value record = ob::json::Value::object();
    record.set("key", ob::json::Value::string("ctrl_capability_" + n));
    record.set("name", ob::json::Value::string("Gain margin \xe2\x89\x88 \"" + n + "\" dB\n"));
    // Passing text fixes the written form, trailing zero and exponent included: i = 3 gives
    // 3.50e-3 here and the integer 23757 on the next line.
    record.set("si", ob::json::Value::number(n + ".50e-3"));
    record.set("value", ob::json::Value::number(std::int64_t{i} * 7919));
    // The list holds edge cases: a negative zero, a magnitude beyond the range of a double, a
    // boolean that alternates between records, and a default-constructed value.
    record.set("values",
               ob::json::Value::array({ob::json::Value::number("-0"), ob::json::Value::number("1e400"),
                                       ob::json::Value::number("3.14159265358979"),
                                       ob::json::Value::boolean(i % 2 == 0), ob::json::Value()}));
    record.set("unit", ob::json::Value::object({{"symbol", ob::json::Value::string("rad/s")},
                                                {"kind", ob::json::Value::string("angular velocity")}}));
    records.push_back(std::move(record));
  }
  return ob::json::write(ob::json::Value::array(std::move(records)), ob::json::Separators::Python);
}

void BM_JsonRead(benchmark::State& state) {
  const std::string text = answer_document();
  for (auto _ : state) {
    std::optional<ob::json::Value> value = ob::json::read(text);
    benchmark::DoNotOptimize(value);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_JsonRead);

void BM_JsonWrite(benchmark::State& state) {
  // The loop dereferences this without a test, so the reader must accept whatever answer_document
  // produces.
  const std::optional<ob::json::Value> value = ob::json::read(answer_document());
  std::size_t written = 0;
  for (auto _ : state) {
    std::string text = ob::json::write(*value);
    // The same tree is written each time, so the last length stands for every iteration in the
    // byte total.
    written = text.size();
    benchmark::DoNotOptimize(text);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(written));
}
BENCHMARK(BM_JsonWrite);

}  // namespace
