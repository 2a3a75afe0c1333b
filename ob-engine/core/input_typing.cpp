/*
 * Converts one input value to the type its spec names, or refuses it with a message that starts
 * with the spec's symbol. coerce_input picks the converter by the type's name. Vectors, matrices
 * and edge lists are first broken into items, from text or from JSON alike, and the items then go
 * through one shared number reader. Length and bounds are checked after conversion. A refusal
 * without a message stands for a value or a failure that cannot be put into words here.
 */
#include "core/input_typing.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "core/digit_groups.h"
#include "core/edge_patterns.h"
#include "core/value_texts.h"
#include "runtime/text_forms.h"
#include "text/unicode_text.h"
#include "text/utf8.h"

namespace ob::core {
namespace {

using Typed = OrError<rt::TypedInput, TypingRefusal>;
using Items = std::vector<InputValue>;
using Rows = std::vector<Items>;

// Above this limit doubles no longer hold every whole number: 2^53 + 1 has no double of its own,
// so a double up there may stand for a neighbour of the number that was written.
constexpr double kLargestExactInteger = 9007199254740992.0;  // 2^53

TypingRefusal refusal(const InputSpec& spec, std::string_view what) {
  return {std::string(spec.symbol) + ": " + std::string(what)};
}
TypingRefusal unwordable() {
  return {std::nullopt};
}

// The root locale keeps the result the same on every machine; under a Turkish locale, for
// instance, "I" would not become "i".
std::string lower_case(std::string_view text) {
  icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), text.size()));
  unicode.toLower(icu::Locale::getRoot());
  std::string lowered;
  unicode.toUTF8String(lowered);
  return lowered;
}

std::string trimmed_lower_plain_text(const InputValue& value) {
  return lower_case(text::trim_white_space(input_plain_text(value)));
}

// Both limits are inclusive and either may be absent. The caller decides what is counted: code
// points of a text, entries of a vector or edges of a list.
std::optional<TypingRefusal> check_length(const InputSpec& spec, std::size_t count) {
  if (spec.min_length && count < *spec.min_length)
    return refusal(spec, "needs at least " + std::to_string(*spec.min_length) + " entries, got " +
                             std::to_string(count));
  if (spec.max_length && count > *spec.max_length)
    return refusal(spec, "allows at most " + std::to_string(*spec.max_length) + " entries, got " +
                             std::to_string(count));
  return std::nullopt;
}

// Passes the number reader's message on unchanged as a refusal.
OrError<double, TypingRefusal> item_to_float(const InputSpec& spec, const InputValue& item) {
  OrError<double> x = input_to_float(spec.symbol, item);
  if (!x.ok()) return TypingRefusal{x.error().message};
  return x.value();
}

Items text_items(const std::vector<std::string>& pieces) {
  Items items;
  items.reserve(pieces.size());
  for (const std::string& piece : pieces) items.push_back(InputValue::text(piece));
  return items;
}

// Only real text is accepted; a number or a truth value is refused, not turned into its text.
Typed type_text(const InputSpec& spec, const InputValue& value) {
  if (value.kind() != InputValue::Kind::Text)
    return refusal(spec, "expected text, got " + text::echo(input_plain_text(value)));
  if (std::optional<TypingRefusal> bad = check_length(spec, text::code_point_count(value.as_text())))
    return *bad;
  return rt::TypedInput(value.as_text());
}

// Case and outer blanks are ignored in the comparison, but the result is the choice as the spec
// spells it, so later code can compare it exactly. If two choices differ only in case, the first
// one wins.
Typed type_choice(const InputSpec& spec, const InputValue& value) {
  const std::string wanted = trimmed_lower_plain_text(value);
  for (const std::string& choice : spec.choices)
    if (lower_case(choice) == wanted) return rt::TypedInput(choice);
  std::string listed;
  for (std::size_t i = 0; i < spec.choices.size(); ++i) listed += (i > 0 ? ", " : "") + spec.choices[i];
  return refusal(spec, "one of " + listed + "; got " + input_value_repr(value));
}

Typed type_boolean(const InputSpec& spec, const InputValue& value) {
  if (value.kind() == InputValue::Kind::Bool) return rt::TypedInput(value.as_bool());
  const std::string word = trimmed_lower_plain_text(value);
  if (word == "1" || word == "true" || word == "yes") return rt::TypedInput(true);
  if (word == "0" || word == "false" || word == "no") return rt::TypedInput(false);
  return refusal(spec, "expected true or false, got " + input_value_repr(value));
}

// A whole number written with ASCII digits and sign, without its group marks.
std::string integer_digits(std::string_view trimmed) {
  std::string digits;
  for (char c : trimmed)
    if (c != ',' && c != '_') digits += c;
  return digits;
}

// The whole number written: nothing when it does not fit in 64 bits.
std::optional<std::int64_t> read_integer_text(const std::string& digits) {
  std::string_view number = digits;
  // from_chars accepts a leading "-" but not a "+", so the plus sign is removed first.
  if (number.starts_with('+')) number.remove_prefix(1);
  std::int64_t result = 0;
  auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), result);
  // The end must be reached too, because from_chars stops without an error at the first character
  // that is no digit.
  if (error != std::errc() || end != number.data() + number.size()) return std::nullopt;
  return result;
}

// The refusal of a whole number outside the input's bounds, compared as a double and shown as
// `shown`.
std::optional<TypingRefusal> outside_bounds(const InputSpec& spec, double number, const std::string& shown) {
  // Both bounds are inclusive, and the message quotes the bound's own text, not a reformatted
  // number.
  if (spec.min && spec.min->value > number)
    return refusal(spec, "must be at least " + spec.min->text + ", got " + shown);
  if (spec.max && number > spec.max->value)
    return refusal(spec, "must be at most " + spec.max->text + ", got " + shown);
  return std::nullopt;
}

std::string shown_whole_number(double number) {
  return rt::format_sig_digits(number, 6);
}

TypingRefusal not_written_exactly(const InputSpec& spec, const InputValue& value) {
  return refusal(spec, "expected a whole number written exactly, got " + input_value_repr(value));
}

// A whole number no 64-bit integer holds, or no double exactly, is refused by the input's bounds
// where it passes one (the bound is what to change), else as not written exactly. One beyond the
// doubles is shown as written.
TypingRefusal inexact_whole_number(const InputSpec& spec, const InputValue& value, double number,
                                   std::string_view written) {
  const std::string shown = std::isinf(number) ? text::echo(written) : shown_whole_number(number);
  // A bound that is passed makes the better message, so it is tried first; the complaint about
  // exactness is for numbers that lie within the bounds.
  return outside_bounds(spec, number, shown).value_or(not_written_exactly(spec, value));
}

// Text made of whole-number digits is read directly into 64 bits, so "9007199254740993" keeps its
// last digit, which a double would lose. Other text, such as "1e3", and the remaining kinds of
// value go through the double reader below and must come out whole.
OrError<std::int64_t, TypingRefusal> whole_number(const InputSpec& spec, const InputValue& value) {
  switch (value.kind()) {
    case InputValue::Kind::Bool:
      return refusal(spec,
                     std::string("expected a whole number, got ") + (value.as_bool() ? "True" : "False"));
    case InputValue::Kind::Int: return value.as_int();
    case InputValue::Kind::Text: {
      const std::string form = number_text_form(text::trim_white_space(value.as_text()));
      const std::string_view trimmed = form;
      // A comma must group thousands, where it cannot be a decimal comma: "1,5" is not read as
      // 15, nor "1,000" as 1000.
      if (is_integer_text(trimmed) && commas_read_as_thousands(trimmed)) {
        const std::string digits = integer_digits(trimmed);
        if (std::optional<std::int64_t> read = read_integer_text(digits)) return *read;
        // The digits are valid here but do not fit in 64 bits. The double serves only for the
        // bounds and the message; it is never returned as the value.
        return inexact_whole_number(spec, value, std::strtod(digits.c_str(), nullptr), trimmed);
      }
      break;
    }
    default: break;
  }
  OrError<double, TypingRefusal> x = item_to_float(spec, value);
  if (!x.ok()) return x.error();
  // This refuses 2.5 and also NaN, which is unequal to itself, so the cast below never meets one.
  if (std::trunc(x.value()) != x.value()) return not_written_exactly(spec, value);
  // Besides exactness, this limit keeps the cast to a 64-bit integer within its range.
  if (std::fabs(x.value()) > kLargestExactInteger) return inexact_whole_number(spec, value, x.value(), {});
  return static_cast<std::int64_t>(x.value());
}

Typed type_integer(const InputSpec& spec, const InputValue& value) {
  OrError<std::int64_t, TypingRefusal> read = whole_number(spec, value);
  if (!read.ok()) return read.error();
  const auto number = static_cast<double>(read.value());
  if (std::optional<TypingRefusal> outside = outside_bounds(spec, number, shown_whole_number(number)))
    return *outside;
  // The integer itself is returned; the double above exists only for the comparison with the
  // bounds.
  return rt::TypedInput(read.value());
}

OrError<rt::Vector, TypingRefusal> floats_of(const InputSpec& spec, const Items& items) {
  rt::Vector numbers;
  numbers.reserve(items.size());
  for (const InputValue& item : items) {
    OrError<double, TypingRefusal> x = item_to_float(spec, item);
    if (!x.ok()) return x.error();
    numbers.push_back(x.value());
  }
  return numbers;
}

// The first row of several entries in a text written as two or more rows ("1 2; 3 4" gives
// "1 2"); nothing for a text of one row ("1, 2;") or a column of single entries ("1; 2").
std::optional<std::string_view> first_matrix_row(std::string_view text) {
  const std::vector<std::string_view> rows = split_semicolon_rows(text);
  if (rows.size() < 2) return std::nullopt;
  for (const std::string_view row : rows)
    if (split_list_text(row).size() > 1) return row;
  return std::nullopt;
}

// Declared ahead because column_entries needs them, while their definitions stand with the matrix
// and edge code below.
std::optional<Rows> rows_of_json(const InputValue& value);
bool bracketed_rows(std::string_view trimmed);
Rows matrix_rows_of_text(std::string_view text);

// A vector written as a column, each entry in its own brackets ("[[0], [1]]", as JSON or as
// text): its entries, as the column "0; 1" is read. Nothing for any other shape, whose rows are
// then refused as entries (a row in double brackets, "[[1, 2]]", among them).
std::optional<Items> column_entries(const InputValue& value) {
  std::optional<Rows> rows;
  if (value.kind() == InputValue::Kind::Text) {
    const std::string_view trimmed = text::trim_white_space(value.as_text());
    if (bracketed_rows(trimmed)) rows = matrix_rows_of_text(trimmed);
  } else if (value.kind() == InputValue::Kind::Array &&
             std::ranges::all_of(value.as_array(), [](const json::Value& row) { return row.is_array(); })) {
    rows = rows_of_json(value);
  }
  // A single row is no column, so "[[1, 2]]" and "[[5]]" both leave here, and so does an empty
  // JSON array, for which the test that all rows are arrays holds as well.
  if (!rows || rows->size() < 2) return std::nullopt;
  Items column;
  for (Items& row : *rows) {
    // One row with no entry or with several means the whole value is not a column.
    if (row.size() != 1) return std::nullopt;
    column.push_back(std::move(row.front()));
  }
  return column;
}

// The shapes are tried in a fixed order: a bracketed column, then for text a check that it is no
// matrix, then a flat list. Without that check the rows of "1 2; 3 4" could be run together into
// one vector.
Typed type_vector(const InputSpec& spec, const InputValue& value) {
  std::optional<Items> items = column_entries(value);
  if (!items && value.kind() == InputValue::Kind::Text) {
    // A matrix is no vector: its first row is refused as an entry, as a JSON array's row is.
    if (std::optional<std::string_view> row = first_matrix_row(value.as_text()))
      return refusal(spec, input_value_repr(InputValue::text(std::string(*row))) + " is not a number");
    items = text_items(split_list_text(value.as_text()));
  }
  // Only values that are not text get here without items, because the text branch either fills
  // them or returns.
  if (!items) items = input_items(value);
  if (!items) return unwordable();
  OrError<rt::Vector, TypingRefusal> numbers = floats_of(spec, *items);
  if (!numbers.ok()) return numbers.error();
  // The count is checked after the conversion, so an entry that is no number is reported before a
  // wrong length.
  if (std::optional<TypingRefusal> bad = check_length(spec, numbers.value().size())) return *bad;
  return rt::TypedInput(std::move(numbers).value());
}

// One row of a matrix or edge list given as a JSON value: a text's characters, or the items
// of an array or object.
std::optional<Items> row_items(const InputValue& row) {
  // A text row is taken apart into its characters, so the JSON edge list ["AB", "BC"] gives the
  // edges A to B and B to C. The split goes by code points, so a letter outside ASCII stays whole.
  if (row.kind() != InputValue::Kind::Text) return input_items(row);
  Items characters;
  const std::string& text = row.as_text();
  text::for_each_code_point_text(
      text, [&](std::string_view ch) { characters.push_back(InputValue::text(std::string(ch))); });
  return characters;
}

std::optional<Rows> rows_of_json(const InputValue& value) {
  std::optional<Items> rows = input_items(value);
  if (!rows) return std::nullopt;
  Rows result;
  result.reserve(rows->size());
  for (const InputValue& row : *rows) {
    std::optional<Items> items = row_items(row);
    // One row that cannot be taken apart makes the whole value unreadable; it is not dropped.
    if (!items) return std::nullopt;
    result.push_back(std::move(*items));
  }
  return result;
}

// Rows written each in its own brackets inside an outer pair: "[[0, 1], [0, 0]]", also with
// blanks between the brackets ("[ [0, 1], [0, 0] ]").
bool bracketed_rows(std::string_view trimmed) {
  return trimmed.starts_with('[') && text::trim_white_space(trimmed.substr(1)).starts_with('[');
}

// Rows separated by ";" inside one pair of brackets that the rows do not repeat ("[0 1; 0 0]"):
// the text inside that pair; any other text as it is.
std::string_view without_outer_brackets(std::string_view trimmed) {
  if (trimmed.size() < 2 || trimmed.front() != '[' || trimmed.back() != ']') return trimmed;
  const std::string_view inside = trimmed.substr(1, trimmed.size() - 2);
  // The first and last bracket need not belong together: in "[1] ; [2]" the text between them
  // holds brackets of its own, so nothing is removed.
  return inside.find_first_of("[]") == std::string_view::npos ? inside : trimmed;
}

Rows matrix_rows_of_text(std::string_view text) {
  const std::string_view trimmed = text::trim_white_space(text);
  std::vector<std::string> row_texts;
  if (bracketed_rows(trimmed)) {
    row_texts = split_matrix_rows(trimmed);
  } else {
    const std::string_view rows_text = without_outer_brackets(trimmed);
    for (std::size_t start = 0;;) {
      const std::size_t end = rows_text.find(';', start);
      // For the last row end is npos, and the length then simply covers the rest of the text.
      const std::string_view row = rows_text.substr(start, end - start);
      // Blank rows are dropped, so a ";" at the end adds no empty row: "1 2; 3 4;" still has two.
      if (!text::trim_white_space(row).empty()) row_texts.emplace_back(row);
      if (end == std::string_view::npos) break;
      start = end + 1;
    }
  }
  Rows rows;
  rows.reserve(row_texts.size());
  // The entries stay text here, because columns of a vector use these rows too; the callers turn
  // them into numbers.
  for (const std::string& row : row_texts) rows.push_back(text_items(split_list_text(row)));
  return rows;
}

// Text and JSON meet in the same rows of items, so one conversion and one shape check serve both.
Typed type_matrix(const InputSpec& spec, const InputValue& value) {
  std::optional<Rows> rows =
      value.kind() == InputValue::Kind::Text ? matrix_rows_of_text(value.as_text()) : rows_of_json(value);
  if (!rows) return unwordable();
  rt::Matrix matrix;
  matrix.reserve(rows->size());
  for (const Items& row : *rows) {
    OrError<rt::Vector, TypingRefusal> numbers = floats_of(spec, row);
    if (!numbers.ok()) return numbers.error();
    matrix.push_back(std::move(numbers).value());
  }
  // The order of the tests matters: front() may be called only once the matrix is known not to be
  // empty. A matrix whose first row is empty is refused as well.
  const bool rectangular = !matrix.empty() && !matrix.front().empty() &&
                           std::all_of(matrix.begin(), matrix.end(), [&](const rt::Vector& row) {
                             return row.size() == matrix.front().size();
                           });
  if (!rectangular) return refusal(spec, "expected a rectangular matrix (rows of equal length)");
  return rt::TypedInput(std::move(matrix));
}

OrError<Rows, TypingRefusal> edge_rows_of_text(const InputSpec& spec, std::string_view text) {
  std::optional<std::vector<std::string>> pieces = split_edge_text(text::trim_white_space(text));
  if (!pieces) return unwordable();
  Rows rows;
  for (const std::string& piece : *pieces) {
    const std::string_view trimmed = text::trim_white_space(piece);
    // Blank pieces are skipped, so a separator at the end, as in "A-B 4;", does no harm.
    if (trimmed.empty()) continue;
    // The piece may go in untrimmed, since both forms allow blanks at either end; the trimmed text
    // is used for the message.
    EdgePieceMatch match = match_edge_piece(piece);
    if (match.status == EdgePieceMatch::Status::Failed) return unwordable();
    if (match.status == EdgePieceMatch::Status::NoMatch)
      return refusal(spec, "cannot read the edge " + rt::str_repr(trimmed) + "; write 'A-B 4' or 'A B 4'");
    rows.push_back(text_items(match.groups));
  }
  return rows;
}

OrError<rt::Edge, TypingRefusal> edge_of_row(const InputSpec& spec, const Items& row) {
  // This must come before the items are indexed. Rows read from text already have two or three
  // items, but JSON rows can have any number.
  if (row.size() != 2 && row.size() != 3)
    return refusal(spec, "each edge is (u, v) or (u, v, weight); got " + input_list_text(row));
  rt::Edge edge{std::string(text::trim_white_space(input_plain_text(row[0]))),
                std::string(text::trim_white_space(input_plain_text(row[1]))), std::nullopt};
  // The names are trimmed before this test, so one made of blanks only is refused too.
  if (edge.from.empty() || edge.to.empty())
    return refusal(spec, "an edge needs two node names; got " + input_list_text(row));
  // Without a third item the weight stays unset, which is not the same as zero; type_edges relies
  // on the difference.
  if (row.size() == 3) {
    OrError<double, TypingRefusal> weight = item_to_float(spec, row[2]);
    if (!weight.ok()) return weight.error();
    edge.weight = weight.value();
  }
  return edge;
}

Typed type_edges(const InputSpec& spec, const InputValue& value) {
  Rows rows;
  if (value.kind() == InputValue::Kind::Text) {
    OrError<Rows, TypingRefusal> read = edge_rows_of_text(spec, value.as_text());
    if (!read.ok()) return read.error();
    rows = std::move(read).value();
  } else {
    std::optional<Rows> read = rows_of_json(value);
    if (!read) return unwordable();
    rows = std::move(*read);
  }
  rt::EdgeList edges;
  edges.reserve(rows.size());
  for (const Items& row : rows) {
    OrError<rt::Edge, TypingRefusal> edge = edge_of_row(spec, row);
    if (!edge.ok()) return edge.error();
    edges.push_back(std::move(edge).value());
  }
  const auto weighted =
      std::count_if(edges.begin(), edges.end(), [](const rt::Edge& e) { return e.weight.has_value(); });
  // Weights must be on all edges or on none: with three edges and two weights, the count is
  // neither 0 nor 3 and the list is refused. An empty list passes here and is left to the length
  // check.
  if (weighted != 0 && static_cast<std::size_t>(weighted) != edges.size())
    return refusal(spec, "give a weight for every edge or for none");
  if (std::optional<TypingRefusal> bad = check_length(spec, edges.size())) return *bad;
  return rt::TypedInput(std::move(edges));
}

}  // namespace

// The type names are compared exactly, and a name that matches none of them is refused like a bad
// value, with the name in the message.
OrError<rt::TypedInput, TypingRefusal> coerce_input(const InputSpec& spec, const InputValue& value) {
  if (spec.type == "text") return type_text(spec, value);
  if (spec.type == "choice") return type_choice(spec, value);
  if (spec.type == "boolean") return type_boolean(spec, value);
  if (spec.type == "integer") return type_integer(spec, value);
  if (spec.type == "vector") return type_vector(spec, value);
  if (spec.type == "matrix") return type_matrix(spec, value);
  if (spec.type == "edges") return type_edges(spec, value);
  return refusal(spec, "unknown input type " + rt::str_repr(spec.type));
}

}  // namespace ob::core
