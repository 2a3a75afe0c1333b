/*
 * Cuts a formula's text into Python-style tokens in a single left-to-right pass. The text is first
 * decoded to code points, and a cursor then moves over them while the current character, sometimes
 * with the next, picks the reader for one token. Each reader starts at the cursor, appends its
 * token and leaves the cursor just past it. A bracket depth shared by the loop and the operator
 * reader decides whether a line break is mere space or ends the formula. Failure anywhere drops
 * the whole result.
 */
#include "formula/formula_tokens.h"

#include <algorithm>
#include <array>

#include "text/ascii.h"
#include "text/unicode_text.h"
#include "text/utf8.h"

namespace ob::formula {
namespace {

// Longer operators are tried before shorter ones, or "**=" would split into "**" and "=".
constexpr std::array<std::u32string_view, 5> kThreeCharOps = {U"**=", U"//=", U">>=", U"<<=", U"..."};
constexpr std::array<std::u32string_view, 19> kTwoCharOps = {
    U"**", U"//", U"<<", U">>", U"<=", U">=", U"==", U"!=", U"->", U":=",
    U"+=", U"-=", U"*=", U"/=", U"%=", U"&=", U"|=", U"^=", U"@=",
};
constexpr std::u32string_view kOneCharOps = U"+-*/%@&|^~<>()[]{},:.;=";
constexpr std::u32string_view kOpeningBrackets = U"([{";
constexpr std::u32string_view kClosingBrackets = U")]}";
constexpr std::u32string_view kStringPrefixLetters = U"rRbBuUfF";
constexpr std::size_t kMaxStringPrefix = 2;

using text::is_ascii_digit;
using text::is_ascii_letter;
bool is_quote(char32_t c) {
  return c == '"' || c == '\'';
}
bool is_identifier_start(char32_t c) {
  return is_ascii_letter(c) || c == '_' || (c >= 0x80 && text::is_alphabetic(c));
}
bool is_identifier_part(char32_t c) {
  return is_ascii_letter(c) || is_ascii_digit(c) || c == '_' ||
         (c >= 0x80 && (text::is_alphabetic(c) || text::is_numeric(c)));
}

std::string utf8_of(std::u32string_view chars) {
  std::string out;
  for (char32_t c : chars) text::append_utf8(out, c);
  return out;
}

// Good for one run only: run() moves the tokens out and leaves the cursor at its final place.
class Tokenizer {
 public:
  explicit Tokenizer(std::string_view text) {
    text::for_each_code_point(text, [&](char32_t c, std::size_t, std::size_t) { chars_.push_back(c); });
  }

  std::optional<std::vector<FormulaToken>> run() {
    while (p_ < chars_.size()) {
      const char32_t c = chars_[p_];
      if (c == ' ' || c == '\t' || c == '\f') {
        ++p_;
      } else if (c == '\n' || c == '\r') {
        // Inside brackets a line break is plain space, so "(1+\n2)" is one formula.
        if (depth_ > 0) {
          ++p_;
        } else {
          if (!rest_is_blank_or_comments()) return std::nullopt;
          break;
        }
      } else if (c == '#') {
        while (p_ < chars_.size() && chars_[p_] != '\n') ++p_;
      } else if (c == '\\') {
        // The line break is consumed along with the backslash, so the loop never takes it for the
        // end of the formula.
        if (!skip_line_continuation()) return std::nullopt;
      } else if (is_ascii_digit(c) || (c == '.' && is_ascii_digit(at(p_ + 1)))) {
        // A dot starts a number only before a digit: ".5" is a number, while "..." goes on to the
        // operators.
        read_number();
      } else if (is_identifier_start(c)) {
        if (!read_identifier()) return std::nullopt;
      } else if (is_quote(c)) {
        if (!read_string()) return std::nullopt;
      } else if (!read_operator()) {
        return std::nullopt;
      }
    }
    if (depth_ != 0) return std::nullopt;
    tokens_.push_back({TokenKind::End, {}});
    return std::move(tokens_);
  }

 private:
  // Past the end this gives NUL, which is no digit, quote or line break, so lookahead needs no
  // bounds check.
  char32_t at(std::size_t i) const { return i < chars_.size() ? chars_[i] : U'\0'; }
  std::u32string_view slice(std::size_t from, std::size_t to) const {
    return std::u32string_view(chars_).substr(from, to - from);
  }

  // From a line break at depth 0 the formula has ended: every later line must be blank or a
  // comment. A carriage return before a line feed belongs to the break.
  bool rest_is_blank_or_comments() const {
    std::size_t line_start = p_;
    // The index runs one past the last character so that a final line without a line feed is
    // checked too.
    for (std::size_t i = p_; i <= chars_.size(); ++i) {
      if (i < chars_.size() && chars_[i] != '\n') continue;
      const std::string line = utf8_of(slice(line_start, i));
      const std::string_view trimmed = text::trim_white_space(line);
      if (!trimmed.empty() && trimmed.front() != '#') return false;
      line_start = i + 1;
    }
    return true;
  }

  // A backslash continues the line; a carriage return and line feed pair is one break.
  bool skip_line_continuation() {
    const char32_t next = at(p_ + 1);
    if (next != '\r' && next != '\n') return false;
    p_ += (next == '\r' && at(p_ + 2) == '\n') ? 3 : 2;
    return true;
  }

  // Takes the longest run that could belong to a number without checking its form: "2x" becomes
  // one Number token. A sign joins only straight after an e, so "2e-3" is one token but "2-3" is
  // three.
  void read_number() {
    const std::size_t start = p_;
    ++p_;
    while (p_ < chars_.size()) {
      const char32_t c = chars_[p_];
      if (is_ascii_letter(c) || is_ascii_digit(c) || c == '.' || c == '_') {
        ++p_;
      } else if ((c == '+' || c == '-') && (chars_[p_ - 1] == 'e' || chars_[p_ - 1] == 'E') &&
                 !is_hex_prefixed(start)) {
        ++p_;
      } else {
        break;
      }
    }
    tokens_.push_back({TokenKind::Number, utf8_of(slice(start, p_))});
  }

  // In "0xe+1" the e is a hex digit, so the plus must stay an operator.
  bool is_hex_prefixed(std::size_t start) const {
    return chars_[start] == '0' && p_ - start >= 2 && (chars_[start + 1] == 'x' || chars_[start + 1] == 'X');
  }

  bool read_identifier() {
    const std::size_t start = p_;
    while (p_ < chars_.size() && is_identifier_part(chars_[p_])) ++p_;
    const std::u32string_view name = slice(start, p_);
    // A short run of prefix letters directly before a quote, as in rb'a', belongs to the string
    // and yields no Name token. The cursor already stands on the quote, where read_string expects
    // it.
    const bool string_prefix = name.size() <= kMaxStringPrefix && is_quote(at(p_)) &&
                               name.find_first_not_of(kStringPrefixLetters) == std::u32string_view::npos;
    if (string_prefix) return read_string();
    tokens_.push_back({TokenKind::Name, utf8_of(name)});
    return true;
  }

  // From the opening quote at p_: the string, its content dropped.
  bool read_string() {
    const char32_t quote = chars_[p_];
    const bool triple = at(p_ + 1) == quote && at(p_ + 2) == quote;
    p_ += triple ? 3 : 1;
    while (p_ < chars_.size()) {
      const char32_t c = chars_[p_];
      if (c == '\\') {
        // The escaped character is skipped unseen, so neither \' nor an escaped line feed ends the
        // string. A backslash at the very end carries the cursor past the text, and the string
        // counts as unclosed.
        p_ += 2;
      } else if (!triple && c == '\n') {
        return false;
      } else if (c == quote && (!triple || (at(p_ + 1) == quote && at(p_ + 2) == quote))) {
        p_ += triple ? 3 : 1;
        tokens_.push_back({TokenKind::String, {}});
        return true;
      } else {
        ++p_;
      }
    }
    return false;
  }

  bool read_operator() {
    // Near the end the slice is shorter than three characters and so matches none of these.
    for (std::u32string_view op : kThreeCharOps)
      if (slice(p_, std::min(p_ + 3, chars_.size())) == op) return push_operator(op);
    for (std::u32string_view op : kTwoCharOps)
      if (slice(p_, std::min(p_ + 2, chars_.size())) == op) return push_operator(op);
    const char32_t c = chars_[p_];
    if (kOneCharOps.find(c) == std::u32string_view::npos) return false;
    if (kOpeningBrackets.find(c) != std::u32string_view::npos) ++depth_;
    // The depth falls only for a closing bracket; one with no opening before it, as in "1)", fails
    // at once.
    if (kClosingBrackets.find(c) != std::u32string_view::npos && --depth_ < 0) return false;
    return push_operator(slice(p_, p_ + 1));
  }

  bool push_operator(std::u32string_view op) {
    tokens_.push_back({TokenKind::Op, utf8_of(op)});
    p_ += op.size();
    return true;
  }

  std::u32string chars_;
  std::size_t p_ = 0;
  // Open brackets of all three kinds in one count; which kind closes which is not compared here.
  int depth_ = 0;
  std::vector<FormulaToken> tokens_;
};

}  // namespace

std::optional<std::vector<FormulaToken>> tokenize_formula(std::string_view text) {
  return Tokenizer(text).run();
}

}  // namespace ob::formula
