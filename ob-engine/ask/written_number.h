#pragma once
// One number of a question read whole, as it is written: "1 000", "1,000", "3/5", "5e", "0,6",
// "2*pi*50" and "5 x 10^3" are each one value, read by the solve entry's own number reading or
// not at all, never cut down to the digits before the break.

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

// The number alone with its thousands groups ("1 000", "1,000"), as one entry of a run of
// numbers reads it.
WrittenNumber read_number_entry(std::span<const words::Token> tokens, std::size_t start);

// The value whose first token is the one at `start` (a number, a root sign written against one,
// or a word that opens an expression): the number with its thousands groups, and whatever is
// written against it or joined to it by an operator ("3/5", "5e", "0,6", "10²", "√2", "sqrt(2)",
// "5 x 10^3"). A unit ends it.
WrittenNumber read_written_number(std::span<const words::Token> tokens, std::size_t start);

// The first token of a number as written: a number token, or a root sign written against one
// ("√2"); the number token under a root sign is not ("2" of "√2").
bool starts_written_number(std::span<const words::Token> tokens, std::size_t p);

// "*", "/", "^", "-" or "+" ("×" and "·" arrive as "*").
bool is_arithmetic_operator(const words::Token& token);

// A word that opens an expression written against it: a call "sqrt(2)" or "pi/4".
bool starts_written_expression(std::span<const words::Token> tokens, std::size_t p);

// The value to bind for a pure number: a finite value as a float; one beyond the double range or
// a nonzero one below its normal numbers as its text, so that the solve entry's gate names it as
// written.
core::InputValue plain_number_value(const WrittenNumber& number, double value);

// The value of an input given as a plain number, an integer or not; nothing for any other value.
std::optional<double> plain_number_of(const core::InputValue& value);
// The input's value is that plain number.
bool same_plain_number(const core::InputValue& value, double number);

}  // namespace ob::ask
