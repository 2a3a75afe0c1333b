#include "runtime/re_search.h"

#include <optional>

#include "text/utf8.h"

namespace ob::rt::re {

std::size_t byte_offset_of_position(std::string_view text, std::int64_t pos) {
  if (pos <= 0) return 0;
  return text::byte_offset_of_char(text, static_cast<std::size_t>(pos));
}

std::string_view group_text(std::string_view subject, const GroupSpan& span) {
  return span.matched ? subject.substr(span.begin, span.end - span.begin) : std::string_view();
}

Result<std::vector<Spans>> successive_matches(const PyPattern& pattern, std::string_view text, std::size_t start,
                                              bool skip_touching_empty) {
  Searcher searcher(pattern.search_form);
  std::vector<Spans> found;
  std::optional<std::size_t> previous_end;
  // Each round moves start forward by at least one byte, so the loop ends with the text.
  while (start <= text.size()) {
    OB_TRY(std::optional<Spans> spans, searcher.find(text, start));
    if (!spans) break;
    const GroupSpan whole = (*spans)[0];
    if (whole.begin != whole.end) {
      start = whole.end;
    } else {
      start = whole.end < text.size() ? whole.end + text::utf8_sequence_length(text[whole.end]) : whole.end + 1;
      if (skip_touching_empty && previous_end == whole.end) continue;
    }
    previous_end = whole.end;
    found.push_back(std::move(*spans));
  }
  return found;
}

}  // namespace ob::rt::re
