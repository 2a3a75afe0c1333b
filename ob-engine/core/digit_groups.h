#pragma once
// Thousands separators inside a number's text, and the one form in which every number reader
// takes the text. A separator is accepted only where it splits the integer part into a leading
// group of one to three digits and further groups of exactly three: "1 000" and "1,000,000" are
// numbers, while "1 2", "0.5 2" and "1,5" are not silently run together into 12, 0.52 and 15.

#include <optional>
#include <string>
#include <string_view>

namespace ob::core {

// `text` with each run of white space written as one ' '.
bool blanks_group_thousands(std::string_view text);
// Every ',' of `text` must separate thousands groups.
bool commas_group_thousands(std::string_view text);
// The commas of a number's text are read as thousands separators: they group thousands and
// cannot be a decimal comma, because the text also has a decimal point ("1,000.5") or more than
// one comma ("1,000,000"). A single comma before the last three digits ("1,000", "12,345") is
// as much a decimal comma, and is not read. True for a text without commas.
bool commas_read_as_thousands(std::string_view text);
// For a number's text refused for its single comma ("1,000"), the two readings it leaves open,
// for the refusal: ": write 1000, or 1.000 for a decimal comma". Nothing for any other text.
std::optional<std::string> decimal_comma_hint(std::string_view text);
// A number's text as the readers take it: the minus sign U+2212 written "-", full-width forms
// in ASCII ("−０.５" gives "-0.5"), and a vulgar fraction or a power of ten after a times sign
// at its start as decimal text ("1½ s" gives "1.5 s", "2.5×10⁻³" gives "2.5e-3").
std::string number_text_form(std::string_view text);
// `text` (trimmed) with its blanks removed when every run of blanks in it stands between digits
// and separates thousands ("1 000" gives "1000"); nothing when one does not ("1 2", "5 e3").
std::optional<std::string> without_thousands_blanks(std::string_view text);

}  // namespace ob::core
