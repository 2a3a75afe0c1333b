#include "json/reader.h"

#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <unordered_map>
#include <utility>
#include <vector>

#include "text/ascii.h"
#include "text/utf8.h"

namespace ob::json {
namespace {

using text::is_ascii_digit;

// The document text as RapidJSON's parser reads it.
//
// RapidJSON refuses numbers beyond the double range ("Number too big to be stored in double")
// even when it hands numbers over as text, yet such numbers are valid JSON and keep their text
// here. So the stream shows the parser each digit run of a number (integer part, fraction,
// exponent) as its first digit only: the shortened number has the same syntax, the same
// character after it, and cannot overflow. The handler takes the number's full text from
// `number_text()`. Tell() stays an offset into the original text, so error offsets are exact.
// To know where numbers are, the stream follows strings (and their escapes) as it reads.
class DocumentStream {
 public:
  using Ch = char;

  explicit DocumentStream(std::string_view text) : text_(text) { note_number(); }

  Ch Peek() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }
  std::size_t Tell() const { return pos_; }
  Ch Take() {
    if (pos_ >= text_.size()) return '\0';
    Ch c = text_[pos_];
    if (in_string_) {
      follow_string(c);
      ++pos_;
    } else {
      if (c == '"') {
        in_string_ = true;
        string_start_ = pos_;
      }
      pos_ = next_shown_after(pos_);
    }
    note_number();
    return c;
  }

  // Writing is only for in-situ parsing, which the reader does not use.
  Ch* PutBegin() { return nullptr; }
  void Put(Ch) {}
  std::size_t PutEnd(Ch*) { return 0; }

  // The text of the number the parser has just read.
  std::string_view number_text() const { return text_.substr(number_start_, number_end_ - number_start_); }
  // Where the string the parser read last begins (its opening quote).
  std::size_t string_start() const { return string_start_; }

 private:
  struct DigitRun {
    std::size_t begin;
    std::size_t end;
  };

  void follow_string(Ch c) {
    if (escaped_) {
      escaped_ = false;
    } else if (c == '\\') {
      escaped_ = true;
    } else if (c == '"') {
      in_string_ = false;
    }
  }

  // The position shown after `at`: the end of the digit run that `at` begins, else the next one.
  std::size_t next_shown_after(std::size_t at) {
    if (next_run_ < runs_.size() && runs_[next_run_].begin == at) return runs_[next_run_++].end;
    return at + 1;
  }

  // Outside strings, a minus sign or digit past the current number begins a number: find its
  // digit runs by the JSON number grammar, stopping where the grammar stops.
  void note_number() {
    if (in_string_ || pos_ < number_end_ || pos_ >= text_.size()) return;
    if (text_[pos_] != '-' && !is_ascii_digit(text_[pos_])) return;
    runs_.clear();
    next_run_ = 0;
    number_start_ = pos_;
    std::size_t at = pos_;
    if (text_[at] == '-') ++at;
    if (at < text_.size() && text_[at] == '0') {
      ++at;
    } else if (at < text_.size() && is_ascii_digit(text_[at])) {
      at = add_run(at);
    }
    if (at + 1 < text_.size() && text_[at] == '.' && is_ascii_digit(text_[at + 1])) at = add_run(at + 1);
    if (at < text_.size() && (text_[at] == 'e' || text_[at] == 'E')) {
      std::size_t digits = at + 1;
      if (digits < text_.size() && (text_[digits] == '+' || text_[digits] == '-')) ++digits;
      if (digits < text_.size() && is_ascii_digit(text_[digits])) at = add_run(digits);
    }
    number_end_ = at;
  }

  std::size_t add_run(std::size_t begin) {
    std::size_t end = begin + 1;
    while (end < text_.size() && is_ascii_digit(text_[end])) ++end;
    runs_.push_back({begin, end});
    return end;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  bool in_string_ = false;
  bool escaped_ = false;
  std::size_t string_start_ = 0;
  std::size_t number_start_ = 0;
  std::size_t number_end_ = 0;
  std::vector<DigitRun> runs_;
  std::size_t next_run_ = 0;
};

enum class Refusal { None, TooDeep, LoneSurrogate, TooManyItems, NumberOutOfRange, NumberBelowRange };

// Whether a JSON number's digits before its exponent are not all zero.
bool writes_nonzero(std::string_view number) {
  for (char c : number) {
    if (c == 'e' || c == 'E') return false;
    if (c >= '1' && c <= '9') return true;
  }
  return false;
}

// How a number's text stands against the doubles: beyond the largest, a nonzero value below
// the least subnormal (it reads as 0), or held by a double (a subnormal included).
Refusal range_refusal(std::string_view text, double read) {
  if (!std::isfinite(read)) return Refusal::NumberOutOfRange;
  if (read == 0.0 && writes_nonzero(text)) return Refusal::NumberBelowRange;
  return Refusal::None;
}

// Whether UTF-8 decoded from a string holds a UTF-16 surrogate. The parser validates raw
// UTF-8 and pairs a high surrogate escape with its low half, but lets a lone low-surrogate
// escape such as \udc00 through (as the bytes ED B0..BF xx).
bool holds_surrogate(std::string_view utf8) {
  for (std::size_t i = 0; i + 1 < utf8.size(); ++i)
    if (static_cast<unsigned char>(utf8[i]) == 0xED && static_cast<unsigned char>(utf8[i + 1]) >= 0xA0)
      return true;
  return false;
}

// Builds the value from the parser's events, one open array or object per frame.
class ValueBuilder : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, ValueBuilder> {
 public:
  ValueBuilder(const DocumentStream& stream, const ReadLimits& limits) : stream_(stream), limits_(limits) {}

  bool Null() { return add(Value()); }
  bool Bool(bool b) { return add(Value::boolean(b)); }
  bool RawNumber(const char*, rapidjson::SizeType, bool) {
    Value number = Value::number(std::string(stream_.number_text()));
    if (limits_.numbers_in_range) {
      refusal_ = range_refusal(stream_.number_text(), number.to_double().value_or(0.0));
      if (refusal_ != Refusal::None) return false;
    }
    return add(std::move(number));
  }
  bool String(const char* text, rapidjson::SizeType length, bool) {
    return accept_text({text, length}) && add(Value::string(std::string(text, length)));
  }
  bool Key(const char* text, rapidjson::SizeType length, bool) {
    if (!accept_text({text, length})) return false;
    frames_.back().key.assign(text, length);
    return true;
  }
  bool StartObject() { return open(Value::object()); }
  bool EndObject(rapidjson::SizeType) { return close(); }
  bool StartArray() { return open(Value::array()); }
  bool EndArray(rapidjson::SizeType) { return close(); }

  Refusal refusal() const { return refusal_; }

  // The key of the innermost object member being read: what a refused number belongs to.
  std::string_view member_name() const {
    for (auto frame = frames_.rbegin(); frame != frames_.rend(); ++frame)
      if (frame->container.is_object()) return frame->key;
    return {};
  }
  Value take_root() { return std::move(root_); }

 private:
  // Objects this large find repeated keys through a hash index instead of a scan.
  static constexpr std::size_t kIndexedFrom = 16;

  struct Frame {
    Value container;
    std::string key;                                         // the key of the member whose value comes next
    std::unordered_map<std::string, std::size_t> positions;  // key to member index, once indexed
  };

  bool accept_text(std::string_view text) {
    if (!holds_surrogate(text)) return true;
    refusal_ = Refusal::LoneSurrogate;
    return false;
  }

  bool open(Value container) {
    if (frames_.size() >= limits_.max_depth) {
      refusal_ = Refusal::TooDeep;
      return false;
    }
    frames_.push_back({std::move(container), {}, {}});
    return true;
  }

  bool close() {
    Value done = std::move(frames_.back().container);
    frames_.pop_back();
    return add(std::move(done));
  }

  bool add(Value value) {
    if (frames_.empty()) {
      root_ = std::move(value);
    } else if (Frame& frame = frames_.back(); frame.container.is_array()) {
      if (frame.container.items().size() >= limits_.max_array_items) {
        refusal_ = Refusal::TooManyItems;
        return false;
      }
      frame.container.push_back(std::move(value));
    } else {
      add_member(frame, std::move(value));
    }
    return true;
  }

  // A repeated key keeps its first position and takes the later value, as Value::set does.
  static void add_member(Frame& frame, Value value) {
    Object& members = frame.container.members();
    if (std::optional<std::size_t> at = position_of_key(frame)) {
      members[*at].second = std::move(value);
      return;
    }
    if (!frame.positions.empty()) frame.positions.emplace(frame.key, members.size());
    members.emplace_back(std::move(frame.key), std::move(value));
  }

  static std::optional<std::size_t> position_of_key(Frame& frame) {
    const Object& members = frame.container.members();
    if (members.size() < kIndexedFrom) {
      for (std::size_t i = 0; i < members.size(); ++i)
        if (members[i].first == frame.key) return i;
      return std::nullopt;
    }
    if (frame.positions.empty())
      for (std::size_t i = 0; i < members.size(); ++i) frame.positions.emplace(members[i].first, i);
    auto found = frame.positions.find(frame.key);
    if (found == frame.positions.end()) return std::nullopt;
    return found->second;
  }

  const DocumentStream& stream_;
  const ReadLimits& limits_;
  std::vector<Frame> frames_;
  Value root_;
  Refusal refusal_ = Refusal::None;
};

// Where the lone low-surrogate escape of the string starting at `string_start` is.
std::size_t lone_surrogate_offset(std::string_view text, std::size_t string_start) {
  std::size_t at = string_start + 1;
  while (at + 6 <= text.size()) {
    if (text[at] != '\\') {
      ++at;
    } else if (text[at + 1] != 'u') {
      at += 2;
    } else {
      unsigned unit = 0;
      std::from_chars(text.data() + at + 2, text.data() + at + 6, unit, 16);
      if (unit >= 0xDC00 && unit <= 0xDFFF) return at;
      at += unit >= 0xD800 && unit <= 0xDBFF ? 12 : 6;  // a high surrogate brings its low half
    }
  }
  return string_start;
}

void fill_error(ParseError* error, std::string_view text, std::size_t offset, std::string message) {
  if (error == nullptr) return;
  const text::LineColumn place = text::line_column_at(text, offset);
  error->message = std::move(message);
  error->line = place.line;
  error->column = place.column;
}

std::string parser_message(rapidjson::ParseErrorCode code) {
  return rapidjson::GetParseError_En(code);
}

// Iterative parsing keeps the parser's own state off the call stack; validating the encoding
// refuses invalid UTF-8 in strings; no NaN, Infinity, comments or trailing commas are accepted.
constexpr unsigned kParseFlags = rapidjson::kParseIterativeFlag | rapidjson::kParseNumbersAsStringsFlag |
                                 rapidjson::kParseValidateEncodingFlag;

}  // namespace

std::optional<Value> read(std::string_view text, ParseError* error, std::size_t max_depth) {
  ReadLimits limits;
  limits.max_depth = max_depth;
  return read(text, limits, error);
}

std::optional<Value> read(std::string_view text, const ReadLimits& limits, ParseError* error) {
  DocumentStream stream(text);
  ValueBuilder builder(stream, limits);
  rapidjson::Reader parser;
  rapidjson::ParseResult result = parser.Parse<kParseFlags>(stream, builder);
  if (result.IsError()) {
    switch (builder.refusal()) {
      case Refusal::TooDeep:
        fill_error(error, text, result.Offset(),
                   "nesting deeper than " + std::to_string(limits.max_depth) + " levels");
        break;
      case Refusal::TooManyItems:
        fill_error(error, text, result.Offset(),
                   "a list holds more than " + std::to_string(limits.max_array_items) + " entries");
        if (error != nullptr) error->passed = PassedLimit::ArrayItems;
        break;
      case Refusal::NumberOutOfRange:
      case Refusal::NumberBelowRange: {
        const bool beyond = builder.refusal() == Refusal::NumberOutOfRange;
        fill_error(error, text, result.Offset(),
                   beyond ? "a number is beyond the floating-point range"
                          : "a number is below the floating-point range");
        if (error != nullptr) {
          error->passed = beyond ? PassedLimit::NumberRange : PassedLimit::NumberBelowRange;
          error->member = builder.member_name();
          error->number = stream.number_text();
        }
        break;
      }
      case Refusal::LoneSurrogate:
        fill_error(error, text, lone_surrogate_offset(text, stream.string_start()),
                   parser_message(rapidjson::kParseErrorStringUnicodeSurrogateInvalid));
        break;
      case Refusal::None: fill_error(error, text, result.Offset(), parser_message(result.Code())); break;
    }
    return std::nullopt;
  }
  // The parser takes a NUL byte for the end of the text; anything from there on is left over.
  if (stream.Tell() != text.size()) {
    fill_error(error, text, stream.Tell(), parser_message(rapidjson::kParseErrorDocumentRootNotSingular));
    return std::nullopt;
  }
  return builder.take_root();
}

std::string describe(const ParseError& error) {
  return error.message + " (line " + std::to_string(error.line) + ", column " + std::to_string(error.column) +
         ")";
}

}  // namespace ob::json
