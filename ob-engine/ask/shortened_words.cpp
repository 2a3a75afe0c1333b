#include "ask/shortened_words.h"

#include <algorithm>
#include <array>

#include "ask/symbol_spelling.h"
#include "words/word_normal_form.h"

namespace ob::ask {
namespace {

struct Shortened {
  std::string_view written;
  std::string_view words;  // normal forms, one blank between them
};

// Abbreviations with one meaning in control engineering ("ISA form" is the standard form of a
// PID, "obs poly" an observer's polynomial: observability is "obsv"). Left out: "ss" (state space
// or steady state), "pos" (positive or position) and "inf" (infinity or the H-infinity norm).
// "wBW" and "ωBW" (the bandwidth's frequency) are the bandwidth, as "BW" is; "decibels" is the
// unit "dB" written out. "fn" is a function ("transfer fn") and "arg" a complex value's argument, its
// phase ("arg L(jw)"), as the pages write it. "K∞" (read "kinf") is the gain a filter or regulator
// settles to, its steady gain. "equiv" is equivalent ("FOH equiv.") and "thm" a theorem ("final value
// thm"); "diff" stays as written, a difference or a differential.
constexpr std::array<Shortened, 48> kShortened = {{
    {"freq", "frequency"},
    {"mag", "magnitude"},
    {"resp", "response"},
    {"char", "characteristic"},
    {"poly", "polynomial"},
    {"comp", "compensator"},
    {"approx", "approximate"},
    {"fwd", "forward"},
    {"bwd", "backward"},
    {"eq", "equation"},
    {"eqn", "equation"},
    {"coeff", "coefficient"},
    {"coef", "coefficient"},
    {"tf", "transfer function"},
    {"cl", "closed loop"},
    {"ol", "open loop"},
    {"rl", "root locus"},
    {"rlocus", "root locus"},
    {"kf", "kalman filter"},
    {"pt", "point"},
    {"pts", "point"},
    {"bw", "bandwidth"},
    {"wbw", "bandwidth"},
    {"w_bw", "bandwidth"},
    {"os", "overshoot"},
    {"fb", "feedback"},
    {"neg", "negative"},
    {"fopdt", "first order dead time"},
    {"foptd", "first order dead time"},
    {"isa", "standard"},
    {"obs", "observer"},
    {"c2d", "discretization"},
    {"zpk", "zero pole gain"},
    {"po", "percent overshoot"},
    {"deadtime", "dead time"},
    {"eig", "eigenvalue"},
    {"max", "maximum"},
    {"const", "constant"},
    {"ess", "steady state error"},
    {"dkalman", "discrete kalman"},
    {"std", "standard"},
    {"decibel", "db"},
    {"fn", "function"},
    {"arg", "phase"},
    {"kinf", "steady gain"},
    {"ampl", "amplitude"},
    {"equiv", "equivalent"},
    {"thm", "theorem"},
}};

// Symbols of results that the pages name in words, where the capability does not write the symbol:
// "Tr" and "Ts" of a first-order system's specifications. "Ts" is also a sampling period, so they
// only ever clear the doubt on a capability whose words are the ones they stand for.
constexpr std::array<Shortened, 2> kResultSymbols = {{{"tr", "rise time"}, {"ts", "settling time"}}};

template <std::size_t N>
std::vector<std::string_view> words_in(const std::array<Shortened, N>& table, std::string_view word) {
  const std::string normal = words::normalise_word(word);
  // In the Latin letters the pages spell symbols with ("ωbw" is wbw).
  const std::string latin = latin_spelling(word);
  const auto found = std::find_if(table.begin(), table.end(), [&](const Shortened& s) {
    return s.written == word || s.written == normal || s.written == latin;
  });
  if (found == table.end()) return {};
  return words::word_pieces(found->words, " ");
}

}  // namespace

std::vector<std::string_view> shortened_words(std::string_view word) {
  return words_in(kShortened, word);
}

std::vector<std::string_view> words_standing_for(std::string_view word) {
  std::vector<std::string_view> words = words_in(kShortened, word);
  return words.empty() ? words_in(kResultSymbols, word) : words;
}

std::vector<std::string> spelled_out(std::string_view word) {
  const std::vector<std::string_view> shortened = words_standing_for(word);
  if (shortened.empty()) return {words::normalise_word(word)};
  return {shortened.begin(), shortened.end()};
}

bool writes_infinity(std::span<const words::Token> tokens, std::size_t i) {
  return tokens[i].lower == "inf" && i > 0 && i + 1 < tokens.size() && tokens[i - 1].text == "(" &&
         tokens[i + 1].text == ")";
}

bool writes_with(std::span<const words::Token> tokens, std::size_t i) {
  return i + 1 < tokens.size() && tokens[i].lower == "w" && tokens[i + 1].text == "/" &&
         !tokens[i + 1].space_before && (i + 2 == tokens.size() || tokens[i + 2].space_before);
}

}  // namespace ob::ask
