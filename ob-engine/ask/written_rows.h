#pragma once
// Matrix rows written on lines of their own ("A =⏎0 1⏎-3 -4"), as a page's box reads ";".

#include <string>
#include <string_view>

namespace ob::ask {

// The question with every line break between a number and the next row of numbers written as
// "; ", the row separator of a matrix; every other line break is left as written.
std::string line_breaks_as_rows(std::string_view question);

}  // namespace ob::ask
