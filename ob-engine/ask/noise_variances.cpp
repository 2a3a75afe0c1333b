#include "ask/noise_variances.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace ob::ask {
namespace {

using words::Token;
using words::TokenKind;

enum class Equation { None, State, Output };

bool ends_equation(const Token& token) {
  return token.text == "," || token.text == ";" || token.text == "." || token.text == ":" ||
         token.lower == "and" || token.lower == "with";
}

// The equation the term at `p` is written in, by the signal on its left side: the state's
// ("x[k+1]", "dx/dt") or an output's ("y", "z[k]").
Equation equation_of(std::span<const Token> tokens, std::size_t p) {
  std::size_t k = p;
  while (k > 0 && tokens[k - 1].text != "=" && !ends_equation(tokens[k - 1])) --k;
  if (k < 2 || tokens[k - 1].text != "=") return Equation::None;
  std::size_t left = k - 2;
  if (tokens[left].kind == TokenKind::Group && left > 0) --left;
  if (tokens[left].lower == "dt" && left >= 2 && tokens[left - 1].text == "/") left -= 2;
  const std::string& signal = tokens[left].lower;
  if (signal == "x" || signal == "dx") return Equation::State;
  if (signal == "y" || signal == "z") return Equation::Output;
  return Equation::None;
}

// The equation that adds the noise ("+ w[k]", "+ w"), when only one kind of equation does.
Equation equation_adding(std::span<const Token> tokens, std::string_view noise) {
  Equation found = Equation::None;
  for (std::size_t p = 1; p < tokens.size(); ++p) {
    if (tokens[p].lower != noise || tokens[p - 1].text != "+") continue;
    const Equation equation = equation_of(tokens, p);
    if (equation == Equation::None || (found != Equation::None && found != equation)) return Equation::None;
    found = equation;
  }
  return found;
}

// The capability's input whose meaning opens with the noise's name ("process noise variance").
const core::InputSpec* variance_input(const core::ProcedureSpec& procedure, std::string_view noise) {
  const auto found =
      std::find_if(procedure.inputs.begin(), procedure.inputs.end(), [&](const core::InputSpec& input) {
        return input.meaning.starts_with(std::string(noise) + " noise variance");
      });
  return found == procedure.inputs.end() ? nullptr : &*found;
}

}  // namespace

std::optional<NoiseVariance> noise_variance_at(const Binding& b, std::size_t i) {
  const std::span<const Token> t = b.tokens;
  if (i + 5 >= t.size() || t[i].lower != "var" || t[i + 1].text != "(" || t[i + 1].space_before ||
      t[i + 2].kind != TokenKind::Word || t[i + 3].text != ")" ||
      (t[i + 4].text != "=" && t[i + 4].text != ":"))
    return std::nullopt;
  const Equation equation = equation_adding(t, t[i + 2].lower);
  if (equation == Equation::None) return std::nullopt;
  const core::InputSpec* input =
      variance_input(b.procedure, equation == Equation::State ? "process" : "measurement");
  if (input == nullptr) return std::nullopt;
  return NoiseVariance{input, i + 5};
}

}  // namespace ob::ask
