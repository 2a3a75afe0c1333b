#include "ask/written_notation_words.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace ob::ask {
namespace {

using words::Token;
using words::TokenKind;

// "Y(s)/U(s)" as the tokenizer writes it. Only the output over the input of a state model:
// "C(s)/R(s)" and "Y(s)/R(s)" are a closed loop's, which the words alone would not say.
constexpr std::array<std::string_view, 9> kRatio = {"y", "(", "s", ")", "/", "u", "(", "s", ")"};
// The heads of what a question laid out in two parts asks for.
constexpr std::array<std::string_view, 2> kUnknownHeads = {"unknown", "unknowns"};

bool ratio_at(const std::vector<Token>& tokens, std::size_t i) {
  if (i + kRatio.size() > tokens.size()) return false;
  for (std::size_t k = 0; k < kRatio.size(); ++k)
    if (tokens[i + k].lower != kRatio[k]) return false;
  const bool set_before = i > 0 && tokens[i - 1].text == "=";
  const bool set_after = i + kRatio.size() < tokens.size() && tokens[i + kRatio.size()].text == "=";
  return !set_before && !set_after;
}

bool unknown_head_at(const std::vector<Token>& tokens, std::size_t i) {
  return i + 1 < tokens.size() && tokens[i + 1].text == ":" &&
         std::find(kUnknownHeads.begin(), kUnknownHeads.end(), tokens[i].lower) != kUnknownHeads.end();
}

// A word standing where the notation's first token stood, with its blank and its (no) value.
Token word_for(const Token& first, std::string_view text, bool space_before) {
  return Token{std::string(text), std::string(text), first.value, space_before, TokenKind::Word};
}

}  // namespace

std::vector<Token> notation_as_words(std::vector<Token> tokens) {
  std::vector<Token> out;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (ratio_at(tokens, i)) {
      out.push_back(word_for(tokens[i], "transfer", tokens[i].space_before));
      out.push_back(word_for(tokens[i], "function", true));
      i += kRatio.size() - 1;
    } else if (unknown_head_at(tokens, i)) {
      out.push_back(word_for(tokens[i], "find", tokens[i].space_before));
    } else {
      out.push_back(std::move(tokens[i]));
    }
  }
  return out;
}

}  // namespace ob::ask
