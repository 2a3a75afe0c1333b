#pragma once
// Lists written in braces as many languages write them ("{1, 3, 2}", "{{1, 2}, {3, 4}}").

#include <string>
#include <string_view>

namespace ob::ask {

// The question with every brace pair that holds only numbers, signs, separators and brackets
// written as brackets; any other brace is left as written.
std::string braces_as_brackets(std::string_view question);

}  // namespace ob::ask
