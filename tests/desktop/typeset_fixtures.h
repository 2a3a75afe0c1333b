#pragma once
// Shared pieces of the typesetter's tests: trees written as JSON text, and fonts whose widths are
// known exactly (every code point 0.5 em wide, the baseline 0.8 em below the line's top).

#include <gtest/gtest.h>

#include <string_view>

#include "json/reader.h"
#include "text/utf8.h"
#include "typeset/font_service.h"
#include "typeset/layout.h"

namespace typeset_test {

using namespace ob::typeset;

inline ob::json::Value tree(std::string_view text) {
  std::optional<ob::json::Value> value = ob::json::read(text);
  EXPECT_TRUE(value.has_value()) << text;
  return value.value_or(ob::json::Value());
}

class HalfEmFonts final : public FontService {
 public:
  float width(MathFamily, float size, std::string_view text) const override {
    return 0.5f * size * static_cast<float>(ob::text::code_point_count(text));
  }
  float baseline(MathFamily, float size, std::string_view) const override { return 0.8f * size; }
};

inline constexpr Colour kInk = 0xFF112233u;
inline constexpr Colour kProse = 0xFF445566u;

inline MathBox lay_out(std::string_view text, float size, bool display = false, float base_size = 0) {
  static const HalfEmFonts fonts;
  const MathContext context{fonts, kInk, kProse};
  return layout_node(context, tree(text), MathStyle{size, base_size > 0 ? base_size : size, display});
}

// The items of one kind, in painting order.
template <class Item>
std::vector<Item> items_of(const MathBox& box) {
  std::vector<Item> found;
  for (const DrawItem& item : box.items) {
    if (const Item* wanted = std::get_if<Item>(&item)) found.push_back(*wanted);
  }
  return found;
}

}  // namespace typeset_test
