/*
 * Titles are recovered by searching the caption for fixed sentence pieces, so those pieces must
 * match the caption's wording exactly. The titles come back in caption order, with the note about
 * sweeps last.
 */
#include "selftest/left_out_figures.h"

namespace ob::desktop {
namespace {

// The engine's own sentences (the figures' captions).
constexpr std::string_view kFigureOpening = "The figure \"";
constexpr std::string_view kLeftOutClosing = "\" is left out: the figures' time ran out";
constexpr std::string_view kUntriedSweeps =
    "The figures' time ran out before every input could be tried for a sweep.";

}  // namespace

std::vector<std::string> figures_left_out_in(std::string_view caption) {
  std::vector<std::string> titles;
  for (std::size_t at = caption.find(kFigureOpening); at != std::string_view::npos;
       at = caption.find(kFigureOpening, at + 1)) {
    const std::size_t start = at + kFigureOpening.size();
    const std::size_t end = caption.find(kLeftOutClosing, start);
    // No closing phrase follows this opening, so none can follow a later one either.
    if (end == std::string_view::npos) break;
    titles.emplace_back(caption.substr(start, end - start));
    // Moves the search past the title just taken.
    at = end;
  }
  if (caption.find(kUntriedSweeps) != std::string_view::npos)
    titles.emplace_back("sweeps of inputs not tried");
  return titles;
}

}  // namespace ob::desktop
