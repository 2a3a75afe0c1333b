#pragma once
// The largest str a method builds. Results whose size the caller controls (a justification
// width, a replacement or a separator repeated many times) are refused before they are
// built, so an enormous request is a runtime error rather than an allocation failure.
// The bound stays well inside ICU's 32-bit lengths, since a case mapping may triple a text.

#include <cstddef>
#include <cstdint>

#include "runtime/error.h"

namespace ob::rt {

inline constexpr std::size_t kMaxStrBytes = std::size_t{1} << 28;

// Refuses a result of base + count * unit bytes beyond kMaxStrBytes (computed without overflow).
inline Status check_str_size(std::size_t base, std::uint64_t count = 0, std::size_t unit = 0) {
  const bool fits = base <= kMaxStrBytes && (unit == 0 || count <= (kMaxStrBytes - base) / unit);
  if (fits) return Ok{};
  return PyError::unsupported("a str beyond 2**28 bytes");
}

}  // namespace ob::rt
