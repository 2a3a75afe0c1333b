/*
 * Reads unit text in three passes: spelling variants are folded to plain operators, the text is
 * cut into tokens, and a recursive reader combines the tokens through the arithmetic of
 * core/units.h. A failure in any pass makes the whole text fail, so no partly read unit gets out.
 * The reader looks at the first character of a token without checking its length, and so relies on
 * the tokenizer to produce no empty token. Both classes keep a cursor and serve one text, and
 * parse_unit builds them anew for each call.
 */
#include "core/unit_text.h"

#include <unicode/uchar.h>

#include <string>
#include <vector>

#include "text/ascii.h"
#include "text/unicode_text.h"
#include "text/utf8.h"

namespace ob::core {

namespace {

// "m**2" becomes "m^2". Pairs are taken from the left, so "***" becomes "^*"; adding the bool to i
// skips the second star.
std::string replace_double_stars(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    bool pair = text[i] == '*' && i + 1 < text.size() && text[i + 1] == '*';
    out += pair ? '^' : text[i];
    i += pair;
  }
  return out;
}

// "kg·m²" becomes "kg*m^2". Other characters are copied with all their bytes, which leaves
// refusing them to the tokenizer.
std::string normalize_unit_text(std::string_view raw) {
  std::string out;
  for (std::size_t pos = 0; pos < raw.size();) {
    std::size_t n = 0;
    char32_t c = text::decode_code_point(raw, pos, &n);
    switch (c) {
      case U'\u00B2': out += "^2"; break;
      case U'\u00B3': out += "^3"; break;
      case U'\u00B7':
      case U'\u22C5': out += '*'; break;
      case U'\u2212': out += '-'; break;
      default: out.append(raw.substr(pos, n));
    }
    pos += n;
  }
  return replace_double_stars(out);
}

using text::is_ascii_digit;
using text::is_ascii_letter;

// Digits are left out on purpose: "m2" stops at the "2" and is refused, so a power needs its "^".
bool is_symbol_char(char32_t c) {
  return is_ascii_letter(c) || c == U'\u00B0' || c == U'\u00B5' || c == U'\u03A9' || c == U'\u03BC';
}

bool is_letter_or_digit(char32_t c) {
  if (is_ascii_letter(c) || is_ascii_digit(c)) return true;
  auto category = u_charType(static_cast<UChar32>(c));
  return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_ALPHABETIC) ||
         category == U_DECIMAL_DIGIT_NUMBER || category == U_LETTER_NUMBER || category == U_OTHER_NUMBER;
}

// Splits unit text into tokens; nothing when a character or a power is malformed.
class UnitTokenizer {
 public:
  explicit UnitTokenizer(std::string_view text) : text_(text) {}

  // Each successful token moves pos_ forward, which is what ends the loop.
  std::optional<std::vector<std::string>> run() {
    std::vector<std::string> tokens;
    while (true) {
      skip_white_space();
      if (pos_ >= text_.size()) return tokens;
      auto token = next_token();
      if (!token) return std::nullopt;
      tokens.push_back(std::move(*token));
    }
  }

 private:
  // Looks without moving pos_. Past the end it gives 0 with length 0, which matches no token.
  char32_t peek(std::size_t at, std::size_t* length = nullptr) const {
    std::size_t n = 0;
    if (at >= text_.size()) {
      if (length) *length = 0;
      return 0;
    }
    char32_t c = text::decode_code_point(text_, at, &n);
    if (length) *length = n;
    return c;
  }

  void skip_white_space() {
    std::size_t n = 0;
    while (pos_ < text_.size() && text::is_white_space(peek(pos_, &n))) pos_ += n;
  }

  // "1" is the only digit that can start a token; other digits are accepted only inside a power.
  // The "(" of "^(1/2)" is consumed by power_token and never reaches the reader as a group.
  std::optional<std::string> next_token() {
    std::size_t n = 0;
    char32_t c = peek(pos_, &n);
    if (c == '(' || c == ')' || c == '*' || c == '/' || c == '%') return std::string(text_.substr(pos_++, 1));
    if (c == '1') return one_token();
    if (c == '^') return power_token();
    if (is_symbol_char(c)) return symbol_token();
    return std::nullopt;
  }

  // Accepts the "1" of "1/s" but not the start of "10", "1.5" or "1m". The result is a factor, not
  // a number to scale by.
  std::optional<std::string> one_token() {
    std::size_t after = pos_ + 1;
    if (after < text_.size()) {
      char32_t next = peek(after);
      if (is_letter_or_digit(next) || next == '.' || next == '_') return std::nullopt;
    }
    pos_ = after;
    return "1";
  }

  std::size_t skip_digits(std::size_t at) const {
    while (at < text_.size() && is_ascii_digit(static_cast<unsigned char>(text_[at]))) ++at;
    return at;
  }

  std::size_t skip_blanks(std::size_t at) const {
    std::size_t n = 0;
    while (at < text_.size() && text::is_white_space(peek(at, &n))) at += n;
    return at;
  }

  // Takes "^-2", "^0.5" and "^( -1 / 2 )" as one token, blanks included. A ratio needs the
  // parentheses, because in "m^1/2" the power ends after the "1"; a decimal is refused inside
  // them. pos_ moves only once the whole power has matched.
  std::optional<std::string> power_token() {
    std::size_t start = pos_;
    std::size_t at = pos_ + 1;
    if (at < text_.size() && text_[at] == '(') {
      at = skip_blanks(at + 1);
      if (at < text_.size() && text_[at] == '-') ++at;
      std::size_t digits_end = skip_digits(at);
      if (digits_end == at) return std::nullopt;
      at = skip_blanks(digits_end);
      if (at < text_.size() && text_[at] == '/') {
        at = skip_blanks(at + 1);
        digits_end = skip_digits(at);
        if (digits_end == at) return std::nullopt;
        at = skip_blanks(digits_end);
      }
      if (at >= text_.size() || text_[at] != ')') return std::nullopt;
      pos_ = at + 1;
      return std::string(text_.substr(start, pos_ - start));
    }
    if (at < text_.size() && text_[at] == '-') ++at;
    std::size_t digits_end = skip_digits(at);
    if (digits_end == at) return std::nullopt;
    at = digits_end;
    if (at < text_.size() && text_[at] == '.') {
      digits_end = skip_digits(at + 1);
      if (digits_end == at + 1) return std::nullopt;
      at = digits_end;
    }
    pos_ = at;
    return std::string(text_.substr(start, pos_ - start));
  }

  // Takes the longest run, so "kNm" is a single symbol and a product needs its "*".
  std::optional<std::string> symbol_token() {
    std::size_t start = pos_;
    std::size_t n = 0;
    while (pos_ < text_.size() && is_symbol_char(peek(pos_, &n))) pos_ += n;
    return std::string(text_.substr(start, pos_ - start));
  }

  std::string_view text_;
  std::size_t pos_ = 0;
};

// Reads product := factor { ("*" | "/") factor } over the tokens.
class UnitReader {
 public:
  explicit UnitReader(const std::vector<std::string>& tokens) : tokens_(tokens) {}

  bool at_end() const { return pos_ >= tokens_.size(); }

  // Operators bind from the left: "J/mol*K" is (J/mol)*K, and only "J/(mol*K)" puts K in the
  // denominator. A failed product or quotient leaves unit empty, which ends the loop and is
  // returned as the failure.
  std::optional<Unit> parse_unit_product() {
    auto unit = parse_unit_factor();
    while (unit && !at_end() && (tokens_[pos_] == "*" || tokens_[pos_] == "/")) {
      bool quotient = tokens_[pos_++] == "/";
      auto right = parse_unit_factor();
      if (!right) return std::nullopt;
      unit = quotient ? unit_quotient(*unit, *right) : unit_product(*unit, *right);
    }
    return unit;
  }

  // A "(" recurses into parse_unit_product; the length limit in parse_unit bounds how deep this
  // goes.
  std::optional<Unit> parse_unit_factor() {
    if (at_end()) return std::nullopt;
    const std::string& token = tokens_[pos_];
    char first = token[0];
    if (first == ')' || first == '*' || first == '/' || first == '^') return std::nullopt;
    ++pos_;
    std::optional<Unit> unit;
    if (token == "1") {
      unit = Unit{};
    } else if (token == "(") {
      unit = parse_unit_product();
      if (!unit || at_end() || tokens_[pos_] != ")") return std::nullopt;
      ++pos_;
    } else {
      unit = resolve_unit_symbol(token);
    }
    // One power per factor: in "m^2^3" the second power stays unread, and parse_unit then refuses
    // the text.
    if (!unit || at_end() || tokens_[pos_][0] != '^') return unit;
    auto exponent = read_power(tokens_[pos_++]);
    if (!exponent) return std::nullopt;
    return unit_power(*unit, *exponent);
  }

 private:
  // "^( -1 / 2 )" is reduced to "-1/2". White space other than the plain space is left to
  // parse_rational, which trims the text and both sides of a slash.
  static std::optional<DimExponent> read_power(std::string_view token) {
    std::string_view body = token.substr(1);
    auto strip = [](char c) { return c == ' ' || c == '(' || c == ')'; };
    while (!body.empty() && strip(body.front())) body.remove_prefix(1);
    while (!body.empty() && strip(body.back())) body.remove_suffix(1);
    std::string compact;
    for (char c : body)
      if (c != ' ') compact += c;
    return parse_rational(compact);
  }

  const std::vector<std::string>& tokens_;
  std::size_t pos_ = 0;
};

}  // namespace

// The length is counted after normalizing, so "m²" counts as three code points. Tokens left over,
// as in "kN m", refuse the text.
std::optional<Unit> parse_unit(std::string_view raw) {
  std::string normalized = normalize_unit_text(raw);
  std::string_view text = text::trim_white_space(normalized);
  const std::size_t length = text::code_point_count(text);
  if (length == 0 || length > kMaxUnitTextLength) return std::nullopt;
  auto tokens = UnitTokenizer(text).run();
  if (!tokens) return std::nullopt;
  UnitReader reader(*tokens);
  auto unit = reader.parse_unit_product();
  if (!unit || !reader.at_end()) return std::nullopt;
  return unit;
}

// 25 °C gives 25 × 1 + 273.15 = 298.15 K. For a unit with no offset both branches give the same
// result.
double quantity_to_si(double number, const Unit& unit, bool difference) {
  return difference ? number * unit.scale : number * unit.scale + unit.offset;
}

}  // namespace ob::core
