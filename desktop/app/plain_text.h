#pragma once
// The model's texts (titles, purposes, equations in words) write a superscript or subscript of
// more than one character in braces, as the formula typesetter reads it: "e^{sT}", "x_{k+1}".
// Outside a typeset formula the window shows them without the braces.

#include <string>
#include <string_view>

namespace ob::desktop {

// The text with each "^{...}" and "_{...}" written for reading: the group in parentheses
// ("e^(sT)", "(R + B^T P B)^(-1)"), or bare when it is one character ("x^{2}" gives "x^2").
// Groups nest; other braces, and a group that is never closed, stay as they are.
std::string plain_text(std::string_view text);

}  // namespace ob::desktop
