/*
 * Builds a box around one text item. A single pass over the code points finds whether any is tall
 * or deep, which fixes ascent and descent; width and baseline come from the font service.
 */
#include "typeset/text_run.h"

#include "text/unicode_text.h"
#include "text/utf8.h"

namespace ob::typeset {
namespace {

constexpr std::u32string_view kTallSymbols =
    U"0123456789bdfhklt()[]{}|/\u2211\u220F\u222B\u221A\u2016\u230A\u230B\u2308\u2309\u2113\u2202";
constexpr std::u32string_view kDeepSymbols =
    U"gjpqy\u03B2\u03B3\u03B6\u03B7\u03BC\u03BE\u03C1\u03C6\u03C7\u03C8()[]{}|/,;\u222B\u230A\u230B";

bool is_tall(char32_t c) {
  return text::is_uppercase(c) || kTallSymbols.find(c) != std::u32string_view::npos;
}

bool is_deep(char32_t c) {
  return kDeepSymbols.find(c) != std::u32string_view::npos;
}

}  // namespace

MathBox layout_text(const FontService& fonts, std::string_view text, MathFamily family, float size,
                    Colour colour) {
  bool tall = false;
  bool deep = false;
  text::for_each_code_point(text, [&](char32_t c, std::size_t, std::size_t) {
    tall = tall || is_tall(c);
    deep = deep || is_deep(c);
  });
  // An empty text gets a fixed baseline and the font is not asked for one.
  const float baseline = text.empty() ? 0.93f * size : fonts.baseline(family, size, text);
  MathBox box;
  box.width = fonts.width(family, size, text);
  // At size 10, "x" gets an ascent of 5.4 and "xh" one of 7.4, because one tall character is
  // enough.
  box.ascent = (tall ? 0.74f : 0.54f) * size;
  box.descent = (deep ? 0.22f : 0.02f) * size;
  // Placing the top at -baseline puts the text's baseline at y = 0, the box's own.
  box.items.emplace_back(TextItem{std::string(text), family, size, colour, Point{0.0f, -baseline}});
  return box;
}

}  // namespace ob::typeset
