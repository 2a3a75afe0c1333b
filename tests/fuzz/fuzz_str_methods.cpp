// The runtime's str methods and the format mini-language with arbitrary texts: random
// Unicode, invalid UTF-8, odd widths and fills. Any error must come back as a PyError; no
// operation may end the process or touch memory it does not own.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/format_spec.h"
#include "runtime/methods.h"
#include "runtime/value.h"

namespace {

using ob::rt::PyValue;
using ob::rt::ValueList;

// Every str method, and names next to them that must be refused cleanly.
constexpr std::string_view kMethodNames[] = {
    "join",    "find",    "upper",   "lower",   "title",    "strip",     "split",   "index",      "count",
    "zfill",   "ljust",   "rjust",   "lstrip",  "rstrip",   "center",    "replace", "isdigit",    "isascii",
    "isalpha", "isupper", "islower", "isspace", "endswith", "translate", "format",  "startswith", "",
};

// Texts stay short so each run stays fast; widths may still ask for large results.
constexpr std::size_t kMaxText = 64;
constexpr std::size_t kMaxItems = 6;

std::string text(FuzzedDataProvider& in) {
  return in.ConsumeRandomLengthString(kMaxText);
}

PyValue integer(FuzzedDataProvider& in) {
  switch (in.ConsumeIntegralInRange(0, 2)) {
    case 0: return PyValue::from_int(in.ConsumeIntegralInRange<std::int64_t>(-70, 70));
    case 1: return PyValue::from_int(in.ConsumeIntegral<std::int64_t>());
    default: return PyValue::from_bigint(ob::rt::BigInt(in.ConsumeIntegral<std::int64_t>()) << 70);
  }
}

PyValue str_value(FuzzedDataProvider& in) {
  return ob::rt::make_str(text(in));
}

ValueList str_items(FuzzedDataProvider& in) {
  ValueList items(in.ConsumeIntegralInRange<std::size_t>(0, kMaxItems));
  for (PyValue& item : items) item = in.ConsumeIntegralInRange(0, 7) == 0 ? integer(in) : str_value(in);
  return items;
}

// A translate table: code points (or other keys) to a code point, a str or None. Keys are
// distinct because each is the next one up.
PyValue table(FuzzedDataProvider& in) {
  std::vector<ob::rt::ValuePair> pairs;
  std::int64_t key = in.ConsumeIntegralInRange<std::int64_t>(-2, 0x10FFFF);
  for (std::size_t n = in.ConsumeIntegralInRange<std::size_t>(0, kMaxItems); n > 0; --n, ++key) {
    PyValue target;
    switch (in.ConsumeIntegralInRange(0, 3)) {
      case 0: target = integer(in); break;
      case 1: target = str_value(in); break;
      case 2: target = PyValue::from_float(1.5); break;
      default: break;  // None deletes the character
    }
    pairs.emplace_back(PyValue::from_int(key), std::move(target));
  }
  return ob::rt::make_dict(std::move(pairs));
}

PyValue argument(FuzzedDataProvider& in) {
  switch (in.ConsumeIntegralInRange(0, 7)) {
    case 0:
    case 1:
    case 2: return str_value(in);
    case 3: return integer(in);
    case 4: return ob::rt::make_tuple(str_items(in));
    case 5: return ob::rt::make_list(str_items(in));
    case 6: return table(in);
    default: return PyValue::none();
  }
}

void call_str_method(FuzzedDataProvider& in) {
  const std::string_view name = in.PickValueInArray(kMethodNames);
  const PyValue receiver = str_value(in);
  ValueList args(in.ConsumeIntegralInRange<std::size_t>(0, 3));
  for (PyValue& arg : args) arg = argument(in);
  (void)ob::rt::call_method(receiver, name, args);
}

PyValue formatted_value(FuzzedDataProvider& in) {
  switch (in.ConsumeIntegralInRange(0, 5)) {
    case 0: return integer(in);
    case 1: return PyValue::from_float(in.ConsumeFloatingPoint<double>());
    case 2:
      return PyValue::from_complex(in.ConsumeFloatingPoint<double>(), in.ConsumeFloatingPoint<double>());
    case 3: {
      const ob::rt::BigInt num(in.ConsumeIntegral<std::int64_t>());
      const std::int64_t den = in.ConsumeIntegral<std::int64_t>();
      return PyValue::from_rational(ob::rt::Rational(num, ob::rt::BigInt(den == 0 ? 1 : den)));
    }
    case 4: return PyValue::from_bool(in.ConsumeBool());
    default: return str_value(in);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  if (in.ConsumeBool()) {
    call_str_method(in);
  } else {
    const PyValue value = formatted_value(in);
    (void)ob::rt::format_value(value, in.ConsumeRandomLengthString(kMaxText));
  }
  return 0;
}
