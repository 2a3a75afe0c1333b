#include "ask/asked_plane.h"

#include <string>
#include <vector>

#include "ask/question_words.h"
#include "ask/written_plane_mappings.h"

namespace ob::ask {
namespace {

bool is_equivalent_word(const std::string& word) {
  return word == "equivalent" || word == "counterpart";
}

// The letter of "<x>-plane" at `i` ("s" of "s-plane", "s plane"), or empty.
std::string plane_letter(const std::vector<std::string>& pieces, std::size_t i) {
  return i + 1 < pieces.size() && pieces[i].size() == 1 && pieces[i + 1] == "plane" ? pieces[i] : "";
}

// The letter of the plane the asked span asks the equivalent in: "s-plane equivalent", "equivalent
// in the s-plane"; empty when it asks none.
std::string asked_plane_letter(const Binding& b) {
  const auto [start, end] = find_intent_span(b.tokens, b.used);
  std::vector<std::string> pieces;
  for (std::size_t i = start; i < end; ++i)
    if (!b.used[i] && b.tokens[i].kind == words::TokenKind::Word)
      for (std::string& piece : text_word_pieces(b.tokens[i].lower)) pieces.push_back(std::move(piece));
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const std::string letter = plane_letter(pieces, i);
    if (!letter.empty() && i + 2 < pieces.size() && is_equivalent_word(pieces[i + 2])) return letter;
    if (!is_equivalent_word(pieces[i]) || i + 1 >= pieces.size() || pieces[i + 1] != "in") continue;
    const std::size_t at = i + 2 < pieces.size() && pieces[i + 2] == "the" ? i + 3 : i + 2;
    if (const std::string after = plane_letter(pieces, at); !after.empty()) return after;
  }
  return "";
}

}  // namespace

void check_asked_plane(Binding& b) {
  if (const std::string letter = asked_plane_letter(b); !letter.empty()) {
    if (maps_out_of_plane(b.procedure, letter))
      b.doubt(fill("the {}-plane equivalent is asked, and this capability maps out of the {}-plane",
                   {letter, letter}));
  } else if (const std::optional<std::string> into = plane_mapped_into(b.tokens);
             into && maps_out_of_plane(b.procedure, *into)) {
    b.doubt(fill("the question maps into the {}-plane, and this capability maps out of it", {*into}));
  }
}

}  // namespace ob::ask
