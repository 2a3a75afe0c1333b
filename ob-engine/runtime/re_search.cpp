/*
 * Converts between character positions, byte offsets and group spans, and gathers for_each_match's
 * results into a vector.
 */
#include "runtime/re_search.h"

#include "text/utf8.h"

namespace ob::rt::re {

std::size_t byte_offset_of_position(std::string_view text, std::int64_t pos) {
  if (pos <= 0) return 0;
  return text::byte_offset_of_char(text, static_cast<std::size_t>(pos));
}

std::string_view group_text(std::string_view subject, const GroupSpan& span) {
  return span.matched ? subject.substr(span.begin, span.end - span.begin) : std::string_view();
}

std::size_t after_empty_match(std::string_view text, std::size_t at) {
  // Stepping by a whole sequence keeps the offset on a character boundary: from 0 in "é" it gives
  // 2. At the end it gives size + 1, which stops for_each_match's loop.
  return at < text.size() ? at + text::utf8_sequence_length(text[at]) : at + 1;
}

Result<std::vector<Spans>> successive_matches(const PyPattern& pattern, std::string_view text,
                                              std::size_t start, bool skip_touching_empty) {
  std::vector<Spans> found;
  OB_CHECK(for_each_match(pattern, text, start, skip_touching_empty, [&](const Spans& spans) -> Status {
    found.push_back(spans);
    return Ok{};
  }));
  return found;
}

}  // namespace ob::rt::re
