#include "ask/transfer_ratio.h"

#include <algorithm>
#include <string_view>

#include "ask/function_notation.h"

namespace ob::ask {
namespace {

using words::Token;
using words::TokenKind;

bool names_a_transfer_function(std::string_view word) {
  return word == "tf" || word == "function" || word == "transfer";
}

// One past the signal written from `t` ("ω", "V(s)", "speed"), or `t` when no signal starts there.
std::size_t signal_end(std::span<const Token> tokens, std::size_t t) {
  if (t >= tokens.size() || tokens[t].kind != TokenKind::Word || names_a_transfer_function(tokens[t].lower))
    return t;
  return std::max(function_notation_end(tokens, t), t + 1);
}

// The first and one-past-last token of the ratio whose "/" is at `slash`, when it is one.
struct Span {
  std::size_t first = 0;
  std::size_t last = 0;
};

bool ratio_around(std::span<const Token> tokens, std::size_t slash, Span& ratio) {
  if (slash == 0 || tokens[slash].text != "/") return false;
  const std::size_t denominator_end = signal_end(tokens, slash + 1);
  if (denominator_end == slash + 1) return false;
  // The numerator ends at the "/": a signal of one word, or one word against "(s)".
  for (std::size_t first = slash; first-- > 0 && slash - first <= 4;) {
    if (signal_end(tokens, first) != slash) continue;
    ratio = {first, denominator_end};
    return true;
  }
  return false;
}

bool named_as_transfer_function(std::span<const Token> tokens, const Span& ratio) {
  const bool name_before = ratio.first > 0 && names_a_transfer_function(tokens[ratio.first - 1].lower);
  const bool name_after = ratio.last < tokens.size() && names_a_transfer_function(tokens[ratio.last].lower);
  return name_before || name_after;
}

}  // namespace

bool in_transfer_ratio(std::span<const Token> tokens, std::size_t i) {
  constexpr std::size_t kReach = 5;  // a signal is at most "ω ( s )" long
  const std::size_t from = i > kReach ? i - kReach : 0;
  for (std::size_t slash = from; slash < tokens.size() && slash <= i + kReach; ++slash) {
    Span ratio;
    if (ratio_around(tokens, slash, ratio) && ratio.first <= i && i < ratio.last &&
        named_as_transfer_function(tokens, ratio))
      return true;
  }
  return false;
}

}  // namespace ob::ask
