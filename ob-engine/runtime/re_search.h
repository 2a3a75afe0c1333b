#pragma once
// What the re module's matching, splitting and substitution share: positions and the
// iteration over successive matches.

#include <cstdint>
#include <string_view>
#include <vector>

#include "runtime/re_module.h"

namespace ob::rt::re {

// The byte offset of character position pos: clamped to the text, a negative pos counts as 0.
std::size_t byte_offset_of_position(std::string_view text, std::int64_t pos);

// The text of a group, or nothing when it took no part.
std::string_view group_text(std::string_view subject, const GroupSpan& span);

// Successive matches of the search form from byte start: after a non-empty match the next
// search starts at its end, after an empty one a character further. With skip_touching_empty,
// an empty match that ends where the previous reported match ended is not reported.
Result<std::vector<Spans>> successive_matches(const PyPattern& pattern, std::string_view text, std::size_t start,
                                              bool skip_touching_empty);

}  // namespace ob::rt::re
