#pragma once
// The texts the runtime makes of values: Python's repr, shortest float text,
// big-integer decimal text with its 4300-digit limit, significant-digit text.

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/value.h"

namespace ob::rt {

inline constexpr std::size_t kMaxIntStrDigits = 4300;

std::string value_repr(const PyValue& value);  // never fails
std::string str_repr(std::string_view utf8);
std::string float_repr(double x);
Result<std::string> int_to_decimal(const BigInt& value);
// x with n significant digits in Python's "g" style (as format(x, ".{n}g")).
std::string format_sig_digits(double x, std::uint64_t n);

}  // namespace ob::rt
