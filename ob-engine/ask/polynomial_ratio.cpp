/*
 * Parses tokens into exact rational coefficient lists by recursive descent, expanding products and
 * powers as it goes. The Reader's sum(), term() and factor() call one another and share one
 * position and one variable, and a failure at any depth returns nothing for the whole text.
 * Inside, coefficients run lowest power first, so that an index is a power; they are reversed only
 * for the result. The zero polynomial is the empty list throughout, which is why results are
 * trimmed.
 */
#include "ask/polynomial_ratio.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace ob::ask {
namespace {

using words::Token;
using words::TokenKind;
using Coefficients = std::vector<rt::Rational>;  // lowest power first, no trailing zero

// A power or product past this degree is no transfer function an engineer writes, and its
// expansion is not worth its cost.
constexpr unsigned kMaxDegree = 64;
// Past this exponent a decimal is no double either.
constexpr long kMaxDecimalExponent = 400;

void trim(Coefficients& c) {
  while (!c.empty() && c.back() == 0) c.pop_back();
}

// Trimming matters when leading terms cancel: s^2 + 1 less s^2 leaves {1, 0, 0}, which becomes
// {1}.
Coefficients add(Coefficients a, const Coefficients& b, int sign) {
  if (a.size() < b.size()) a.resize(b.size(), rt::Rational(0));
  for (std::size_t i = 0; i < b.size(); ++i) a[i] += sign * b[i];
  trim(a);
  return a;
}

std::optional<Coefficients> multiply(const Coefficients& a, const Coefficients& b) {
  // Zero is handled first because the unsigned size sums below would wrap round for an empty list.
  if (a.empty() || b.empty()) return Coefficients{};
  // The degree of the product is the sum of both degrees, each one less than its size. For (s +
  // 1)(s + 2), {1, 1} and {2, 1} give degree 2 and the three coefficients {2, 3, 1}.
  if (a.size() + b.size() - 2 > kMaxDegree) return std::nullopt;
  Coefficients c(a.size() + b.size() - 1, rt::Rational(0));
  for (std::size_t i = 0; i < a.size(); ++i)
    for (std::size_t j = 0; j < b.size(); ++j) c[i + j] += a[i] * b[j];
  trim(c);
  return c;
}

// A power of 0 gives 1 for any base. The degree is checked at each multiplication, so a large
// power stops as soon as it passes the limit.
std::optional<Coefficients> power(const Coefficients& base, unsigned n) {
  Coefficients result{rt::Rational(1)};
  for (unsigned k = 0; k < n; ++k) {
    std::optional<Coefficients> next = multiply(result, base);
    if (!next) return std::nullopt;
    result = std::move(*next);
  }
  return result;
}

// The exact value of a number token as written ("-1.2", "+2", "1e-3"); nothing for one no double
// holds ("1e-400", "1e999"), which is refused by name elsewhere.
std::optional<rt::Rational> exact_number(const Token& token) {
  // The digits are read as one integer and then scaled by a power of ten: "-1.2e-3" gives digits
  // "12" and exponent -1 - 3 = -4, so 12/10^4 = 3/2500, negated at the end.
  std::string_view text = token.text;
  const bool negative = !text.empty() && text.front() == '-';
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
  std::size_t i = 0;
  while (i < text.size() && text[i] != 'e' && text[i] != 'E') ++i;
  const std::string_view mantissa = text.substr(0, i);
  const std::size_t point = mantissa.find('.');
  std::string digits(mantissa.substr(0, point));
  long exponent = 0;
  if (point != std::string_view::npos) {
    digits += mantissa.substr(point + 1);
    exponent = -static_cast<long>(mantissa.size() - point - 1);
  }
  if (i < text.size()) {
    const std::string_view written = text.substr(i + 1);
    const long e = std::strtol(std::string(written).c_str(), nullptr, 10);
    // Checked before the power of ten is built; "1e999999999" would otherwise need an integer of a
    // billion digits.
    if (std::labs(e) > kMaxDecimalExponent) return std::nullopt;
    exponent += e;
  }
  if (digits.empty() || !std::isfinite(token.value)) return std::nullopt;
  // Base 10 must be given: "0.8" leaves the digits "08", and the default base would take the
  // leading 0 as the mark of an octal number.
  rt::Rational value(mpz_class(digits, 10));
  mpz_class scale;
  mpz_ui_pow_ui(scale.get_mpz_t(), 10, static_cast<unsigned long>(std::labs(exponent)));
  if (exponent >= 0)
    value *= scale;
  else
    value /= scale;
  value.canonicalize();
  // Catches a nonzero number whose double has sunk to zero, such as "1e-400", which the exponent
  // limit of 400 still lets through.
  if (value != 0 && token.value == 0.0) return std::nullopt;
  return negative ? rt::Rational(-value) : value;
}

// The power written in superscript digits after the variable ("s²" is 2); nothing for other text.
std::optional<unsigned> superscript_power(std::string_view rest) {
  static constexpr std::string_view kDigits[] = {"⁰", "¹", "²", "³", "⁴", "⁵", "⁶", "⁷", "⁸", "⁹"};
  if (rest.empty()) return 1U;
  unsigned n = 0;
  while (!rest.empty()) {
    const auto* digit = std::find_if(std::begin(kDigits), std::end(kDigits),
                                     [&](std::string_view d) { return rest.starts_with(d); });
    if (digit == std::end(kDigits)) return std::nullopt;
    n = n * 10 + static_cast<unsigned>(digit - std::begin(kDigits));
    // Tested after each digit, so n cannot overflow however many digits follow.
    if (n > kMaxDegree) return std::nullopt;
    // Superscript digits differ in their UTF-8 length ("²" has two bytes, "⁴" three), so the
    // matched digit's own size is removed.
    rest.remove_prefix(digit->size());
  }
  return n;
}

// Recursive descent over the tokens: sum of terms, term a product of factors, factor a number,
// the variable or a bracket, each maybe raised to a whole power.
class Reader {
 public:
  explicit Reader(std::span<const Token> tokens) : tokens_(tokens) {}

  std::optional<PolynomialRatio> read() {
    std::size_t terms = 0;
    std::optional<Coefficients> num = sum(terms);
    if (!num) return std::nullopt;
    Coefficients den{rt::Rational(1)};
    const bool ratio = symbol("/");
    if (ratio) {
      // The numerator of a written ratio is one product ("(s + 1)/...", "10/..."), and its
      // denominator one factor: anything else is read by convention, differently by different people.
      if (terms != 1) return std::nullopt;
      ++p_;
      std::optional<Coefficients> below = factor();
      if (!below) return std::nullopt;
      den = std::move(*below);
    }
    // Tokens left over reject the text: in "1/s(s+1)" the denominator ends after "s" and the
    // bracket remains.
    if (p_ != tokens_.size() || num->empty() || den.empty()) return std::nullopt;
    return PolynomialRatio{highest_first(*num), highest_first(den), variable_, ratio};
  }

 private:
  bool symbol(std::string_view text) const {
    return p_ < tokens_.size() && tokens_[p_].kind == TokenKind::Symbol && tokens_[p_].text == text;
  }
  bool signed_number() const {
    return p_ < tokens_.size() && tokens_[p_].kind == TokenKind::Number &&
           (tokens_[p_].text.front() == '-' || tokens_[p_].text.front() == '+');
  }
  // A plain number is left out, so "s 2" is no implied product; "2s(s+1)" is one, since only its
  // first factor is a number.
  bool starts_factor() const {
    return p_ < tokens_.size() && (symbol("(") || is_polynomial_variable(tokens_[p_]));
  }

  // Adds the number of its terms to `terms`, which read() uses to refuse a sum before "/". For
  // "s^2 - 3s + 2" the total goes {0, 0, 1}, {0, -3, 1}, {2, -3, 1}, with three terms.
  std::optional<Coefficients> sum(std::size_t& terms) {
    int sign = 1;
    if (symbol("+") || symbol("-")) sign = tokens_[p_++].text == "-" ? -1 : 1;
    Coefficients total;
    for (;;) {
      std::optional<Coefficients> next = term();
      if (!next) return std::nullopt;
      total = add(std::move(total), *next, sign);
      ++terms;
      if (symbol("+") || symbol("-")) {
        sign = tokens_[p_++].text == "-" ? -1 : 1;
      } else if (signed_number()) {
        sign = 1;  // "z^2 -1.2z": the sign is the number's own
      } else {
        return total;
      }
    }
  }

  std::optional<Coefficients> term() {
    std::optional<Coefficients> product = factor();
    while (product) {
      if (symbol("*")) {
        ++p_;
      } else if (!starts_factor()) {
        break;
      }
      std::optional<Coefficients> next = factor();
      if (!next) return std::nullopt;
      // A product past the degree limit is empty here, which ends the loop and returns nothing.
      product = multiply(*product, *next);
    }
    return product;
  }

  std::optional<Coefficients> factor() {
    if (p_ >= tokens_.size()) return std::nullopt;
    const Token& token = tokens_[p_];
    std::optional<Coefficients> base;
    if (token.kind == TokenKind::Number) {
      ++p_;
      const std::optional<rt::Rational> value = exact_number(token);
      if (!value) return std::nullopt;
      Coefficients c{*value};
      // A written 0 becomes the empty list, so "0s^2" adds nothing to a sum.
      trim(c);
      return c;  // "2^3" is no way to write a coefficient
    }
    if (is_polynomial_variable(token)) {
      ++p_;
      const char written = token.lower.front();
      // The first variable read fixes the one for the whole text, numerator and denominator alike.
      // The lower-case form is compared, so "S" and "s" are one variable.
      if (variable_ != '\0' && variable_ != written) return std::nullopt;
      variable_ = written;
      Coefficients s{rt::Rational(0), rt::Rational(1)};
      // The power is there to dereference, since is_polynomial_variable has already read the same
      // superscript.
      base = power(s, *superscript_power(std::string_view(token.lower).substr(1)));
    } else if (symbol("(")) {
      ++p_;
      // The bracket counts its terms apart, so "(s + 1)" is a single term of the sum around it and
      // may stand before "/".
      std::size_t terms = 0;
      base = sum(terms);
      if (!base || !symbol(")")) return std::nullopt;
      ++p_;
    }
    if (!base || !symbol("^")) return base;
    ++p_;
    const std::optional<unsigned> n = whole_power();
    if (!n) return std::nullopt;
    return power(*base, *n);
  }

  std::optional<unsigned> whole_power() {
    if (p_ >= tokens_.size() || tokens_[p_].kind != TokenKind::Number) return std::nullopt;
    const std::string& text = tokens_[p_++].text;
    // Digits alone are allowed, which refuses "-1" and "2.0", and two at most, which keeps
    // std::stoul within range; 64 passes and 65 does not.
    if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
        text.size() > 2)
      return std::nullopt;
    const unsigned n = static_cast<unsigned>(std::stoul(text));
    return n <= kMaxDegree ? std::optional<unsigned>(n) : std::nullopt;
  }

  static std::vector<rt::Rational> highest_first(const Coefficients& c) { return {c.rbegin(), c.rend()}; }

  std::span<const Token> tokens_;
  std::size_t p_ = 0;
  // Stays '\0' until factor() meets a variable.
  char variable_ = '\0';
};

}  // namespace

// All that follows the first letter must be superscript digits, so "step" or "zeta" is no
// variable.
bool is_polynomial_variable(const Token& token) {
  if (token.kind != TokenKind::Word || token.lower.empty()) return false;
  const char head = token.lower.front();
  return (head == 's' || head == 'z') &&
         superscript_power(std::string_view(token.lower).substr(1)).has_value();
}

bool is_dash_before_words(std::span<const Token> tokens, std::size_t t) {
  // The blank before the dash and the one before the next word are both needed: "s -stable" does
  // not count.
  if (t + 1 >= tokens.size() || tokens[t].text != "-" || !tokens[t].space_before) return false;
  const Token& next = tokens[t + 1];
  return next.space_before && next.kind == TokenKind::Word && next.text.size() > 1 &&
         !is_polynomial_variable(next);
}

// Judges by the next token alone; that the token at `i` is a number is for the caller to check.
bool starts_expression(std::span<const Token> tokens, std::size_t i) {
  if (i + 1 >= tokens.size()) return false;
  const Token& next = tokens[i + 1];
  return is_polynomial_variable(next) ||
         (next.kind == TokenKind::Symbol && (next.text == "/" || next.text == "*" || next.text == "^"));
}

std::optional<PolynomialRatio> read_polynomial_ratio(std::span<const Token> tokens) {
  return Reader(tokens).read();
}

}  // namespace ob::ask
