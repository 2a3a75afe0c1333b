#pragma once
// Units and fractions written out in words: "5 milliseconds" is 5 ms, "20 percent" and
// "20 per cent" are 20 %, "5 decibels" is a unit the unit parser does not convert. The pages'
// meanings ("time constant in seconds") and the questions read the same words.

#include <optional>
#include <string_view>

namespace ob::core {

// The unit symbol a lower-case word spells out ("milliseconds" "ms", "hertz" "Hz", "decibels"
// and "db" "dB"); nothing for a word that names no unit. The symbol may be one the unit parser refuses.
std::optional<std::string_view> unit_symbol_of_word(std::string_view lower_word);

// How many parts of a whole a fraction mark counts: 100 for "%", "percent", "per cent" and
// "pct" (any case), 1000 for "‰", 10000 for "‱"; nothing for any other text.
std::optional<double> fraction_mark_parts(std::string_view mark);

}  // namespace ob::core
