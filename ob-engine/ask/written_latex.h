#pragma once
// Formulas written in LaTeX, as engineers paste them from their notes ("\frac{10}{s^2 + 2s + 10}",
// "s^{2}", "\left( s + 1 \right)", "K \cdot G").

#include <string>
#include <string_view>

namespace ob::ask {

// The question with each "\frac{a}{b}" (and "\dfrac", "\tfrac") written "(a)/(b)", each power in
// braces that holds a whole number written without them ("s^{2}" as "s^2") and one in the transform
// variable in brackets ("e^{sT}" as "e^(sT)"), "\left" and "\right"
// dropped and "\cdot" and "\times" written "*". A fraction whose braces do not close is left as
// written.
std::string latex_as_plain(std::string_view question);

}  // namespace ob::ask
