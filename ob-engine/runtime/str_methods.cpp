/*
 * Runs a str method chosen by name: str_method finds its row and calls the body with the UTF-8
 * text and the arguments. Positions and widths are counted in code points while searching and
 * cutting use byte offsets, so the bodies convert between the two. Pieces are views into the text
 * or the arguments, which must stay alive until the result string is built. Joining, replacing and
 * padding measure the result with check_str_size before they allocate it.
 */
#include "runtime/str_methods.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "runtime/convert.h"
#include "runtime/str_size_limit.h"
#include "text/ascii.h"
#include "text/unicode_text.h"
#include "text/utf8.h"

namespace ob::rt {
namespace {

// A view of a literal, so fill_char can return it without anyone owning the bytes.
constexpr std::string_view kSpace = " ";

// The one rule for str arguments: None is not accepted in place of a str.
Result<std::string_view> str_arg(const ValueList& args, std::size_t i) {
  if (i >= args.size()) return PyError::type("missing argument");
  if (!args[i].is(Kind::Str)) return PyError::type("a str is required");
  // The view points into the string held by args and is valid only while that argument is.
  return std::string_view(args[i].as_str());
}

PyValue str_list(const std::vector<std::string_view>& pieces) {
  ValueList out;
  out.reserve(pieces.size());
  for (std::string_view piece : pieces) out.push_back(make_str(piece));
  return make_list(std::move(out));
}

// ---- Searching and counting ----

// The part of the text a search runs over: from the start character to the end.
struct SearchScope {
  std::string_view tail;
  std::size_t start;  // in characters
};

// The scope given by the optional start (second argument); nothing when the start lies
// beyond the end of the text. An end position (third argument) is not read.
Result<std::optional<SearchScope>> search_scope(std::string_view text, const ValueList& args) {
  if (args.size() < 2 || args[1].is_none()) return std::optional<SearchScope>(SearchScope{text, 0});
  OB_TRY(std::int64_t s, value_to_i64(args[1]));
  const auto n = static_cast<std::int64_t>(text::code_point_count(text));
  // A negative start counts from the end and stops at 0; a large one is cut to n + 1, just enough
  // to fail the next test. With n = 5, -2 gives 3, -9 gives 0 and 9 gives 6, which means no scope.
  // A start of exactly 5 is allowed and leaves an empty tail.
  const std::int64_t start = s < 0 ? std::max(n + s, std::int64_t{0}) : std::min(s, n + 1);
  if (start > n) return std::optional<SearchScope>();
  const auto start_chars = static_cast<std::size_t>(start);
  return std::optional<SearchScope>(
      SearchScope{text.substr(text::byte_offset_of_char(text, start_chars)), start_chars});
}

// The character position of the first occurrence of the first argument, if any.
Result<std::optional<std::int64_t>> find_position(std::string_view text, const ValueList& args) {
  OB_TRY(std::string_view sub, str_arg(args, 0));
  OB_TRY(std::optional<SearchScope> scope, search_scope(text, args));
  if (!scope) return std::optional<std::int64_t>();
  const std::size_t at = scope->tail.find(sub);
  if (at == std::string_view::npos) return std::optional<std::int64_t>();
  // The search yields a byte offset, so the characters before it are counted and the skipped ones
  // added. In 'éab' with start 1, 'b' is at byte 1 of the tail 'ab', giving 1 + 1 = 2, although it
  // is byte 3 of the text. In well-formed UTF-8 a match starts on a character boundary.
  return std::optional<std::int64_t>(scope->start + text::code_point_count(scope->tail.substr(0, at)));
}

PyResult str_find(std::string_view text, const ValueList& args) {
  OB_TRY(std::optional<std::int64_t> position, find_position(text, args));
  return PyValue::from_int(position.value_or(-1));
}

PyResult str_index(std::string_view text, const ValueList& args) {
  OB_TRY(std::optional<std::int64_t> position, find_position(text, args));
  if (!position) return PyError::value("substring not found");
  return PyValue::from_int(*position);
}

PyResult str_count(std::string_view text, const ValueList& args) {
  OB_TRY(std::string_view sub, str_arg(args, 0));
  OB_TRY(std::optional<SearchScope> scope, search_scope(text, args));
  if (!scope) return PyValue::from_int(0);
  // An empty sub matches at each boundary of the tail, one more than its characters, so 'abc' from
  // 3 still gives 1. It must not reach the loop below, where at would never advance.
  if (sub.empty()) return PyValue::from_int(text::code_point_count(scope->tail) + 1);
  std::int64_t count = 0;
  // The search resumes after the whole match, so overlapping ones are not counted: 'aa' occurs
  // twice in 'aaaa'.
  for (std::size_t at = scope->tail.find(sub); at != std::string_view::npos;
       at = scope->tail.find(sub, at + sub.size())) {
    ++count;
  }
  return PyValue::from_int(count);
}

// The suffixes of endswith: one str, or a tuple whose every element is a str.
Result<std::vector<std::string_view>> suffixes_arg(const ValueList& args) {
  if (args.empty()) return PyError::type("missing argument");
  if (!args[0].is(Kind::Tuple)) {
    OB_TRY(std::string_view suffix, str_arg(args, 0));
    return std::vector<std::string_view>{suffix};
  }
  // An empty tuple leaves this empty, and any_of in str_endswith is then false.
  std::vector<std::string_view> suffixes;
  for (const PyValue& element : args[0].as_tuple()) {
    if (!element.is(Kind::Str)) return PyError::type("a str is required");
    suffixes.push_back(element.as_str());
  }
  return suffixes;
}

PyResult str_endswith(std::string_view text, const ValueList& args) {
  OB_TRY(std::vector<std::string_view> suffixes, suffixes_arg(args));
  OB_TRY(std::optional<SearchScope> scope, search_scope(text, args));
  // A start beyond the end is false even for an empty suffix, which does match when the start is
  // exactly the end.
  if (!scope) return PyValue::from_bool(false);
  return PyValue::from_bool(std::any_of(suffixes.begin(), suffixes.end(), [&](std::string_view suffix) {
    return scope->tail.ends_with(suffix);
  }));
}

// ---- Splitting, joining and replacing ----

std::vector<std::string_view> split_at_white_space(std::string_view text) {
  constexpr std::size_t kNoRun = std::string_view::npos;
  std::vector<std::string_view> pieces;
  // Byte offset where the current piece began, or kNoRun between pieces. Since a piece is only
  // closed when one is open, runs of white space yield no empty pieces: '  a  b ' gives 'a', 'b',
  // and blank text gives none.
  std::size_t run_start = kNoRun;
  text::for_each_code_point(text, [&](char32_t c, std::size_t at, std::size_t) {
    if (!text::is_white_space(c)) {
      if (run_start == kNoRun) run_start = at;
    } else if (run_start != kNoRun) {
      pieces.push_back(text.substr(run_start, at - run_start));
      run_start = kNoRun;
    }
  });
  // No white space follows a piece that reaches the end of the text, so it is closed here.
  if (run_start != kNoRun) pieces.push_back(text.substr(run_start));
  return pieces;
}

// An empty separator matches at every character boundary: 'abc' gives '', 'a', 'b', 'c', ''.
std::vector<std::string_view> split_at_every_boundary(std::string_view text) {
  // The two edges are added whatever the text holds, so an empty text gives two empty pieces.
  std::vector<std::string_view> pieces{text.substr(0, 0)};
  text::for_each_code_point(
      text, [&](char32_t, std::size_t at, std::size_t length) { pieces.push_back(text.substr(at, length)); });
  pieces.push_back(text.substr(text.size()));
  return pieces;
}

// sep must not be empty, or from would stay put and the loop would never end; str_split and
// str_replace handle that case first. The result has one piece more than there are separators,
// empty ones included: 'a,,b' gives 'a', '', 'b'.
std::vector<std::string_view> split_at(std::string_view text, std::string_view sep) {
  std::vector<std::string_view> pieces;
  std::size_t from = 0;
  for (std::size_t at = text.find(sep); at != std::string_view::npos; at = text.find(sep, from)) {
    pieces.push_back(text.substr(from, at - from));
    from = at + sep.size();
  }
  pieces.push_back(text.substr(from));
  return pieces;
}

PyResult str_split(std::string_view text, const ValueList& args) {
  if (args.empty()) return str_list(split_at_white_space(text));
  OB_TRY(std::string_view sep, str_arg(args, 0));
  return str_list(sep.empty() ? split_at_every_boundary(text) : split_at(text, sep));
}

PyResult str_join(std::string_view sep, const ValueList& args) {
  if (args.empty()) return PyError::type("join");
  OB_TRY(ValueList items, value_to_list(args[0]));
  // The first pass checks the types and adds up the bytes, so a bad item or an oversized result
  // fails before any output exists. The second pass then appends into a single reservation.
  std::size_t size = 0;
  for (const PyValue& item : items) {
    if (!item.is(Kind::Str)) return PyError::type("a str is required");
    OB_CHECK(check_str_size(size, 1, item.as_str().size()));
    size += item.as_str().size();
  }
  // There is one separator fewer than items: three items of 2 bytes with ', ' need 6 + 2 * 2 = 10
  // bytes. Without the test for empty, items.size() - 1 would wrap around.
  if (!items.empty()) OB_CHECK(check_str_size(size, items.size() - 1, sep.size()));
  std::string out;
  out.reserve(size + (items.empty() ? 0 : (items.size() - 1) * sep.size()));
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += sep;
    out += items[i].as_str();
  }
  return make_str(out);
}

// An empty old inserts new before every character and at the end.
PyResult replace_empty(std::string_view text, std::string_view replacement) {
  // n characters have n + 1 insertion points, so 'ab' with '-' becomes '-a-b-', 2 + 3 * 1 = 5
  // bytes.
  const std::size_t n = text::code_point_count(text);
  OB_CHECK(check_str_size(text.size(), n + 1, replacement.size()));
  std::string out;
  out.reserve(text.size() + (n + 1) * replacement.size());
  text::for_each_code_point(text, [&](char32_t, std::size_t at, std::size_t length) {
    out += replacement;
    out += text.substr(at, length);
  });
  out += replacement;
  return make_str(out);
}

PyResult str_replace(std::string_view text, const ValueList& args) {
  OB_TRY(std::string_view old, str_arg(args, 0));
  OB_TRY(std::string_view replacement, str_arg(args, 1));
  if (old.empty()) return replace_empty(text, replacement);
  const std::vector<std::string_view> pieces = split_at(text, old);
  // split_at returns at least one piece, so this cannot wrap. Replacing '--' by '+' in 'a--b--c'
  // gives 3 pieces and 2 occurrences: 7 - 2 * 2 + 2 * 1 = 5 bytes.
  const std::size_t occurrences = pieces.size() - 1;
  OB_CHECK(check_str_size(text.size() - occurrences * old.size(), occurrences, replacement.size()));
  std::string out;
  out.reserve(text.size() - occurrences * old.size() + occurrences * replacement.size());
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (i > 0) out += replacement;
    out += pieces[i];
  }
  return make_str(out);
}

// ---- Stripping ----

enum class Sides { Left, Right, Both };

// One pass over the text finds the first and last characters to keep, and sides then decides which
// of the two cuts applies. The argument is a set of characters, not a prefix or suffix: 'yxabx'
// stripped of 'xy' is 'ab'. An empty argument strips nothing.
PyResult strip_sides(std::string_view text, const ValueList& args, Sides sides) {
  std::u32string chars;
  const bool white_space = args.empty();
  if (!white_space) {
    OB_TRY(std::string_view given, str_arg(args, 0));
    text::for_each_code_point(given, [&](char32_t c, std::size_t, std::size_t) { chars += c; });
  }
  const auto strippable = [&](char32_t c) {
    return white_space ? text::is_white_space(c) : chars.find(c) != std::u32string::npos;
  };
  std::optional<std::size_t> first_kept;
  std::size_t kept_end = 0;
  text::for_each_code_point(text, [&](char32_t c, std::size_t at, std::size_t length) {
    if (strippable(c)) return;
    if (!first_kept) first_kept = at;
    // Moves on with each kept character, so strippable ones in the middle stay inside the range.
    // For ' a b ' first_kept is 1 and kept_end is 4, which leaves 'a b'.
    kept_end = at + length;
  });
  // An empty text, or one made only of strippable characters, is empty whichever side was asked
  // for.
  if (!first_kept) return make_str("");
  const std::size_t begin = sides == Sides::Right ? 0 : *first_kept;
  const std::size_t end = sides == Sides::Left ? text.size() : kept_end;
  return make_str(text.substr(begin, end - begin));
}

PyResult str_strip(std::string_view text, const ValueList& args) {
  return strip_sides(text, args, Sides::Both);
}
PyResult str_lstrip(std::string_view text, const ValueList& args) {
  return strip_sides(text, args, Sides::Left);
}
PyResult str_rstrip(std::string_view text, const ValueList& args) {
  return strip_sides(text, args, Sides::Right);
}

// ---- Justification ----

// The first character of the fill argument; a space without one or for an empty fill.
Result<std::string_view> fill_char(const ValueList& args) {
  if (args.size() < 2) return kSpace;
  OB_TRY(std::string_view fill, str_arg(args, 1));
  if (fill.empty()) return kSpace;
  // The lead byte tells how many bytes the character has, so a multi-byte fill is never cut in the
  // middle. substr stops at the end if fewer bytes are there.
  return fill.substr(0, text::utf8_sequence_length(static_cast<unsigned char>(fill[0])));
}

// The product in reserve is not checked here; justify bounds it with check_str_size before
// calling.
std::string repeated(std::string_view unit, std::uint64_t count) {
  std::string out;
  out.reserve(unit.size() * count);
  for (std::uint64_t i = 0; i < count; ++i) out += unit;
  return out;
}

enum class Align { Left, Right, Center };

PyResult justify(std::string_view text, const ValueList& args, Align align) {
  if (args.empty()) return PyError::type("width");
  OB_TRY(std::int64_t width, value_to_i64(args[0]));
  OB_TRY(std::string_view fill, fill_char(args));
  const auto n = static_cast<std::int64_t>(text::code_point_count(text));
  // Also covers zero and negative widths, and makes width - n positive for the unsigned cast
  // below.
  if (width <= n) return make_str(text);
  const auto pad = static_cast<std::uint64_t>(width - n);
  // pad counts characters, so it is multiplied by the bytes of one fill character.
  OB_CHECK(check_str_size(text.size(), pad, fill.size()));
  std::uint64_t left = 0;
  if (align == Align::Right) left = pad;
  // When pad is odd, the spare character goes left only if width is odd too. Width 5 around 2
  // characters has pad 3 and gives 2 left, 1 right; width 4 around 1 character also has pad 3 but
  // gives 1 left, 2 right.
  if (align == Align::Center) left = pad / 2 + (pad & static_cast<std::uint64_t>(width) & 1);
  return make_str(repeated(fill, left) + std::string(text) + repeated(fill, pad - left));
}

PyResult str_ljust(std::string_view text, const ValueList& args) {
  return justify(text, args, Align::Left);
}
PyResult str_rjust(std::string_view text, const ValueList& args) {
  return justify(text, args, Align::Right);
}
PyResult str_center(std::string_view text, const ValueList& args) {
  return justify(text, args, Align::Center);
}

// Zeros go after a leading sign: '-42'.zfill(5) is '-0042'.
PyResult str_zfill(std::string_view text, const ValueList& args) {
  if (args.empty()) return PyError::type("zfill");
  OB_TRY(std::int64_t width, value_to_i64(args[0]));
  const auto n = static_cast<std::int64_t>(text::code_point_count(text));
  if (width <= n) return make_str(text);
  const auto pad = static_cast<std::uint64_t>(width - n);
  OB_CHECK(check_str_size(text.size(), pad, 1));
  // Without a sign this is 0 and the zeros simply come first. An empty text becomes all zeros, and
  // a lone '+' padded to 3 becomes '+00'.
  const std::size_t sign = !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
  std::string out(text.substr(0, sign));
  out.append(pad, '0');
  out += text.substr(sign);
  return make_str(out);
}

// ---- Case conversion ----

PyResult str_upper(std::string_view text, const ValueList&) {
  OB_CHECK(check_str_size(text.size()));
  return make_str(text::to_upper_full(text));
}

PyResult str_lower(std::string_view text, const ValueList&) {
  OB_CHECK(check_str_size(text.size()));
  return make_str(text::to_lower_full(text));
}

// The bytes of the piece's first character; nothing when the piece does not start with a
// well-formed UTF-8 sequence.
std::optional<std::string_view> first_character(std::string_view piece) {
  std::size_t length = 0;
  const char32_t c = text::decode_code_point(piece, 0, &length);
  const std::string_view first = piece.substr(0, length);
  // Only a well-formed sequence encodes back to the bytes it was decoded from. A real U+FFFD in
  // the text passes this test too.
  if (text::encode_utf8(c) != first) return std::nullopt;
  return first;
}

// The piece lowered as a whole, so a final sigma sees its word, with its first character
// replaced by that character's uppercase mapping. Lowering the first character does not
// depend on its neighbours (nothing precedes it), so its lowered form is a prefix. Case
// mapping reads a malformed start as U+FFFD, which has no case: the lowered piece stays.
std::string title_piece(std::string_view piece) {
  // Two spaces in a row give str_title an empty piece, which has no first character to decode.
  if (piece.empty()) return {};
  std::string lowered = text::to_lower_full(piece);
  const std::optional<std::string_view> first = first_character(piece);
  if (!first) return lowered;
  const std::string lowered_first = text::to_lower_full(*first);
  // The prefix length is used as the cut below, so the cut is made only when the prefix is really
  // there. For 'ΟΔΟΣ' the lowered piece is 'οδος', its prefix 'ο' is dropped and 'Ο' put in front,
  // giving 'Οδος'.
  if (!lowered.starts_with(lowered_first)) return lowered;
  return text::to_upper_full(*first) + lowered.substr(lowered_first.size());
}

// Only U+0020 separates words: 'hello-world' gives 'Hello-world'.
PyResult str_title(std::string_view text, const ValueList&) {
  OB_CHECK(check_str_size(text.size()));
  std::string out;
  // Empty pieces are kept, so putting one space between pieces restores every original space: 'a
  // b' becomes 'A  B'. A tab does not start a new word.
  const std::vector<std::string_view> pieces = split_at(text, kSpace);
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (i > 0) out += kSpace;
    out += title_piece(pieces[i]);
  }
  return make_str(out);
}

// ---- Character tests (each stops at the first character that decides) ----

template <class Pred>
bool every_code_point(std::string_view text, Pred pred) {
  // next_code_point moves i on, hence no step in the loop header. An empty text gives true, which
  // is why isalpha and isspace test for it separately.
  for (std::size_t i = 0; i < text.size();) {
    if (!pred(text::next_code_point(text, i))) return false;
  }
  return true;
}

// At least one alphabetic character and none of the excluded case.
template <class Excluded>
bool alphabetic_without(std::string_view text, Excluded excluded) {
  bool alphabetic = false;
  for (std::size_t i = 0; i < text.size();) {
    const char32_t c = text::next_code_point(text, i);
    // Characters that are neither excluded nor alphabetic are passed over. For isupper, 'A1' is
    // true, '12' is false for want of a letter, and 'Ab' fails at the 'b'.
    if (excluded(c)) return false;
    alphabetic = alphabetic || text::is_alphabetic(c);
  }
  return alphabetic;
}

PyResult str_isdigit(std::string_view text, const ValueList&) {
  return PyValue::from_bool(text::is_ascii_digit_run(text));
}

PyResult str_isascii(std::string_view text, const ValueList&) {
  // Where char is signed, bytes from 0x80 up are negative and would pass the comparison without
  // the cast. An empty text gives true.
  return PyValue::from_bool(
      std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }));
}

PyResult str_isalpha(std::string_view text, const ValueList&) {
  return PyValue::from_bool(!text.empty() && every_code_point(text, text::is_alphabetic));
}

PyResult str_isspace(std::string_view text, const ValueList&) {
  return PyValue::from_bool(!text.empty() && every_code_point(text, text::is_white_space));
}

// Alphabetic, not cased: letters without case (CJK ideographs) are both upper and lower.
PyResult str_isupper(std::string_view text, const ValueList&) {
  return PyValue::from_bool(alphabetic_without(text, text::is_lowercase));
}
PyResult str_islower(std::string_view text, const ValueList&) {
  return PyValue::from_bool(alphabetic_without(text, text::is_uppercase));
}

// ---- Dispatch ----

using StrBody = PyResult (*)(std::string_view text, const ValueList& args);
struct StrRow {
  std::string_view name;
  StrBody run;
};

// The names are distinct, so the order of rows does not affect the lookup. Every body has the same
// signature, including those that ignore their arguments.
constexpr StrRow kStrMethods[] = {
    {"join", str_join},       {"find", str_find},       {"upper", str_upper},       {"lower", str_lower},
    {"title", str_title},     {"strip", str_strip},     {"split", str_split},       {"index", str_index},
    {"count", str_count},     {"zfill", str_zfill},     {"ljust", str_ljust},       {"rjust", str_rjust},
    {"lstrip", str_lstrip},   {"rstrip", str_rstrip},   {"center", str_center},     {"replace", str_replace},
    {"isdigit", str_isdigit}, {"isascii", str_isascii}, {"isalpha", str_isalpha},   {"isupper", str_isupper},
    {"islower", str_islower}, {"isspace", str_isspace}, {"endswith", str_endswith},
};

}  // namespace

PyResult str_method(std::string_view text, std::string_view name, const ValueList& args) {
  for (const StrRow& row : kStrMethods) {
    if (row.name == name) return row.run(text, args);
  }
  return PyError::unsupported("str." + std::string(name));
}

}  // namespace ob::rt
