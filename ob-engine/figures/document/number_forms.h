#pragma once
// The texts a number may be written as where room is short. Every form is a correct rounding
// of the number, and the forms as precise as the figure's own come before any with fewer digits,
// which a caller offers only down to its floor: a bar's label never trades its leading digits for
// its length (13132 is "13132", never "1e+04").

#include <string>
#include <string_view>
#include <vector>

namespace ob::figures {

// The one way a figure writes a number, in its ticks, labels and caption alike: `digits`
// significant digits, an exponent without "+" or leading zeros ("6.592e300", "2e-5").
std::string fig_number(double value, int digits);

// A value as a caption, a list or a mark's label writes it: four significant digits.
std::string fig_four_digits(double value);

// The significant digits that values named side by side take (the ends of a stretch, the place
// of a peak beside the user's value): four, or as many more as write every two different values
// differently, so that a stretch from 0.99996 to 0.99999 never reads "from 1 to 1".
int fig_digits_telling_apart(const std::vector<double>& values);

// The exponent of a number's text without "+" and leading zeros: "1.313e+04" gives "1.313e4",
// "2e-05" gives "2e-5"; a text without an exponent is returned as it is.
std::string fig_short_exponent(std::string_view text);

// Best first: the number without an exponent when that is no less precise than `most`
// significant digits, `most` significant digits (below 1 also the scientific form: "6.94e-4");
// then the same for each count of digits below `most` down to `fewest`.
// Repeated texts are given once.
std::vector<std::string> fig_number_forms(double value, int most, int fewest);

}  // namespace ob::figures
