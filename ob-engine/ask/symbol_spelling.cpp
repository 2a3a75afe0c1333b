#include "ask/symbol_spelling.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "forms/question_values.h"
#include "text/unicode_text.h"
#include "text/utf8.h"
#include "words/word_normal_form.h"

namespace ob::ask {
namespace {

struct GreekSpelling {
  std::string_view letter;
  std::string_view latin;
};

// The letters the pages' formulas show for the inputs' symbols: "ζ" is zeta, "ωn" is wn.
constexpr std::array<GreekSpelling, 9> kGreekSpellings = {{{"\u03B1", "alpha"},
                                                           {"\u03B2", "beta"},
                                                           {"\u03B3", "gamma"},
                                                           {"\u03B6", "zeta"},
                                                           {"\u03B8", "theta"},
                                                           {"\u03C3", "sigma"},
                                                           {"\u03C4", "tau"},
                                                           {"\u03C6", "phi"},
                                                           {"\u03C9", "w"}}};

// The letters of a state-space model's state, input and output matrices.
bool is_one_of_model_letters(const std::string& symbol) {
  return symbol == "A" || symbol == "B" || symbol == "C";
}

bool has_greek_letter(std::string_view lower) {
  return std::any_of(kGreekSpellings.begin(), kGreekSpellings.end(),
                     [&](const GreekSpelling& g) { return lower.find(g.letter) != std::string_view::npos; });
}

std::string without_underscores(std::string text) {
  std::erase(text, '_');
  return text;
}

// The initial of the meaning's first word, when that word is written in lower-case letters: an
// abbreviation ("DC gain") or a number ("2 % settling time") gives none.
std::string first_word_initial(const std::string& meaning) {
  const std::string_view first = std::string_view(meaning).substr(0, meaning.find(' '));
  const bool letters =
      !first.empty() && std::all_of(first.begin(), first.end(), [](char c) { return c >= 'a' && c <= 'z'; });
  return letters ? std::string(1, first.front()) : std::string();
}

// The symbol without its last "_" piece when the meaning counts the input in the unit that piece
// abbreviates ("phi_max" of phi_max_deg "in degrees"); empty otherwise.
std::string without_unit_piece(const std::string& symbol, const std::string& meaning) {
  const std::size_t cut = symbol.rfind('_');
  if (cut == std::string::npos || symbol.size() - cut < 3) return {};
  const std::string piece = symbol.substr(cut + 1);
  return meaning.find("in " + piece) != std::string::npos ? symbol.substr(0, cut) : std::string();
}

// A final value's symbol ("y_final") with the steady state's marks engineers write instead:
// "yss", "y_ss", "yinf" ("y∞"); empty for any other symbol.
std::vector<std::string> steady_state_spellings(const std::string& symbol_lower) {
  constexpr std::string_view kFinal = "_final";
  if (!symbol_lower.ends_with(kFinal)) return {};
  const std::string stem = symbol_lower.substr(0, symbol_lower.size() - kFinal.size());
  return {stem + "ss", stem + "inf"};
}

// The names process control gives a controller's gain and a period: "Kc" for a proportional gain
// Kp, "T" for the "P" of a period's symbol ("Tu" of the ultimate period Pu).
bool process_control_spelling(const std::string& plain, const std::string& meaning,
                              const std::string& written) {
  if (plain == "kp" && meaning.starts_with("proportional gain")) return written == "kc";
  return plain.size() >= 2 && plain.front() == 'p' && meaning.find("period") != std::string::npos &&
         written == "t" + plain.substr(1);
}

// The letters are the word shortened as engineers shorten one: its first letter and then some of
// its others in order ("pk" of peak, "proc" of process, "samp" of sampling).
bool shortens_word(std::string_view letters, std::string_view word) {
  if (letters.empty() || word.empty() || letters.front() != word.front()) return false;
  std::size_t at = 1;
  for (const char c : letters.substr(1)) {
    at = word.find(c, at);
    if (at == std::string_view::npos) return false;
    ++at;
  }
  return true;
}

// A symbol of two pieces joined by "_", the second a word, written with that word's initial or
// shortened ("tp" and "tpk" of t_peak, "ypk" of y_peak).
bool piece_initial_spelling(const std::string& symbol_lower, const std::string& written) {
  const std::size_t cut = symbol_lower.find('_');
  if (cut == std::string::npos || symbol_lower.find('_', cut + 1) != std::string::npos ||
      symbol_lower.size() - cut < 3)
    return false;
  const std::string stem = symbol_lower.substr(0, cut);
  return written.starts_with(stem) && written.size() < symbol_lower.size() - 1 &&
         shortens_word(std::string_view(written).substr(stem.size()),
                       std::string_view(symbol_lower).substr(cut + 1));
}

// A one-letter symbol with its meaning's first word shortened after it, three letters at least
// ("Kproc" of a process gain K, "Tsamp" of a sampling period T); the initial alone is
// first_word_initial's.
bool first_word_spelling(const std::string& plain, const std::string& meaning, const std::string& written) {
  constexpr std::size_t kShortest = 3;
  const std::string_view first = std::string_view(meaning).substr(0, meaning.find(' '));
  return plain.size() == 1 && !first_word_initial(meaning).empty() &&
         written.size() >= plain.size() + kShortest && written.starts_with(plain) &&
         shortens_word(std::string_view(written).substr(plain.size()), first);
}

// A noise's covariance written with the letter of the noise it is of, as the state equation
// x[k+1] = A x[k] + w[k] and the output equation y[k] = C x[k] + v[k] name them: "Qw" or "Q_w" of
// a process noise covariance, "Rv" of a measurement noise variance. The other letter ("Qv") is
// another noise than the page's.
bool noise_letter_spelling(const std::string& plain, const std::string& meaning, const std::string& written) {
  if (meaning.starts_with("process noise")) return written == plain + "w";
  if (meaning.starts_with("measurement noise")) return written == plain + "v";
  return false;
}

// A change written with the capital delta or its name ("\u0394y", "delta_u") for the "d" of a
// two-letter change's symbol (dy, du); the tokens hold it in lower case.
bool change_spelling(const std::string& plain, const std::string& written) {
  if (plain.size() != 2 || plain.front() != 'd') return false;
  const std::string changed = plain.substr(1);
  return written == "\u03B4" + changed || written == "delta" + changed;
}

// An estimate written with the hat that marks one ("xhat", "x_hat", "x\u0302" of an estimate x).
bool estimate_spelling(const std::string& plain, const std::string& meaning, const std::string& written) {
  return meaning.find("estimate") != std::string::npos &&
         (written == plain + "hat" || written == plain + "\u0302");
}

}  // namespace

std::string latin_spelling(std::string_view lower) {
  std::string out;
  text::for_each_code_point_text(lower, [&](std::string_view ch) {
    const auto greek = std::find_if(kGreekSpellings.begin(), kGreekSpellings.end(),
                                    [&](const GreekSpelling& g) { return g.letter == ch; });
    out += greek != kGreekSpellings.end() ? greek->latin : ch;
  });
  // The letter's name spelled out is the letter: "omega" is "ω", "omega_n" is wn. The other
  // letters' names are the symbols themselves.
  constexpr std::string_view kOmega = "omega";
  if (out.starts_with(kOmega)) out.replace(0, kOmega.size(), "w");
  return out;
}

std::string spelled_as_symbols_are(std::string word) {
  const bool ascii =
      std::all_of(word.begin(), word.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  return ascii ? word : latin_spelling(word);
}

bool names_symbol(const std::string& symbol, const std::string& lower) {
  const std::string symbol_lower = text::to_lower_full(symbol);
  if (symbol_lower == lower) return true;
  // Without the Greek letters, the "_" may be left out of a symbol that has one ("wc" of w_c).
  if (!has_greek_letter(lower) && !lower.starts_with("omega") && symbol_lower.find('_') == std::string::npos)
    return false;
  std::string latin = latin_spelling(lower);
  std::string plain = symbol_lower;
  std::erase(latin, '_');
  std::erase(plain, '_');
  return latin == plain;
}

bool spells_symbol_otherwise(const std::string& symbol, const std::string& meaning,
                             const std::string& lower) {
  // A word a sentence is written with ("as" of "given as 8.3", "at") spells no step size A_s or
  // time T_a: the letters only look like a symbol and its initial.
  if (words::is_stop_word(lower)) return false;
  const std::string plain = without_underscores(text::to_lower_full(symbol));
  const std::string written = without_underscores(latin_spelling(lower));
  const std::string initial = first_word_initial(meaning);
  const std::string unitless = without_unit_piece(text::to_lower_full(symbol), meaning);
  const std::vector<std::string> steady = steady_state_spellings(text::to_lower_full(symbol));
  return written == plain + "1" || (!initial.empty() && written == plain + initial) ||
         (!unitless.empty() && written == without_underscores(unitless)) ||
         std::find(steady.begin(), steady.end(), written) != steady.end() ||
         process_control_spelling(plain, meaning, written) ||
         piece_initial_spelling(text::to_lower_full(symbol), written) || change_spelling(plain, written) ||
         estimate_spelling(plain, meaning, written) || first_word_spelling(plain, meaning, written) ||
         noise_letter_spelling(plain, meaning, written);
}

const core::InputSpec* discrete_model_input(const core::ProcedureSpec& procedure, const std::string& lower) {
  const auto& inputs = procedure.inputs;
  const bool discrete = std::any_of(inputs.begin(), inputs.end(), [](const core::InputSpec& input) {
    return input.symbol == "A" && input.meaning.starts_with("discrete");
  });
  const std::string written = latin_spelling(lower);
  const auto spelled = std::find_if(inputs.begin(), inputs.end(), [&](const core::InputSpec& input) {
    const std::string& symbol = input.symbol;
    return (symbol == "A" && written == "phi") || (symbol == "B" && written == "gamma") ||
           (is_one_of_model_letters(symbol) && written == text::to_lower_full(symbol) + "d");
  });
  return discrete && spelled != inputs.end() ? &*spelled : nullptr;
}

}  // namespace ob::ask

namespace ob::ask {

bool spelled_like_a_symbol(const std::string& symbol, const std::string& meaning) {
  const std::string plain = without_underscores(text::to_lower_full(symbol));
  if (plain.size() < 2) return false;
  const std::string initial = first_word_initial(meaning);
  return plain.back() == '1' || (!initial.empty() && plain.back() == initial.front());
}

bool time_unit_of_number(std::span<const words::Token> tokens, std::size_t i) {
  if (i == 0 || i >= tokens.size() || tokens[i - 1].kind != words::TokenKind::Number) return false;
  const std::optional<forms::UnitReading> unit = forms::read_unit_after(tokens, i - 1);
  core::Dimension time{};
  time[2] = core::DimExponent{1, 1};
  return unit && unit->span == 1 && unit->parsed.dims == time;
}

}  // namespace ob::ask
