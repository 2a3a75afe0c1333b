#pragma once
// The engine's capability search: a typed query (or a whole question) and a limit in, the
// model's capabilities ranked for it out, as compact JSON text.

#include <cstddef>
#include <string>
#include <string_view>

#include "core/pack.h"

namespace ob::search {

inline constexpr std::size_t kMaxQueryChars = 200;
inline constexpr std::size_t kMaxQueryWords = 12;

// A JSON array of at most `limit` objects {key, name, kind, topic, score, snippet}, best first;
// "[]" when nothing matches. Reads the pack's reading index (built on first use). Never fails.
std::string search_capabilities(const core::Pack& pack, std::string_view query, std::size_t limit);

}  // namespace ob::search
