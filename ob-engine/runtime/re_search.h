#pragma once
// What the re module's matching, splitting and substitution share: positions and the
// iteration over successive matches.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "runtime/re_module.h"

namespace ob::rt::re {

// The byte offset of character position pos: clamped to the text, a negative pos counts as 0.
std::size_t byte_offset_of_position(std::string_view text, std::int64_t pos);

// The text of a group, or nothing when it took no part.
std::string_view group_text(std::string_view subject, const GroupSpan& span);

// The byte after an empty match at byte at: one character further.
std::size_t after_empty_match(std::string_view text, std::size_t at);

// Calls visit(spans) (the spans valid during the call) for each successive match of the search form from byte
// start, until a search or a visit fails: after a non-empty match the next search starts at its end, after an
// empty one a character further. With skip_touching_empty, an empty match that ends where the
// previous reported match ended is not reported. Matches are handed over as they are found, so
// a long text's matches are never all held at once.
template <class Visit>
Status for_each_match(const PyPattern& pattern, std::string_view text, std::size_t start,
                      bool skip_touching_empty, Visit&& visit) {
  Searcher searcher(pattern.search_form);
  Spans spans;
  std::optional<std::size_t> previous_end;
  // Each round moves start forward by at least one byte, so the loop ends with the text.
  while (start <= text.size()) {
    OB_TRY(bool matched, searcher.find_into(spans, text, start));
    if (!matched) break;
    const GroupSpan whole = spans[0];
    if (whole.begin != whole.end) {
      start = whole.end;
    } else {
      start = after_empty_match(text, whole.end);
      if (skip_touching_empty && previous_end == whole.end) continue;
    }
    previous_end = whole.end;
    OB_CHECK(visit(static_cast<const Spans&>(spans)));
  }
  return Ok{};
}

// The matches of for_each_match, collected.
Result<std::vector<Spans>> successive_matches(const PyPattern& pattern, std::string_view text,
                                              std::size_t start, bool skip_touching_empty);

}  // namespace ob::rt::re
