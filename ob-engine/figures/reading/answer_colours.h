#pragma once
// The colours of one answer's figures: a category (an output's text) or a plotted output keeps
// the colour it got where it was first drawn in every later figure of the answer, so a legend
// reads the same across them.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace ob::figures {

enum class ColourFamily { Category, Series };

class AnswerColours {
 public:
  // The colour index (0 to 3) of each of one figure's keys, in the figure's order: the key's
  // colour over the answer, unless another key of this figure holds it already (an answer with
  // more keys than colours), then the next colour that this figure leaves free.
  std::vector<std::size_t> assign(ColourFamily family, const std::vector<std::string>& keys);

 private:
  struct Known {
    ColourFamily family;
    std::string key;
  };
  std::vector<Known> known_;  // in order of first use
  std::size_t preferred(ColourFamily family, const std::string& key);
};

// The key of a category: the text an output gives, told apart by the output's name.
std::string fig_category_key(std::string_view output, std::string_view text);

}  // namespace ob::figures
