#pragma once
// The fixed patterns that read an edge list written as one text ("A-B 4, B-C 2"): Python-syntax
// regular expressions run by the runtime's re module, compiled once per thread.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ob::core {

// The pieces between the matches of "[;,]\s*", as re.split gives them; nothing when the
// pattern machinery fails.
std::optional<std::vector<std::string>> split_edge_text(std::string_view text);

struct EdgePieceMatch {
  enum class Status { Matched, NoMatch, Failed };
  Status status = Status::NoMatch;
  std::vector<std::string> groups;  // u, v and, when written, the weight text
};

// A whole piece against the dash form ("A-B 4", "A–B"), then against the blank form ("A B 4").
EdgePieceMatch match_edge_piece(std::string_view piece);

}  // namespace ob::core
