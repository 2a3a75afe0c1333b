#include "figures/reading/answer_colours.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <numeric>

namespace ob::figures {
namespace {

constexpr std::size_t kColours = 4;

// The colour a category's text names: its FNV-1a hash, so that it depends on the text alone.
std::size_t text_colour(std::string_view text) {
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  for (const char c : text) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3ULL;
  }
  return static_cast<std::size_t>(hash % kColours);
}

// The first of `preferred` and the colours after it that this figure leaves free; once every
// colour is held (more keys than colours), they are free again.
std::size_t free_colour(std::size_t preferred, std::array<bool, kColours>& taken) {
  std::size_t colour = preferred;
  for (std::size_t step = 0; step < kColours && taken[colour]; ++step) colour = (colour + 1) % kColours;
  taken[colour] = true;
  if (std::all_of(taken.begin(), taken.end(), [](bool t) { return t; })) taken.fill(false);
  return colour;
}

}  // namespace

const AnswerColours::Known* AnswerColours::find(ColourFamily family, const std::string& key) const {
  const auto found = std::find_if(known_.begin(), known_.end(),
                                  [&](const Known& k) { return k.family == family && k.key == key; });
  return found == known_.end() ? nullptr : &*found;
}

std::size_t AnswerColours::next_line_colour() const {
  return static_cast<std::size_t>(std::count_if(
             known_.begin(), known_.end(), [](const Known& k) { return k.family == ColourFamily::Series; })) %
         kColours;
}

std::vector<std::size_t> AnswerColours::categories(std::string_view output,
                                                   const std::vector<std::string>& texts) {
  std::vector<std::string> keys;
  for (const std::string& text : texts) keys.push_back(std::string(output) + '=' + text);
  // The categories drawn before take their colours first, so that a new one whose text names the
  // same colour passes on to the next; then the texts in byte order.
  std::vector<std::size_t> order(texts.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    const bool known_a = find(ColourFamily::Category, keys[a]) != nullptr;
    const bool known_b = find(ColourFamily::Category, keys[b]) != nullptr;
    return known_a != known_b ? known_a : texts[a] < texts[b];
  });
  std::vector<std::size_t> colours(texts.size());
  std::array<bool, kColours> taken{};
  for (const std::size_t i : order) {
    const Known* known = find(ColourFamily::Category, keys[i]);
    colours[i] = free_colour(known != nullptr ? known->colour : text_colour(texts[i]), taken);
    if (known == nullptr) known_.push_back({ColourFamily::Category, keys[i], colours[i]});
  }
  return colours;
}

std::vector<std::size_t> AnswerColours::lines(const std::vector<std::string>& names) {
  std::vector<std::size_t> colours(names.size());
  std::array<bool, kColours> taken{};
  // The lines drawn before take their colours first, then the new ones in the legend's order.
  for (const bool drawn_before : {true, false}) {
    for (std::size_t i = 0; i < names.size(); ++i) {
      const Known* known = find(ColourFamily::Series, names[i]);
      if ((known != nullptr) != drawn_before) continue;
      colours[i] = free_colour(known != nullptr ? known->colour : next_line_colour(), taken);
      if (known == nullptr) known_.push_back({ColourFamily::Series, names[i], colours[i]});
    }
  }
  return colours;
}

}  // namespace ob::figures
