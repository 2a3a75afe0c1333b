#pragma once
// How a question may write an input's symbol: as the symbol, or with the Greek letters the
// capability pages' formulas show for it ("\u03B6" for zeta, "\u03C9n" for wn).

#include <string>
#include <string_view>

#include "core/pack.h"
#include "words/tokenizer.h"

namespace ob::ask {

// A lower-case word with its Greek letters spelt as the symbols spell them ("\u03C9_c": "w_c").
std::string latin_spelling(std::string_view lower);

// A word written with Greek letters as the symbols spell it ("ζ" is zeta, "ωn" is wn); a word of
// Latin letters as written ("omega" stays a word).
std::string spelled_as_symbols_are(std::string word);

// The lower-case word names the symbol: the same text, or the symbol written with the pages'
// Greek letters or the spelled-out "omega", with or without its "_" ("\u03C9_c", "\u03C9c", "omega_c"
// and "wc" for w_c).
bool names_symbol(const std::string& symbol, const std::string& lower);

// Other ways engineers write an input's symbol, in lower case with or without its "_": with "1"
// after it ("tau1" of tau), with the initial of its meaning's first word after it ("ts" of a
// sampling period T), without the unit piece its meaning counts in ("phi_max" of phi_max_deg,
// a lead in degrees), a final value's with the steady state's marks ("yss", "y_inf" of y_final), or
// as process control names a controller's gain ("Kc" of Kp) and a period ("Tu" of Pu), with the
// initial of its last piece's word ("tp" of t_peak), a change with the capital delta ("\u0394y",
// "delta_u" of dy, du), and an estimate with its hat ("xhat", "x_hat"). A stop word ("as", "at")
// spells no symbol.
bool spells_symbol_otherwise(const std::string& symbol, const std::string& meaning, const std::string& lower);

// The input of a page whose state matrix is discrete that the lower-case word writes with the
// discrete model's marks: "Ad", "Bd", "Cd", and "Phi" ("\u03A6") and "Gamma" ("\u0393") for A and B;
// null elsewhere, where Phi is the state-transition matrix and "Bd" no input of a continuous model.
const core::InputSpec* discrete_model_input(const core::ProcedureSpec& procedure, const std::string& lower);

// The symbol is written as another input's symbol would be spelled: with "1" after a letter, or
// ending in the initial of its meaning's first word ("Kp" of a proportional gain). Such a symbol
// of another capability is that capability's quantity, never a spelling of an input here.
bool spelled_like_a_symbol(const std::string& symbol, const std::string& meaning);

// The word at `i` is the unit of time of the number before it ("100 ms", "0.5 s"): that number's
// unit, no symbol nor name of a capability ("ms" is no peak sensitivity Ms).
bool time_unit_of_number(std::span<const words::Token> tokens, std::size_t i);

}  // namespace ob::ask
