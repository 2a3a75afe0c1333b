#pragma once
// Numbers written with typeset characters, as copied documents write them: a vulgar fraction
// ("½", "1½", "¹⁄₂") and a power of ten after a times sign ("2.5×10⁻³", "1·10^3"). Each reads
// as the decimal text it stands for, so that every number reader takes it by the one decimal
// reading and nothing else about the number changes: "2.5×10⁻³ s" reads as "2.5e-3 s" does.

#include <string>
#include <string_view>

namespace ob::core {

// The digit a superscript or subscript character writes, or -1.
int superscript_digit(char32_t c);
int subscript_digit(char32_t c);
// A precomposed vulgar fraction ("½", "⅔"), and the slash of a fraction written with
// superscript and subscript digits ("¹⁄₂").
bool is_vulgar_fraction(char32_t c);
bool is_fraction_slash(char32_t c);

// `text` with the number at its start (after blanks and a sign) written as decimal text when it
// is a vulgar fraction, alone or after a whole number ("1½" gives "1.5", "⅓" the digits of 1/3
// to well past a double's precision, so that the decimal reading rounds it correctly), or a
// decimal times a power of ten ("2.5 × 10⁻³" gives "2.5e-3"); the rest of the text follows
// unchanged. Any other text is returned as it is, to be read or refused as written: "½½",
// "1×10", "×10³" and "1.5½" are no numbers.
std::string typeset_number_as_decimal(std::string_view text);

}  // namespace ob::core
