// Rows: children side by side on one baseline. Operators get space on both sides (none when in
// unary position), words such as "sin" a thin space from their ordinary neighbours, punctuation a
// small space after it; inside scripts in text style operator spacing is narrower.
#include "text/unicode_text.h"
#include "text/utf8.h"
#include "typeset/layout.h"
#include "typeset/math_tree.h"
#include "typeset/text_run.h"

namespace ob::typeset {
namespace {

using json::Value;

constexpr std::u32string_view kBinaryOperators =
    U"+\u2212\u00B7\u00D7\u00F7\u00B1\u2213\u2229\u222A\u2216\u2227\u2228\u2295\u2297\u2299\u2218\u2217\u2219"
    U"\u2294";

bool is_word_neighbour(std::string_view kind) {
  return kind == "close" || kind == "^_" ||
         (kind.size() == 1 && std::string_view("^_adfgiknq").find(kind[0]) != std::string_view::npos);
}

bool is_unary_position(std::string_view previous) {
  return previous.empty() || previous == "open" || previous == "o" || previous == "p" || previous == "s";
}

// A one-character tag over a text of at least two characters, all alphabetic: a function name or
// a word set beside ordinary items.
bool is_word(std::string_view tag, const Value& node) {
  const Value* text = element(node, 1);
  if (tag.size() != 1 || text == nullptr || !text->is_string()) return false;
  std::size_t count = 0;
  bool alphabetic = true;
  text::for_each_code_point(text->as_string(), [&](char32_t c, std::size_t, std::size_t) {
    ++count;
    const bool ascii_letter = (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
    alphabetic = alphabetic && (ascii_letter || (c >= 0xAA && text::is_alphabetic(c)));
  });
  return alphabetic && count >= 2;
}

// The single code point of the text, or 0 when it holds more or fewer.
char32_t only_character(std::string_view text) {
  if (text.empty()) return 0;
  std::size_t length = 0;
  const char32_t c = text::decode_code_point(text, 0, &length);
  return length == text.size() ? c : 0;
}

// The class a child leaves for the next one: its tag, or "open"/"close" for a bracket in `r`.
std::string_view class_after(std::string_view tag, const Value& node) {
  if (tag != "r") return tag;
  const std::string_view text = text_at(node, 1);
  if (text == ")" || text == "]" || text == "}") return "close";
  if (text == "(" || text == "[" || text == "{") return "open";
  return tag;
}

}  // namespace

MathBox layout_row(const MathContext& context, const json::Array& children, const MathStyle& style) {
  const float s = style.size;
  const bool full_spacing = style.display || s >= 0.99f * style.base_size;
  SideBySide row;
  std::string_view previous;  // empty: no item yet
  for (std::size_t i = 0; i < children.size(); ++i) {
    const Value& child = children[i];
    const std::optional<std::string_view> tag = node_tag(child);
    if (!tag) continue;
    if (*tag == "o") {
      const std::string_view op = text_at(child, 1);
      float k = 0.28f;
      const char32_t c = only_character(op);
      if (c != 0 && kBinaryOperators.find(c) != std::u32string_view::npos) {
        k = is_unary_position(previous) ? 0.0f : 0.22f;
      }
      const float w = full_spacing ? k * s : 0.6f * k * s;
      row.space(w);
      row.add(layout_text(context.fonts, op, MathFamily::Math, s, context.colour));
      row.space(w);
      previous = "o";
      continue;
    }
    const bool word = is_word(*tag, child);
    if (word && is_word_neighbour(previous)) row.space(0.2f * s);
    row.add(layout_node(context, child, style));
    if (*tag == "p") row.space(0.17f * s);
    if (word && i + 1 < children.size()) {
      const std::optional<std::string_view> next = node_tag(children[i + 1]);
      if (next && is_word_neighbour(*next)) row.space(0.2f * s);
    }
    previous = class_after(*tag, child);
  }
  return row.take();
}

}  // namespace ob::typeset
