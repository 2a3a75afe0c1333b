#pragma once
// An mpf written exactly, for test tables and golden files: "nan", "inf", "-inf", "0", "-0", or
// an odd hexadecimal mantissa times a power of two, such as "-0x1fp-3" (-31/8).

#include <optional>
#include <string>
#include <string_view>

#include "runtime/mpf.h"

namespace ob::rt::testing {

// Nothing when the text is not of that form.
std::optional<Mpf> mpf_from_exact_text(std::string_view text);
std::string mpf_exact_text(const Mpf& value);

}  // namespace ob::rt::testing
