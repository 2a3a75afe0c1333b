#pragma once
// The figure document: a drawer's draft framed into a complete 520 x 340 SVG with the one style
// sheet, its ids, title and description; at most four figures per request.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ob::figures {

struct FigureDraft {
  std::string title;
  std::string body;  // may hold the placeholder CLIPID
  std::string caption;
};

struct FigureRecord {
  std::string slug;
  std::string title;
  std::string svg;
  std::string caption;
};

using FigureList = std::vector<FigureRecord>;

inline constexpr std::size_t kMostFigures = 4;

std::string svg_escape(std::string_view text);

// Frames the draft as the list's next figure; nothing without a draft or with four figures.
void fig_push_figure(std::string_view inputs_sentence, std::string_view key, FigureList& figures,
                     std::optional<FigureDraft> draft);

// The class families, indexed by series or category modulo 4.
using ClassFamily = std::array<std::string_view, 4>;
inline constexpr ClassFamily kLineClasses = {"obp-c", "obp-c2", "obp-c3", "obp-c4"};
inline constexpr ClassFamily kDotClasses = {"obp-d", "obp-d2", "obp-d3", "obp-d4"};
inline constexpr ClassFamily kBarClasses = {"obp-b", "obp-b2", "obp-b3", "obp-b4"};
inline constexpr ClassFamily kShadeClasses = {"obp-s", "obp-s2", "obp-s3", "obp-s4"};

inline std::string_view class_of(const ClassFamily& family, std::size_t index) {
  return family[index % 4];
}

}  // namespace ob::figures
