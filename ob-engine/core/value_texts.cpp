/*
 * Reads numbers, lists and matrix rows from input values, and writes values back as text for
 * messages. The split functions only cut: they return pieces without checking that these are
 * numbers. On the writing side, arrays and objects recurse through input_value_text down to their
 * innermost values, and text::echo is applied just to the finished strings of input_value_repr and
 * input_list_text.
 */
#include "core/value_texts.h"

#include <array>
#include <charconv>
#include <cmath>

#include "base/float_literal.h"
#include "core/digit_groups.h"
#include "core/request_guard.h"
#include "runtime/text_forms.h"
#include "text/ascii.h"
#include "text/unicode_text.h"
#include "text/utf8.h"

namespace ob::core {
namespace {

// Several bytes in UTF-8, so it has to be tested as a prefix and not as one char.
constexpr std::string_view kMinusSign = "\u2212";

using text::is_ascii_digit;

// Call it only once commas_read_as_thousands has accepted the text; on its own it would turn "1,5"
// into 15.
std::string without_commas(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  for (char c : text)
    if (c != ',') result += c;
  return result;
}

std::optional<double> text_to_float(std::string_view text) {
  // Blanks inside the number group thousands as in a plain number ("1 000"); "1 2" is no number.
  const std::optional<std::string> compact = without_thousands_blanks(number_text_form(text));
  // Commas read as thousands separators where nothing else reads them: "1,5" and "1,000" are no
  // numbers, "1,000.5" is.
  if (!compact || !commas_read_as_thousands(*compact)) return std::nullopt;
  // By now the commas are known to group thousands: "1,000.5" is parsed as "1000.5".
  return base::parse_float_literal(without_commas(*compact));
}

// Elements are written by input_value_text, which calls back here for a nested array.
std::string array_text(const json::Array& items) {
  std::string text = "[";
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) text += ", ";
    text += input_value_text(items[i]);
  }
  return text + "]";
}

// Writes the members in stored order, without looking up any key.
std::string object_text(const json::Object& members) {
  std::string text = "{";
  for (std::size_t i = 0; i < members.size(); ++i) {
    if (i > 0) text += ", ";
    text += rt::str_repr(members[i].first) + ": " + input_value_text(members[i].second);
  }
  return text + "}";
}

// The integer reading is tried first, so that integers above 2**53 keep all their digits instead
// of being rounded through a double. A number with no finite double is written as NaN, never as an
// infinity.
std::string number_text(const json::Value& number) {
  if (std::optional<std::int64_t> i = number.to_int64()) return std::to_string(*i);
  const std::optional<double> x = number.to_double();
  return rt::float_repr(x && std::isfinite(*x) ? *x : std::nan(""));
}

// Splits at each code point for which `is_separator` holds, dropping empty pieces.
template <class IsSeparator>
std::vector<std::string> split_at(std::string_view text, IsSeparator is_separator) {
  std::vector<std::string> pieces;
  std::string piece;
  for (std::size_t pos = 0; pos < text.size();) {
    std::size_t length = 1;
    const char32_t c = text::decode_code_point(text, pos, &length);
    if (is_separator(c)) {
      if (!piece.empty()) pieces.push_back(std::move(piece));
      // A string that was moved from has an unspecified value, so it must be cleared before the
      // next piece is collected.
      piece.clear();
    } else {
      piece.append(text.substr(pos, length));
    }
    pos += length;
  }
  if (!piece.empty()) pieces.push_back(std::move(piece));
  return pieces;
}

// Where a row break that starts with the "]" at `pos` ends: white space, at most one ",",
// white space, then "[". Nothing when the "]" ends no row.
std::optional<std::size_t> row_break_end(std::string_view text, std::size_t pos) {
  auto skip_blanks = [&](std::size_t at) {
    while (at < text.size()) {
      std::size_t length = 1;
      if (!text::is_white_space(text::decode_code_point(text, at, &length))) break;
      at += length;
    }
    return at;
  };
  // In "1 2], [3 4" with pos at the "]" (index 3), the "[" stands at index 6 and the result is 7,
  // the first character of the next row. A second comma in between makes it no row break.
  std::size_t at = skip_blanks(pos + 1);
  if (at < text.size() && text[at] == ',') at = skip_blanks(at + 1);
  if (at < text.size() && text[at] == '[') return at + 1;
  return std::nullopt;
}

}  // namespace

// Gives a finite double or a Failure whose text begins with the symbol. Null, arrays and objects
// fall to the default case.
OrError<double> input_to_float(std::string_view symbol, const InputValue& value) {
  const std::string prefix = std::string(symbol) + ": ";
  double x = 0.0;
  switch (value.kind()) {
    // Integers beyond 2**53 in magnitude may be rounded here.
    case InputValue::Kind::Int: x = static_cast<double>(value.as_int()); break;
    case InputValue::Kind::Float: x = value.as_float(); break;
    case InputValue::Kind::Bool:
      // A bool is refused, not counted as 1 or 0.
      return Failure{prefix + "expected a number, got " + (value.as_bool() ? "True" : "False")};
    case InputValue::Kind::Text: {
      const std::optional<double> read = text_to_float(value.as_text());
      if (!read)
        return Failure{prefix + input_value_repr(value) + " is not a number" +
                       decimal_comma_hint(value.as_text()).value_or("")};
      x = *read;
      break;
    }
    default: return Failure{prefix + input_value_repr(value) + " is not a number"};
  }
  // The range check runs before the finite check, so a value that overflowed to infinity can get
  // its refusal first. The finite check then stops any infinity or NaN that range_refusal lets
  // through.
  if (std::optional<std::string> beyond = range_refusal(symbol, value, x)) return Failure{std::move(*beyond)};
  if (!std::isfinite(x)) return Failure{prefix + input_value_repr(value) + " is not a finite number"};
  return x;
}

// Tests the shape only, and converts nothing: one optional sign, a digit, then digits, commas and
// underscores. "1,000", "1_000" and "−5" pass; "1.0", "1e3", "--5", "-" and empty text do not.
bool is_integer_text(std::string_view text) {
  std::string_view rest = text::trim_white_space(text);
  if (rest.starts_with(kMinusSign)) {
    rest.remove_prefix(kMinusSign.size());
  } else if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) {
    rest.remove_prefix(1);
  }
  if (rest.empty() || !is_ascii_digit(rest.front())) return false;
  for (char c : rest)
    if (!is_ascii_digit(c) && c != ',' && c != '_') return false;
  return true;
}

// One comma anywhere changes what a blank means. "[1 2;3]" has none and gives 1, 2 and 3, while "1
// 000, 2" gives "1 000" and "2". One outer pair of brackets is removed, and empty entries are
// dropped, so "1,,2" has two.
std::vector<std::string> split_list_text(std::string_view text) {
  std::string_view body = text::trim_white_space(text);
  if (body.size() >= 2 && body.front() == '[' && body.back() == ']') body = body.substr(1, body.size() - 2);
  if (body.find(',') == std::string_view::npos)
    return split_at(body, [](char32_t c) { return c == ';' || text::is_white_space(c); });
  // Entries separated by commas keep their blanks: "1 000" is one entry, never 1 and 0.
  std::vector<std::string> entries;
  for (const std::string& piece : split_at(body, [](char32_t c) { return c == ',' || c == ';'; })) {
    const std::string_view entry = text::trim_white_space(piece);
    if (!entry.empty()) entries.emplace_back(entry);
  }
  return entries;
}

// The rows are views into the caller's text, which must outlive them. Blank rows are dropped, so
// "1 2;;3 4;" gives two.
std::vector<std::string_view> split_semicolon_rows(std::string_view text) {
  std::string_view body = text::trim_white_space(text);
  if (body.size() >= 2 && body.front() == '[' && body.back() == ']') body = body.substr(1, body.size() - 2);
  std::vector<std::string_view> rows;
  for (std::size_t start = 0; start <= body.size();) {
    // For the last row find gives npos, which std::min turns into the end of the body; start then
    // passes the size and the loop ends.
    const std::size_t end = std::min(body.find(';', start), body.size());
    const std::string_view row = text::trim_white_space(body.substr(start, end - start));
    if (!row.empty()) rows.push_back(row);
    start = end + 1;
  }
  return rows;
}

// "[[1, 2], [3, 4]]" loses its outer brackets to become "1, 2], [3, 4", and the break in the
// middle gives the rows "1, 2" and "3, 4". Text with no such break is one row, and a "]" that no
// "[" follows stays in its row.
std::vector<std::string> split_matrix_rows(std::string_view text) {
  // The brackets around the rows go, with the blanks between them and a comma after the last row.
  auto around_rows = [](char c) { return c == '[' || c == ']' || c == ','; };
  std::string_view body = text::trim_white_space(text);
  while (!body.empty() && around_rows(body.front())) body = text::trim_white_space(body.substr(1));
  while (!body.empty() && around_rows(body.back()))
    body = text::trim_white_space(body.substr(0, body.size() - 1));
  std::vector<std::string> rows;
  auto keep = [&](std::string_view row) {
    // Only the test trims; the row is stored with its own blanks. Empty rows, as between "],[" and
    // "],[", are left out.
    if (!text::trim_white_space(row).empty()) rows.emplace_back(row);
  };
  std::size_t row_start = 0;
  for (std::size_t pos = 0; pos < body.size(); ++pos) {
    if (body[pos] != ']') continue;
    if (std::optional<std::size_t> next = row_break_end(body, pos)) {
      keep(body.substr(row_start, pos - row_start));
      row_start = *next;
      // The loop's ++pos then lands on the first character of the new row.
      pos = *next - 1;
    }
  }
  keep(body.substr(row_start));
  return rows;
}

// An object gives its keys as texts and its values are left out. Any other kind, text included,
// gives nothing, which callers can tell from the empty list of an empty array.
std::optional<std::vector<InputValue>> input_items(const InputValue& value) {
  std::vector<InputValue> items;
  if (value.kind() == InputValue::Kind::Array) {
    items.reserve(value.as_array().size());
    for (const json::Value& element : value.as_array()) items.push_back(json_to_input_value(element));
    return items;
  }
  if (value.kind() == InputValue::Kind::Object) {
    items.reserve(value.as_object().size());
    for (const json::Member& member : value.as_object()) items.push_back(InputValue::text(member.first));
    return items;
  }
  return std::nullopt;
}

// Strings go through rt::str_repr at this level, so those inside arrays and objects do too.
std::string input_value_text(const json::Value& value) {
  switch (value.type()) {
    case json::Type::Null: return "None";
    case json::Type::Bool: return value.as_bool() ? "True" : "False";
    case json::Type::Number: return number_text(value);
    case json::Type::String: return rt::str_repr(value.as_string());
    case json::Type::Array: return array_text(value.items());
    case json::Type::Object: return object_text(value.members());
  }
  return "None";
}

// Differs from input_value_text for text alone, which is returned as it is; strings nested in an
// array or object still go through rt::str_repr.
std::string input_plain_text(const InputValue& value) {
  switch (value.kind()) {
    case InputValue::Kind::Null: return "None";
    case InputValue::Kind::Bool: return value.as_bool() ? "True" : "False";
    case InputValue::Kind::Array: return array_text(value.as_array());
    case InputValue::Kind::Object: return object_text(value.as_object());
    case InputValue::Kind::Text: return value.as_text();
    case InputValue::Kind::Int: return std::to_string(value.as_int());
    case InputValue::Kind::Float: return rt::float_repr(value.as_float());
  }
  return "None";
}

std::string input_value_repr(const InputValue& value) {
  return text::echo(value.kind() == InputValue::Kind::Text ? rt::str_repr(value.as_text())
                                                           : input_plain_text(value));
}

// echo is applied to each item by input_value_repr and once more to the joined list.
std::string input_list_text(const std::vector<InputValue>& items) {
  std::string text = "[";
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) text += ", ";
    text += input_value_repr(items[i]);
  }
  return text::echo(text + "]");
}

// The floor comes first because formatting with no decimals rounds: 2.7 would give "3" instead of
// "2". -0.5 gives "-1". Fixed notation writes out all digits, at most 309 and a sign for a finite
// double, so the buffer is large enough.
std::string floor_text(double x) {
  std::array<char, 400> buffer{};
  const auto [end, error] =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::floor(x), std::chars_format::fixed, 0);
  return error == std::errc() ? std::string(buffer.data(), end) : std::string();
}

}  // namespace ob::core
