/*
 * Checks runtime functions against recorded results, one tab-separated line at a time.
 * expect_file_matches reads the file and passes each case to check_line, which looks up the
 * function, decodes its operands with OperandReader, runs it and compares the Outcome with the
 * recorded one. Parsers return nullopt on bad input, and check_line turns that into a mismatch
 * text, so a broken line is reported like a wrong result and the run goes on. Operand texts are
 * views into the current line and must not be kept after it.
 */
#include "golden_cases.h"

#include <gtest/gtest.h>

#include <charconv>
#include <exception>
#include <fstream>
#include <limits>
#include <sstream>

#include "mpf_exact_text.h"
#include "runtime/text_forms.h"

namespace ob::rt::golden {
namespace {

// Empty fields are kept: "a", two tabs and "b" give three fields. The result holds at least one
// field even for an empty line, so fields[0] can be read without a check.
std::vector<std::string_view> split_tabs(std::string_view line) {
  std::vector<std::string_view> fields;
  for (std::size_t start = 0;;) {
    std::size_t tab = line.find('\t', start);
    // At the last field tab is npos, and substr cuts the oversized count down to the rest of the
    // line.
    fields.push_back(line.substr(start, tab - start));
    if (tab == std::string_view::npos) return fields;
    start = tab + 1;
  }
}

// The sign is taken off first because it stands before the 0x prefix, and it then works for inf
// and nan as well.
std::optional<double> parse_hex_double(std::string_view text) {
  bool negative = text.starts_with('-');
  if (negative) text.remove_prefix(1);
  double magnitude = 0;
  if (text == "inf") {
    magnitude = std::numeric_limits<double>::infinity();
  } else if (text == "nan") {
    magnitude = std::numeric_limits<double>::quiet_NaN();
  } else {
    if (!text.starts_with("0x")) return std::nullopt;
    text.remove_prefix(2);
    const char* end = text.data() + text.size();
    // from_chars in hex format does not accept a 0x prefix, which is why it was removed. For
    // "-0x1.8p+1" it reads 1.8p+1 as 3, and the return negates it to -3. Trailing characters are
    // refused through ptr.
    auto [ptr, ec] = std::from_chars(text.data(), end, magnitude, std::chars_format::hex);
    if (ec != std::errc() || ptr != end) return std::nullopt;
  }
  return negative ? -magnitude : magnitude;
}

std::optional<BigInt> parse_decimal(std::string_view text) {
  std::string digits(text);
  BigInt value;
  if (digits.empty() || value.set_str(digits, 10) != 0) return std::nullopt;
  return value;
}

// Two hex digits make one byte, so "c3a9" gives the two UTF-8 bytes of one letter. Empty input
// gives an empty string, not a failure.
std::optional<std::string> parse_hex_bytes(std::string_view hex) {
  if (hex.size() % 2 != 0) return std::nullopt;
  std::string bytes;
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    unsigned byte = 0;
    auto [ptr, ec] = std::from_chars(hex.data() + i, hex.data() + i + 2, byte, 16);
    // In "4g" from_chars succeeds after one digit, so the end position has to be tested as well as
    // the error code.
    if (ec != std::errc() || ptr != hex.data() + i + 2) return std::nullopt;
    bytes.push_back(static_cast<char>(byte));
  }
  return bytes;
}

std::optional<PyValue> parse_mpf(std::string_view text) {
  std::optional<Mpf> value = testing::mpf_from_exact_text(text);
  if (!value) return std::nullopt;
  return make_mpf(std::move(*value));
}

// Reads one operand: None True False, a decimal int, f:<hex float>, c:<hex>,<hex>, q:<n>/<d>,
// m:<exact mpf>, s:<hex UTF-8>, and [..] (..) <..> {k=v ..} with items split by blanks.
class OperandReader {
 public:
  // Keeps a view, so the text must outlive the reader.
  explicit OperandReader(std::string_view text) : text_(text) {}

  std::optional<PyValue> read_whole() {
    std::optional<PyValue> value = read();
    // Text left after a complete operand, as in "1 2", makes the whole operand unreadable.
    if (pos_ != text_.size()) return std::nullopt;
    return value;
  }

 private:
  std::optional<PyValue> read() {
    if (pos_ >= text_.size()) return std::nullopt;
    switch (text_[pos_]) {
      case '[': return read_items(']', [](ValueList items) { return make_list(std::move(items)); });
      case '(': return read_items(')', [](ValueList items) { return make_tuple(std::move(items)); });
      case '<': return read_items('>', [](ValueList items) { return make_set(std::move(items)); });
      case '{': return read_dict();
      default: return read_scalar(token());
    }
  }

  // Starts on the opening bracket and ends just past the closing one, so nested containers can
  // call back into read. A missing or wrong closer cannot loop forever: read fails at the end of
  // the text, and on a stray closer it gets an empty token, which no scalar form accepts.
  template <class Make>
  std::optional<PyValue> read_items(char close, Make make) {
    ++pos_;
    ValueList items;
    while (!at(close)) {
      std::optional<PyValue> item = read();
      if (!item) return std::nullopt;
      items.push_back(std::move(*item));
      skip_blank();
    }
    ++pos_;
    return make(std::move(items));
  }

  std::optional<PyValue> read_dict() {
    ++pos_;
    std::vector<ValuePair> pairs;
    while (!at('}')) {
      std::optional<PyValue> key = read();
      // The equals sign must follow the key directly; token stops at it, so "{1=2 3=4}" splits
      // into 1, 2, 3 and 4.
      if (!key || !at('=')) return std::nullopt;
      ++pos_;
      std::optional<PyValue> value = read();
      if (!value) return std::nullopt;
      pairs.emplace_back(std::move(*key), std::move(*value));
      skip_blank();
    }
    ++pos_;
    return make_dict(std::move(pairs));
  }

  static std::optional<PyValue> read_scalar(std::string_view token) {
    if (token == "None") return PyValue::none();
    if (token == "True" || token == "False") return PyValue::from_bool(token == "True");
    // substr(2) throws on a text shorter than two characters, such as the int "7", so short tokens
    // get an empty body.
    std::string_view body = token.size() >= 2 ? token.substr(2) : std::string_view();
    if (token.starts_with("f:")) {
      std::optional<double> x = parse_hex_double(body);
      if (x) return PyValue::from_float(*x);
    } else if (token.starts_with("c:")) {
      std::size_t comma = body.find(',');
      if (comma == std::string_view::npos) return std::nullopt;
      std::optional<double> re = parse_hex_double(body.substr(0, comma));
      std::optional<double> im = parse_hex_double(body.substr(comma + 1));
      if (re && im) return PyValue::from_complex(*re, *im);
    } else if (token.starts_with("q:")) {
      std::size_t slash = body.find('/');
      if (slash == std::string_view::npos) return std::nullopt;
      std::optional<BigInt> num = parse_decimal(body.substr(0, slash));
      std::optional<BigInt> den = parse_decimal(body.substr(slash + 1));
      // A zero denominator is refused here and leaves the operand unreadable, so no such rational
      // is built.
      if (num && den && *den != 0) return PyValue::from_rational(Rational(*num, *den));
    } else if (token.starts_with("m:")) {
      return parse_mpf(body);
    } else if (token.starts_with("s:")) {
      std::optional<std::string> bytes = parse_hex_bytes(body);
      if (bytes) return make_str(*bytes);
    } else {
      std::optional<BigInt> n = parse_decimal(token);
      if (n) return PyValue::from_bigint(std::move(*n));
    }
    return std::nullopt;
  }

  // Stops at a blank, a closer or an equals sign without consuming it. A comma is not a stop,
  // which keeps both halves of a complex number in one token.
  std::string_view token() {
    std::size_t start = pos_;
    while (pos_ < text_.size() && std::string_view(" ])>}=").find(text_[pos_]) == std::string_view::npos)
      ++pos_;
    return text_.substr(start, pos_ - start);
  }
  bool at(char c) const { return pos_ < text_.size() && text_[pos_] == c; }
  // Skips a single blank. A second one would give the next read an empty token and make the
  // operand unreadable.
  void skip_blank() {
    if (at(' ')) ++pos_;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
};

std::string shortened(std::string text) {
  constexpr std::size_t kMax = 160;
  // The right side is evaluated before the assignment, so the count is the full length and not the
  // shortened one.
  if (text.size() > kMax) text = text.substr(0, kMax) + "...(" + std::to_string(text.size()) + " chars)";
  return text;
}

std::string describe(const Outcome& outcome) {
  if (outcome.ok) return shortened(outcome.text);
  return outcome.message.empty() ? outcome.text : outcome.text + " \"" + outcome.message + "\"";
}

// Checks one golden line; returns a description of the mismatch, or nothing when it matches.
std::optional<std::string> check_line(std::string_view line, const Functions& functions) {
  std::vector<std::string_view> fields = split_tabs(line);
  auto function = functions.find(fields[0]);
  if (function == functions.end()) return "unknown function " + std::string(fields[0]);
  const std::string_view letters = function->second.operands;
  const std::size_t n = letters.size();
  // A line holds the name, n operands, the status and the text, plus an optional error message.
  // For two operands that makes five or six fields.
  if (fields.size() < n + 3 || fields.size() > n + 4) return "malformed line";
  std::string shown(fields[0]);
  Operands operands;
  for (std::size_t i = 0; i < n; ++i) {
    std::string_view field = fields[i + 1];
    if (letters[i] == 't') {
      operands.texts.push_back(field);
      shown += " " + std::string(field);
      continue;
    }
    std::optional<PyValue> value = OperandReader(field).read_whole();
    if (!value) return "unreadable operand " + shortened(std::string(field));
    // The repr is taken before the value is moved into the operands, and it shows the decoded
    // value instead of its encoded form.
    shown += " " + shortened(value_repr(*value));
    operands.values.push_back(std::move(*value));
  }
  std::string_view status = fields[n + 1];
  if (status != "ok" && status != "err") return "malformed line";
  Outcome expected{status == "ok", std::string(fields[n + 2]),
                   fields.size() > n + 3 ? std::string(fields.back()) : std::string()};

  std::optional<Outcome> actual;
  // An exception becomes the mismatch of this one line, so the remaining lines are still checked.
  try {
    actual = function->second.run(operands);
  } catch (const std::exception& e) {
    return shown + ": threw " + e.what();
  }
  if (!actual) return shown + ": operands do not suit the function";
  // Kind and text must match in both cases. The message counts just for an error whose line
  // records one.
  bool same = actual->ok == expected.ok && actual->text == expected.text &&
              (expected.ok || expected.message.empty() || actual->message == expected.message);
  if (same) return std::nullopt;
  return shown + "\n      expected: " + describe(expected) + "\n      got:      " + describe(*actual);
}

}  // namespace

Outcome Outcome::of_text(std::string text) {
  return {true, std::move(text), {}};
}

Outcome Outcome::of_error(const PyError& error) {
  // The kind's name goes into text, the field that carries the repr on success, so check_line
  // compares both the same way.
  return {false, error_kind_name(error.kind), error.message};
}

Outcome Outcome::of_result(const PyResult& result) {
  return result.ok() ? of_text(value_repr(result.value())) : of_error(result.error());
}

Function binary(PyResult (*function)(const PyValue&, const PyValue&)) {
  // The two letters make check_line decode exactly two values before run is called, so both
  // indexes exist.
  return {"vv", [function](const Operands& in) -> std::optional<Outcome> {
            return Outcome::of_result(function(in.values[0], in.values[1]));
          }};
}

void expect_file_matches(const char* file_name, const Functions& functions) {
  const std::string path = std::string(OB_GOLDEN_DIR) + "/" + file_name;
  // Binary mode keeps line endings untranslated, so the recorded bytes are compared as stored.
  std::ifstream file(path, std::ios::binary);
  ASSERT_TRUE(file) << "cannot read " << path;

  constexpr int kShown = 30;
  int cases = 0;
  int mismatches = 0;
  std::ostringstream report;
  std::string line;
  // Comments and empty lines advance the number too, so a report points at the real line of the
  // file.
  for (int number = 1; std::getline(file, line); ++number) {
    if (line.empty() || line.starts_with('#')) continue;
    ++cases;
    std::optional<std::string> mismatch = check_line(line, functions);
    if (!mismatch) continue;
    // The count goes up for each mismatch, but the text is kept for the first 30. With 42
    // mismatches the report lists 30 and adds "12 more".
    if (++mismatches <= kShown) report << "  line " << number << ": " << *mismatch << "\n";
  }
  // Without this, a file with no cases would pass.
  EXPECT_GT(cases, 0) << path << " holds no cases";
  if (mismatches > kShown) report << "  ... and " << mismatches - kShown << " more\n";
  EXPECT_EQ(mismatches, 0) << mismatches << " of " << cases << " cases in " << file_name << " differ:\n"
                           << report.str();
}

std::string test_name(const char* file_name) {
  std::string name = file_name;
  // Cuts at the first dot, so "float_text.txt" gives "float_text"; gtest does not allow a dot in a
  // parameter name. A name without a dot is kept whole.
  return name.substr(0, name.find('.'));
}

}  // namespace ob::rt::golden
