#include "ask/written_plane_mappings.h"

#include <algorithm>
#include <vector>

namespace ob::ask {
namespace {

using words::Token;
using words::TokenKind;

struct PlaneMapping {
  std::size_t first;
  std::size_t end;   // one past its last token
  std::string into;  // the letter of the plane mapped into
};

// "s" or "z" of a plane written as its letter ("s", "z-plane", "s plane"), and one past its tokens.
std::optional<std::pair<std::string, std::size_t>> plane_at(std::span<const Token> t, std::size_t i) {
  if (i >= t.size() || t[i].kind != TokenKind::Word) return std::nullopt;
  const std::vector<std::string> pieces = text_word_pieces(t[i].lower);
  if (pieces.empty() || (pieces[0] != "s" && pieces[0] != "z")) return std::nullopt;
  if (pieces.size() == 2 && pieces[1] == "plane") return std::pair(pieces[0], i + 1);
  if (pieces.size() != 1) return std::nullopt;
  if (i + 1 < t.size() && t[i + 1].lower == "plane") return std::pair(pieces[0], i + 2);
  return std::pair(pieces[0], i + 1);
}

// One past the word or arrow between the two planes at `i` ("to", "into", "→", "->"), or `i`.
std::size_t direction_end(std::span<const Token> t, std::size_t i) {
  if (i >= t.size()) return i;
  if (is_one_of(t[i].lower, {"to", "into", "→"})) return i + 1;
  if (t[i].text == "-" && i + 1 < t.size() && t[i + 1].text == ">" && !t[i + 1].space_before) return i + 2;
  return i;
}

// A letter right after the second plane that goes on as notation ("z^-1", "z(", "s = …") is a
// variable of a formula, not a plane.
bool formula_goes_on(std::span<const Token> t, std::size_t end) {
  return end < t.size() && is_one_of(t[end].text, {"^", "(", "=", "*", "/", "+", "_"});
}

// "s" right after a number or a "/" is a unit ("T = 2 s to z", "rad/s"), not a plane.
bool is_unit_of_number(std::span<const Token> t, std::size_t i) {
  return i > 0 && (t[i - 1].kind == TokenKind::Number || t[i - 1].text == "/");
}

std::optional<PlaneMapping> mapping_at(std::span<const Token> t, std::size_t i) {
  const std::size_t first = i;
  if (t[i].kind == TokenKind::Word) {
    // "s-to-z", "z-to-s" written as one word.
    const std::vector<std::string> pieces = text_word_pieces(t[i].lower);
    if (pieces.size() == 3 && pieces[1] == "to" && is_one_of(pieces[0], {"s", "z"}) &&
        is_one_of(pieces[2], {"s", "z"}) && pieces[0] != pieces[2])
      return PlaneMapping{first, i + 1, pieces[2]};
  }
  if (t[i].lower == "from") ++i;
  const auto from = plane_at(t, i);
  if (!from || is_unit_of_number(t, i)) return std::nullopt;
  const std::size_t after = direction_end(t, from->second);
  if (after == from->second) return std::nullopt;
  const std::size_t at = after < t.size() && t[after].lower == "the" ? after + 1 : after;
  const auto into = plane_at(t, at);
  if (!into || into->first == from->first || formula_goes_on(t, into->second)) return std::nullopt;
  return PlaneMapping{first, into->second, into->first};
}

std::vector<PlaneMapping> written_mappings(std::span<const Token> t) {
  std::vector<PlaneMapping> mappings;
  for (std::size_t i = 0; i < t.size(); ++i)
    if (const std::optional<PlaneMapping> mapping = mapping_at(t, i)) {
      mappings.push_back(*mapping);
      i = mapping->end - 1;
    }
  return mappings;
}

// One of the symbols is of the plane: its first "_" piece is the plane's letter ("s_re").
template <typename Spec>
bool in_plane(const std::vector<Spec>& specs, const std::string& letter) {
  return std::any_of(specs.begin(), specs.end(), [&](const Spec& spec) {
    const std::vector<std::string> pieces = symbol_piece_words(spec.symbol);
    return pieces.size() > 1 && pieces.front() == letter;
  });
}

}  // namespace

bool maps_out_of_plane(const core::ProcedureSpec& procedure, const std::string& letter) {
  return in_plane(procedure.inputs, letter) && !in_plane(procedure.outputs, letter);
}

bool maps_as_written(const core::ProcedureSpec& procedure, std::span<const Token> tokens) {
  const std::optional<std::string> into = plane_mapped_into(tokens);
  return into && maps_out_of_plane(procedure, *into == "s" ? "z" : "s");
}

std::optional<std::string> plane_mapped_into(std::span<const Token> tokens) {
  const std::vector<PlaneMapping> mappings = written_mappings(tokens);
  if (mappings.empty()) return std::nullopt;
  return mappings.front().into;
}

void take_written_plane_mappings(Binding& b) {
  for (const PlaneMapping& mapping : written_mappings(b.tokens)) b.take(mapping.first, mapping.end);
}

}  // namespace ob::ask
