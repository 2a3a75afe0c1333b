#pragma once
// How a question may write an input's symbol: as the symbol, or with the Greek letters the
// capability pages' formulas show for it ("\u03B6" for zeta, "\u03C9n" for wn).

#include <string>
#include <string_view>

namespace ob::ask {

// A lower-case word with its Greek letters spelt as the symbols spell them ("\u03C9_c": "w_c").
std::string latin_spelling(std::string_view lower);

// The lower-case word names the symbol: the same text, or the symbol written with the pages'
// Greek letters or the spelled-out "omega", with or without its "_" ("\u03C9_c", "\u03C9c", "omega_c"
// and "wc" for w_c).
bool names_symbol(const std::string& symbol, const std::string& lower);

}  // namespace ob::ask
