#pragma once
// The colours of one answer's figures: a category (an output's text) or a plotted output keeps
// the colour it got where it was first drawn in every later figure of the answer, so a legend
// reads the same across them. A category's colour is chosen by its text, so "yes" has one colour
// in every answer that draws it, whatever order its figures meet the categories in.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace ob::figures {

enum class ColourFamily { Category, Series };

class AnswerColours {
 public:
  // The colour index (0 to 3) of each category text that `output` gives in one figure, in the
  // figure's order: the colour the category got where the answer first drew it, else the colour
  // its text names; unless another category of this figure holds it (the texts in byte order take
  // theirs first), then the next colour this figure leaves free.
  std::vector<std::size_t> categories(std::string_view output, const std::vector<std::string>& texts);
  // The colour index of each line a figure's legend names: the colour it got where the answer
  // first drew it, else the next colour in the order lines are first drawn; a colour this figure
  // holds already passes on to the next free one.
  std::vector<std::size_t> lines(const std::vector<std::string>& names);

 private:
  struct Known {
    ColourFamily family;
    std::string key;
    std::size_t colour;
  };
  std::vector<Known> known_;  // in order of first use
  const Known* find(ColourFamily family, const std::string& key) const;
  std::size_t next_line_colour() const;
};

}  // namespace ob::figures
