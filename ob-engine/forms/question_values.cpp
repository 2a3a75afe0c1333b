/*
 * Reads the values a question may hold: numbers with a unit after them, lists in strict or loose
 * notation, and the stretch of tokens left when polite openings and end marks are cut.
 * read_value_literal tries JSON first and ListReader second, then applies the same limits to both
 * results. read_question_list builds on it by rewriting semicolon rows as nested lists. Numbers
 * too large or small for a double stay as text, and the comparison functions treat numbers whose
 * text no double holds apart.
 */
#include "forms/question_values.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "base/decimal_number.h"
#include "core/digit_groups.h"
#include "core/request_guard.h"
#include "core/request_inputs.h"
#include "core/unit_text.h"
#include "core/value_texts.h"
#include "json/reader.h"
#include "runtime/text_forms.h"
#include "text/unicode_text.h"
#include "text/utf8.h"

namespace ob::forms {
namespace {

using words::Token;
using words::TokenKind;

// Compared with the lower-case form of the tokens, so the entries must be in lower case. An empty
// second word marks a phrase of one word.
constexpr std::array<std::array<std::string_view, 2>, 19> kPreamblePhrases = {{
    {"please", ""},    {"can", "you"},   {"could", "you"}, {"what", "is"},  {"what", "are"},
    {"what's", ""},    {"whats", ""},    {"find", ""},     {"compute", ""}, {"calculate", ""},
    {"determine", ""}, {"evaluate", ""}, {"give", ""},     {"get", ""},     {"obtain", ""},
    {"tell", "me"},    {"work", "out"},  {"me", ""},       {"the", ""},
}};
// The deepest list level ListReader enters, counting the outer list as 0. It bounds the recursion;
// the stricter limit below decides what is accepted.
constexpr std::size_t kMaxListDepth = 3;
// Literal levels below the outer list: «[[[1]]]» is a literal, «[[[[1]]]]» is not.
constexpr std::size_t kMaxNestedLevels = 2;

std::size_t phrase_length(const std::array<std::string_view, 2>& phrase) {
  return phrase[1].empty() ? 1 : 2;
}

bool phrase_at(std::span<const Token> tokens, std::size_t start,
               const std::array<std::string_view, 2>& phrase) {
  const std::size_t k = phrase_length(phrase);
  // Demands at least one token after the phrase, so trimming does not consume a whole question: a
  // lone "please" stays. `start` must be below the token count, or the subtraction would wrap.
  if (k >= tokens.size() - start) return false;
  for (std::size_t i = 0; i < k; ++i)
    if (tokens[start + i].kind != TokenKind::Word || tokens[start + i].lower != phrase[i]) return false;
  return true;
}

bool is_end_mark(const Token& token) {
  return token.kind == TokenKind::Symbol && (token.text == "." || token.text == "?" || token.text == "!");
}

// `i` is the distance from the value. Right after the value only "%" and the degree sign can begin
// a unit, so in "5 / 2" the slash is not taken for one.
bool unit_symbol_allowed(const Token& token, std::size_t i) {
  static constexpr std::array<std::string_view, 8> kUnitMarks = {"/", "^", "*", "(", ")", "\u00B0", "%", "-"};
  if (std::find(kUnitMarks.begin(), kUnitMarks.end(), token.text) == kUnitMarks.end()) return false;
  return i >= 2 || token.text == "%" || token.text == "\u00B0";
}

// A text ending in an operator or an open bracket is not worth parsing yet. `unit` must not be
// empty.
bool unit_unfinished(const std::string& unit) {
  const char last = unit.back();
  return last == '(' || last == '*' || last == '-' || last == '/' || last == '^';
}

// The lenient reader behind read_value_literal: trailing commas, entries separated by blanks
// («[1 2]») and numbers such as «.5» or «3.». The depth stays below four, so the recursion is
// bounded whatever the text nests.
class ListReader {
 public:
  explicit ListReader(std::u32string chars) : c_(std::move(chars)) {}

  std::optional<json::Value> read_all() {
    std::optional<json::Value> list = read_list(0);
    // Text left after the closing bracket fails the reading, so "[1] 2" is no list.
    if (!list || pos_ != c_.size()) return std::nullopt;
    return list;
  }

  const std::string& unread_entry() const { return unread_entry_; }

 private:
  void skip_space() {
    while (pos_ < c_.size() && text::is_white_space(c_[pos_])) ++pos_;
  }

  static std::optional<json::Value> number_of(std::string_view run) {
    const std::optional<double> x = base::read_decimal(run);
    if (!x) return std::nullopt;
    return list_entry_json(run, *x);
  }

  std::optional<json::Value> read_number() {
    std::string run;
    // Takes the longest run of number characters and lets read_decimal judge it whole. The cast
    // loses nothing, as the accepted characters are all ASCII.
    while (pos_ < c_.size() &&
           (std::u32string_view(U"0123456789+-.eE").find(c_[pos_]) != std::u32string_view::npos))
      run += static_cast<char>(c_[pos_++]);
    if (run.empty()) return std::nullopt;
    return number_of(run);
  }

  // A list whose entries this level separates by commas: the text up to its closing "]" holds
  // a comma outside the inner lists.
  bool separated_by_commas() const {
    // Looks ahead from just after the opening bracket without moving `pos_`. In "[[1, 2] 3]" the
    // comma lies at depth 1 and is ignored, and the last bracket, met at depth 0, ends the search
    // with false.
    std::size_t depth = 0;
    for (std::size_t at = pos_; at < c_.size(); ++at) {
      if (c_[at] == U'[') ++depth;
      if (c_[at] == U']' && depth-- == 0) return false;
      if (c_[at] == U',' && depth == 0) return true;
    }
    return false;
  }

  // One entry of a comma list, read whole: blanks inside it group thousands ("1 000") or the
  // entry is not read and is kept to be named.
  std::optional<json::Value> read_comma_entry() {
    std::string entry;
    while (pos_ < c_.size() && c_[pos_] != U',' && c_[pos_] != U']' && c_[pos_] != U'[')
      text::append_utf8(entry, c_[pos_++]);
    const std::optional<std::string> compact = core::without_thousands_blanks(entry);
    std::optional<json::Value> number = compact ? number_of(*compact) : std::nullopt;
    // Keeps the first unreadable entry only, so the one named is the leftmost.
    if (!number && unread_entry_.empty()) unread_entry_ = text::trim_white_space(entry);
    return number;
  }

  std::optional<json::Value> read_list(std::size_t depth) {
    if (depth > kMaxListDepth || pos_ >= c_.size() || c_[pos_] != U'[') return std::nullopt;
    ++pos_;
    const bool commas = separated_by_commas();
    json::Value list = json::Value::array();
    while (true) {
      skip_space();
      if (pos_ >= c_.size()) return std::nullopt;
      // Tested before an entry is read, which is what admits an empty list and a comma before the
      // closing bracket.
      if (c_[pos_] == U']') {
        ++pos_;
        return list;
      }
      std::optional<json::Value> entry = c_[pos_] == U'[' ? read_list(depth + 1)
                                         : commas         ? read_comma_entry()
                                                          : read_number();
      // The size is tested before the entry is added, so a list of exactly kMaxLiteralEntries is
      // accepted and one more entry fails the whole text.
      if (!entry || list.items().size() == kMaxLiteralEntries) return std::nullopt;
      list.push_back(std::move(*entry));
      // Remembers where the entry ended, to tell whether blanks followed it. "[1 [2]]" goes on to
      // the next entry, while "[1[2]]" has neither blank nor comma there and is refused.
      const std::size_t entry_end = pos_;
      skip_space();
      if (pos_ >= c_.size()) return std::nullopt;
      // Entries are separated by a comma or, as the solve entry splits a list, by blanks alone.
      if (c_[pos_] == U',') {
        ++pos_;
      } else if (c_[pos_] != U']' && pos_ == entry_end) {
        return std::nullopt;
      }
    }
  }

  std::u32string c_;
  std::size_t pos_ = 0;
  std::string unread_entry_;
};

std::u32string code_points(std::string_view text) {
  std::u32string out;
  text::for_each_code_point(text, [&](char32_t c, std::size_t, std::size_t) { out += c; });
  return out;
}

// An entry kept as its text because no double holds it.
bool is_unheld_number(const json::Value& entry) {
  // A text whose number a double does hold, such as "5" in quotes, is not of this sort, so
  // entry_passes refuses it.
  if (!entry.is_string()) return false;
  const std::optional<double> x = base::read_decimal(entry.as_string());
  return x && !holds_double(entry.as_string(), *x);
}

// `level` is 0 for entries of the outer list. A list at level 0 or 1 may pass, one at level 2
// fails because 2 + 1 exceeds kMaxNestedLevels.
bool entry_passes(const json::Value& entry, std::size_t level) {
  if (entry.is_number() || is_unheld_number(entry)) return true;
  if (!entry.is_array() || entry.items().size() > kMaxLiteralEntries || level + 1 > kMaxNestedLevels)
    return false;
  return std::all_of(entry.items().begin(), entry.items().end(),
                     [&](const json::Value& inner) { return entry_passes(inner, level + 1); });
}

// Lists entry by entry and numbers by `numbers_agree` on their doubles; 1e-400 is no 0 written
// otherwise, so a number no double holds agrees only with the same text.
template <typename NumbersAgree>
bool literals_agree(const json::Value& a, const json::Value& b, const NumbersAgree& numbers_agree) {
  if (a.is_array() && b.is_array()) {
    if (a.items().size() != b.items().size()) return false;
    for (std::size_t i = 0; i < a.items().size(); ++i)
      if (!literals_agree(a.items()[i], b.items()[i], numbers_agree)) return false;
    return true;
  }
  if (a.is_number() && b.is_number()) {
    const std::optional<double> x = base::read_decimal(a.number_text());
    const std::optional<double> y = base::read_decimal(b.number_text());
    if (!x || !y) return false;
    if (!holds_double(a.number_text(), *x) || !holds_double(b.number_text(), *y))
      return a.number_text() == b.number_text();
    return numbers_agree(*x, *y);
  }
  return false;
}

}  // namespace

// The tolerance is relative to the larger magnitude, so 0 does not agree with 1e-12 at 1e-9. The
// floor of 1e-300 only lets zero agree with numbers of vanishing size. Infinities and NaN agree
// with nothing.
bool numbers_close(double a, double b, double tolerance) {
  if (!std::isfinite(a) || !std::isfinite(b)) return false;
  return std::abs(a - b) <= tolerance * std::max({std::abs(a), std::abs(b), 1e-300});
}

json::Value json_number(double x) {
  if (!std::isfinite(x)) return json::Value();
  return json::Value::number(rt::float_repr(x));
}

// The judgement is range_refusal's: the double holds the written number when no refusal comes
// back.
bool holds_double(std::string_view written, double value) {
  return !core::range_refusal({}, core::InputValue::text(std::string(written)), value);
}

// An unheld number becomes a string, so later steps can tell it from the rounded value, which
// would have lost what was written.
json::Value list_entry_json(std::string_view written, double value) {
  if (!holds_double(written, value)) return json::Value::string(std::string(text::trim_white_space(written)));
  return json_number(value);
}

// Returns a half-open index range. Phrases are removed repeatedly, so "can you find the" goes in
// three rounds when more follows. End marks are cut afterwards and may leave the range empty, as
// for a lone "?".
std::pair<std::size_t, std::size_t> trim_question_tokens(std::span<const Token> tokens) {
  std::size_t start = 0;
  std::size_t end = tokens.size();
  for (bool matched = true; matched && start < tokens.size();) {
    matched = false;
    for (const auto& phrase : kPreamblePhrases)
      if (phrase_at(tokens, start, phrase)) {
        start += phrase_length(phrase);
        matched = true;
        break;
      }
  }
  while (end > start && is_end_mark(tokens[end - 1])) --end;
  return {start, end};
}

// Keeps the longest run of tokens that parses as a unit. For the tokens m, /, s it first holds "m"
// with span 1, passes over "m/" as unfinished and ends with "m/s" and span 3. If a longer text
// does not parse, the shorter reading stands.
std::optional<UnitReading> read_unit_after(std::span<const Token> tokens, std::size_t position) {
  std::string unit;
  std::optional<UnitReading> best;
  for (std::size_t i = 1; i <= kMaxUnitTokens && position + i < tokens.size(); ++i) {
    const Token& t = tokens[position + i];
    // Only the first unit token may stand apart from what precedes it; a blank later on ends the
    // unit, so the next word is not drawn into it.
    if (i >= 2 && t.space_before) break;
    if (t.kind == TokenKind::Group) break;
    if (t.kind == TokenKind::Symbol && !unit_symbol_allowed(t, i)) break;
    // A number cannot start a unit, but may come later as an exponent, as in "m^2".
    if (t.kind == TokenKind::Number && i == 1) break;
    unit += t.text;
    if (unit_unfinished(unit)) continue;
    if (std::optional<core::Unit> parsed = core::parse_unit(unit)) best = UnitReading{unit, i, *parsed};
  }
  return best;
}

std::optional<json::Value> read_value_literal(std::string_view text, std::string* unread_entry) {
  std::string trimmed(text::trim_white_space(text));
  // Round brackets around the whole text count as list brackets: "(1, 2)" reads as "[1, 2]". The
  // size test also keeps front() and back() away from an empty text.
  if (trimmed.size() >= 2 && trimmed.front() == '(' && trimmed.back() == ')')
    trimmed = "[" + trimmed.substr(1, trimmed.size() - 2) + "]";
  std::optional<json::Value> value = json::read(trimmed);
  if (!value) {
    ListReader reader(code_points(text::trim_white_space(trimmed)));
    value = reader.read_all();
    // Written only when strict JSON fails, and then possibly with an empty text; otherwise the
    // caller's string is left as it was.
    if (unread_entry != nullptr) *unread_entry = reader.unread_entry();
  }
  // Strict JSON can also give a lone number or an object; neither is a list literal.
  if (!value || !value->is_array() || value->items().size() > kMaxLiteralEntries) return std::nullopt;
  for (const json::Value& entry : value->items())
    if (!entry_passes(entry, 0)) return std::nullopt;
  return value;
}

std::optional<json::Value> read_question_list(std::string_view text, std::string* unread_entry) {
  if (std::optional<json::Value> literal = read_value_literal(text, unread_entry)) return literal;
  const std::string_view trimmed = text::trim_white_space(text);
  if (trimmed.size() < 2 || trimmed.front() != '[' || trimmed.back() != ']') return std::nullopt;
  const std::string_view body = trimmed.substr(1, trimmed.size() - 2);
  // Rows are split at semicolons without regard to nesting, so a body with inner brackets is
  // refused.
  if (body.find(';') == std::string_view::npos || body.find_first_of("[]") != std::string_view::npos)
    return std::nullopt;
  const std::vector<std::string_view> rows = core::split_semicolon_rows(body);
  // A column of single entries ("[0; 1]") is a list of numbers, as the solve entry reads "0; 1".
  const bool column = std::all_of(
      rows.begin(), rows.end(), [](std::string_view row) { return core::split_list_text(row).size() == 1; });
  // Rebuilds the rows as a plain list: "[1, 2; 3, 4]" becomes "[[1, 2], [3, 4]]", and the column
  // "[0; 1]" becomes "[0, 1]".
  std::string list;
  for (const std::string_view row : rows)
    list +=
        std::string(list.empty() ? "" : ", ") + (column ? "" : "[") + std::string(row) + (column ? "" : "]");
  // The first attempt may have named an entry such as "2; 3", which is none once the rows are
  // split. The second call does not write the string when JSON succeeds, so it is cleared here.
  if (unread_entry != nullptr) unread_entry->clear();
  return read_value_literal("[" + list + "]", unread_entry);
}

// Allows the relative 1e-9 with which token numbers are compared, so small rounding differences
// between two writings do not matter.
bool literals_close(const json::Value& a, const json::Value& b) {
  return literals_agree(a, b, [](double x, double y) { return numbers_close(x, y, 1e-9); });
}

// Compares doubles exactly, yet not spellings: 0.1 and 0.10 are equal.
bool literals_equal(const json::Value& a, const json::Value& b) {
  return literals_agree(a, b, [](double x, double y) { return x == y; });
}

}  // namespace ob::forms
