// The formula reader with arbitrary texts: random Unicode, invalid UTF-8, deep brackets,
// huge numbers and powers. Every text must come back as an expression (whose text can be
// printed) or as one of the reader's fixed messages, without ending the process.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "formula/read_formula.h"
#include "symbolic/printer.h"

namespace {

// The reader's messages: exact texts, and the start of those that quote the formula or a name.
constexpr std::string_view kExactMessages[] = {
    "the expression is missing or too long", "the expression is too complex",
    "division by zero in the expression",    "exponents are limited to 64 in size",
    "the expression is undefined",           "the expression is longer than 300 characters",
};
constexpr std::string_view kQuotingMessages[] = {"cannot read the expression ", "unsupported syntax in ",
                                                 "unknown name "};

bool is_reader_message(std::string_view message) {
  for (std::string_view exact : kExactMessages)
    if (message == exact) return true;
  for (std::string_view start : kQuotingMessages)
    if (message.starts_with(start)) return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  auto read = ob::formula::read_formula(text);
  if (read.ok()) {
    (void)ob::sym::expr_to_text(read.value());
  } else if (!is_reader_message(read.error())) {
    __builtin_trap();
  }
  return 0;
}
