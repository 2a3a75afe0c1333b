#pragma once
// One number of a question read whole, as it is written: "1 000", "1,000", "3/5" and "5e" are
// each one value, read by the solve entry's own number reading or not at all, never cut down to
// the digits before the break.

#include <cstddef>
#include <optional>
#include <span>
#include <string>

#include "core/request_inputs.h"
#include "words/tokenizer.h"

namespace ob::ask {

struct WrittenNumber {
  std::size_t end;              // one past its last token
  std::string text;             // as written, a blank where blanks were
  std::optional<double> value;  // nothing when the solve entry does not read the whole text

  bool single_token(std::size_t start) const { return end == start + 1; }
};

// The number whose first token is the number token at `start`: its thousands groups ("1 000",
// "1,000"), a ratio ("3/5") and letters written against it that are no unit ("5e").
WrittenNumber read_written_number(std::span<const words::Token> tokens, std::size_t start);

// The value to bind for a pure number: a finite value as a float; one beyond the double range as
// its text, so that the solve entry's gate names it as written.
core::InputValue plain_number_value(const WrittenNumber& number, double value);

}  // namespace ob::ask
