#include "figures/reading/answer_colours.h"

#include <algorithm>
#include <array>

namespace ob::figures {
namespace {

constexpr std::size_t kColours = 4;

}  // namespace

std::size_t AnswerColours::preferred(ColourFamily family, const std::string& key) {
  std::size_t rank = 0;
  for (const Known& k : known_) {
    if (k.family != family) continue;
    if (k.key == key) return rank % kColours;
    ++rank;
  }
  known_.push_back({family, key});
  return rank % kColours;
}

std::vector<std::size_t> AnswerColours::assign(ColourFamily family, const std::vector<std::string>& keys) {
  std::vector<std::size_t> colours;
  std::array<bool, kColours> taken{};
  for (const std::string& key : keys) {
    std::size_t colour = preferred(family, key);
    for (std::size_t step = 0; step < kColours && taken[colour]; ++step) colour = (colour + 1) % kColours;
    taken[colour] = true;
    if (std::all_of(taken.begin(), taken.end(), [](bool t) { return t; })) taken.fill(false);
    colours.push_back(colour);
  }
  return colours;
}

std::string fig_category_key(std::string_view output, std::string_view text) {
  std::string key(output);
  key += '=';
  key += text;
  return key;
}

}  // namespace ob::figures
