#include "ask/written_complex_points.h"

#include <cmath>
#include <limits>
#include <string>
#include <string_view>

#include "base/decimal_number.h"
#include "forms/question_values.h"
#include "text/ascii.h"

namespace ob::ask {
namespace {

using words::Token;
using words::TokenKind;

struct Part {
  double value;
  std::size_t end;
};

bool token_is(std::span<const Token> tokens, std::size_t p, std::string_view text) {
  return p < tokens.size() && tokens[p].text == text;
}

bool written_against(std::span<const Token> tokens, std::size_t p) {
  return p < tokens.size() && !tokens[p].space_before;
}

bool is_unit_letter(const Token& token) {
  return token.kind == TokenKind::Word && (token.lower == "j" || token.lower == "i");
}

bool is_number_token(std::span<const Token> tokens, std::size_t p) {
  return p < tokens.size() && tokens[p].kind == TokenKind::Number;
}

bool carries_sign(const std::string& text) {
  return !text.empty() && (text[0] == '+' || text[0] == '-');
}

// Anything written against the number's end that would make it part of something else: a word
// or number ("2jk"), a power, a product, a quotient or a call ("2j^2", "2j*T", "j(w)").
bool continues(std::span<const Token> tokens, std::size_t end) {
  if (!written_against(tokens, end)) return false;
  const Token& next = tokens[end];
  return next.kind == TokenKind::Word || next.kind == TokenKind::Number || next.kind == TokenKind::Group ||
         next.text == "^" || next.text == "*" || next.text == "/" || next.text == "(" || next.text == "_";
}

// A part written as `written`, read as `value`: none where no double holds it ("1e-400" reads
// as a 0 nobody wrote) or something written against its end continues it.
std::optional<Part> part_if_alone(std::span<const Token> tokens, std::string_view written, double value,
                                  std::size_t end) {
  if (!std::isfinite(value) || !forms::holds_double(written, value) || continues(tokens, end))
    return std::nullopt;
  return Part{value, end};
}

// "j4", "i3", "j0.5" (the word "j0" and the number ".5" against it).
std::optional<Part> unit_before_digits(std::span<const Token> tokens, std::size_t p) {
  const Token& token = tokens[p];
  if (token.kind != TokenKind::Word || token.lower.size() < 2 ||
      (token.lower[0] != 'j' && token.lower[0] != 'i'))
    return std::nullopt;
  std::string digits = token.lower.substr(1);
  if (!text::is_ascii_digit_run(digits)) return std::nullopt;
  std::size_t end = p + 1;
  if (is_number_token(tokens, end) && written_against(tokens, end) && tokens[end].text.starts_with('.'))
    digits += tokens[end++].text;
  return part_if_alone(tokens, digits,
                       base::read_decimal(digits).value_or(std::numeric_limits<double>::quiet_NaN()), end);
}

// The imaginary part at `p`: "3j", "3i", "-2j", "j4", or, where `bare_unit` allows it, the unit
// alone ("1 + j"), which a number or a word after it would make a product instead ("j 2", "j w").
std::optional<Part> imaginary_part(std::span<const Token> tokens, std::size_t p, bool bare_unit) {
  if (p >= tokens.size()) return std::nullopt;
  if (is_number_token(tokens, p) && p + 1 < tokens.size() && is_unit_letter(tokens[p + 1]) &&
      written_against(tokens, p + 1))
    return part_if_alone(tokens, tokens[p].text, tokens[p].value, p + 2);
  if (bare_unit && is_unit_letter(tokens[p])) {
    const bool product_follows = p + 1 < tokens.size() && (tokens[p + 1].kind == TokenKind::Word ||
                                                           tokens[p + 1].kind == TokenKind::Number);
    return product_follows ? std::nullopt : part_if_alone(tokens, "1", 1.0, p + 1);
  }
  return unit_before_digits(tokens, p);
}

struct Sign {
  double factor;  // +1 or -1
  bool pair;      // "±", "+/-", "+-"
  std::size_t end;
};

std::optional<Sign> sign_at(std::span<const Token> tokens, std::size_t p) {
  if (token_is(tokens, p, "±")) return Sign{1.0, true, p + 1};
  if (token_is(tokens, p, "+") && token_is(tokens, p + 1, "/") && token_is(tokens, p + 2, "-") &&
      written_against(tokens, p + 1) && written_against(tokens, p + 2))
    return Sign{1.0, true, p + 3};
  if (token_is(tokens, p, "+") && token_is(tokens, p + 1, "-") && written_against(tokens, p + 1))
    return Sign{1.0, true, p + 2};
  if (token_is(tokens, p, "+")) return Sign{1.0, false, p + 1};
  if (token_is(tokens, p, "-")) return Sign{-1.0, false, p + 1};
  return std::nullopt;
}

// The signed imaginary part after a real part or at the start ("+ 2j", "± j3", "-j"); a number
// that carries a second sign ("+ -2j") is no such part.
std::optional<WrittenComplex> signed_imaginary(std::span<const Token> tokens, std::size_t p, double re) {
  const std::optional<Sign> sign = sign_at(tokens, p);
  if (!sign || (is_number_token(tokens, sign->end) && carries_sign(tokens[sign->end].text)))
    return std::nullopt;
  const std::optional<Part> im = imaginary_part(tokens, sign->end, true);
  if (!im) return std::nullopt;
  return WrittenComplex{re, sign->factor * im->value, sign->pair, im->end};
}

// A sign written alone at the start must be written against its part ("-j2"), as a sign of a
// number is; "±" reads with a blank too ("± 3j").
std::optional<WrittenComplex> sign_led(std::span<const Token> tokens, std::size_t start) {
  const std::optional<Sign> sign = sign_at(tokens, start);
  if (!sign || (!sign->pair && !written_against(tokens, sign->end))) return std::nullopt;
  return signed_imaginary(tokens, start, 0.0);
}

// A number after an operator, or written against a word or a number before it, is part of
// that expression ("e^-2j", "s - 1 + 2j", "x2j").
bool continues_before(std::span<const Token> tokens, std::size_t start) {
  if (start == 0) return false;
  const Token& before = tokens[start - 1];
  const bool operand = before.text == "+" || before.text == "-" || before.text == "*" || before.text == "/" ||
                       before.text == "^" || before.text == "±";
  const bool against =
      written_against(tokens, start) &&
      (before.kind == TokenKind::Word || before.kind == TokenKind::Number || before.text == ")");
  return operand || against;
}

}  // namespace

std::optional<WrittenComplex> read_written_complex(std::span<const Token> tokens, std::size_t start) {
  if (start >= tokens.size() || continues_before(tokens, start)) return std::nullopt;
  if (tokens[start].kind == TokenKind::Symbol) return sign_led(tokens, start);
  if (const std::optional<Part> im = imaginary_part(tokens, start, false)) {
    // "2j - 1" writes the parts the other way round, which is not read.
    if (sign_at(tokens, im->end) && is_number_token(tokens, im->end + 1)) return std::nullopt;
    return WrittenComplex{0.0, im->value, false, im->end};
  }
  if (!is_number_token(tokens, start) || !std::isfinite(tokens[start].value) ||
      !forms::holds_double(tokens[start].text, tokens[start].value))
    return std::nullopt;
  return signed_imaginary(tokens, start + 1, tokens[start].value);
}

}  // namespace ob::ask
