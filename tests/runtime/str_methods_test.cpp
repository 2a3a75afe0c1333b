/*
 * Checks Python's str methods through tables of text, method name, arguments and expected outcome.
 * Most tables go to run_cases, which calls str_method by name and compares either the error or the
 * kind and value of the result. Translation has a table and loop of its own, because it is reached
 * through translate_str and takes a mapping instead of an argument list. Two further tests call
 * the functions directly to check that results which would grow too large are refused. The rows
 * also fix where the runtime departs from Python, such as arguments that are accepted but not
 * read.
 */
#include "runtime/str_methods.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "runtime/compare.h"
#include "runtime/text_forms.h"
#include "test_values.h"

namespace ob::rt {
namespace str_methods_test {

using namespace test_values;

// Builds a list value of strs, which serves both as the expected result of split and as the
// argument of join.
PyValue strs(std::initializer_list<const char*> texts) {
  ValueList items;
  for (const char* t : texts) items.push_back(make_str(t));
  return make_list(std::move(items));
}

// One call and its outcome. Since expected is a PyResult, a row can end in a value or in a
// PyError.
struct Case {
  const char* text;
  const char* name;
  ValueList args;
  PyResult expected;
};

// Runs the rows in order. A failed ASSERT returns from this function only, so the later rows of
// that table are skipped while the calling test carries on.
void run_cases(std::initializer_list<Case> cases) {
  for (const Case& c : cases) {
    // Names the row in each failure message, as the checks below are shared by all rows.
    SCOPED_TRACE(std::string("'") + c.text + "'." + c.name);
    PyResult result = str_method(c.text, c.name, c.args);
    if (!c.expected.ok()) {
      // The streamed text is evaluated only when the check fails, which is when a value exists to
      // be written. The error texts below rely on the same rule.
      ASSERT_FALSE(result.ok()) << value_repr(result.value());
      EXPECT_EQ(result.error(), c.expected.error()) << result.error().debug_text();
      continue;
    }
    ASSERT_TRUE(result.ok()) << result.error().debug_text();
    // The kind is checked apart from equality, because Python counts True and 1 as equal and a row
    // expecting a bool should not pass with an int.
    EXPECT_EQ(result.value().kind(), c.expected.value().kind());
    EXPECT_TRUE(value_eq(result.value(), c.expected.value()))
        << value_repr(result.value()) << " != " << value_repr(c.expected.value());
  }
}

// Errors shared by several methods. Not every method reports a missing argument this way: join,
// zfill and the padding methods have messages of their own.
const PyError kMissing = PyError::type("missing argument");
const PyError kNotStr = PyError::type("a str is required");
const PyError kNotFound = PyError::value("substring not found");

TEST(StrSearch, FindIndexCount) {
  // Positions count characters, not bytes: "llo" is at 2 in "héllo" although é takes two bytes. A
  // negative start counts from the end, so -1 in "abc" means 2, and -100 or INT64_MIN stops at 0.
  // An empty needle is found at the very end, 3, but not at 4. Counting it in "abc" gives 4, one
  // for each gap including both ends, and "aa" occurs twice in "aaaa" because matches do not
  // overlap.
  run_cases({
      {"héllo", "find", {s("llo")}, i(2)},
      {"abc", "find", {s("")}, i(0)},
      {"abc", "find", {s("c"), i(-1)}, i(2)},
      {"abc", "find", {s(""), i(3)}, i(3)},
      {"abc", "find", {s(""), i(4)}, i(-1)},
      {"abc", "find", {s("a"), i(-100)}, i(0)},
      {"abc", "find", {s("a"), PyValue::none()}, i(0)},
      {"abcabc", "find", {s("a"), i(1), i(2)}, i(3)},  // the end position is not read
      {"αβγαβγ", "find", {s("γ"), PyValue::from_bool(true)}, i(2)},
      {"abc", "find", {s("z")}, i(-1)},
      {"abc", "find", {}, kMissing},
      {"abc", "find", {PyValue::none()}, kNotStr},
      {"abc", "find", {s("a"), PyValue::from_float(1.0)}, PyError::type("an integer is required")},
      {"abc", "find", {s("a"), big(pow2(70))}, PyError::unsupported("an integer beyond 64 bits")},
      {"abc", "find", {s("a"), i(INT64_MIN)}, i(0)},
      {"abc", "find", {s("a"), i(INT64_MAX)}, i(-1)},
      {"ßaß", "index", {s("ß"), i(1)}, i(2)},
      {"abc", "index", {s("z")}, kNotFound},
      {"abc", "index", {s(""), i(4)}, kNotFound},
      {"aaaa", "count", {s("aa")}, i(2)},
      {"abc", "count", {s("")}, i(4)},
      {"abc", "count", {s(""), i(1)}, i(3)},
      {"abc", "count", {s("a"), i(5)}, i(0)},
      {"ἀἀἀ", "count", {s("ἀ"), i(1)}, i(2)},
  });
}

TEST(StrSearch, Endswith) {
  // A start position hides what comes before it: from 3, "straße" is only "aße", so "raße" no
  // longer fits. The tuple ("lo", 1) is an error although "lo" matches, so an early match must not
  // hide a later item that is not a str.
  run_cases({
      {"hello", "endswith", {s("llo")}, b(true)},
      {"hello", "endswith", {s("hel")}, b(false)},
      {"hello", "endswith", {make_tuple({s("x"), s("lo")})}, b(true)},
      {"hello", "endswith", {make_tuple({})}, b(false)},
      {"hello", "endswith", {make_tuple({s("lo"), i(1)})}, kNotStr},
      {"hello", "endswith", {i(1)}, kNotStr},
      {"hello", "endswith", {}, kMissing},
      {"abc", "endswith", {s(""), i(3)}, b(true)},
      {"abc", "endswith", {s(""), i(4)}, b(false)},
      {"straße", "endswith", {s("aße"), i(3)}, b(true)},
      {"straße", "endswith", {s("raße"), i(3)}, b(false)},
  });
}

TEST(StrSplitJoinReplace, Cases) {
  // Without a separator, runs of whitespace split the text and leave no empty pieces, whereas a
  // given separator keeps them, as in "a,b,". None is refused and does not stand for a missing
  // separator. Replacement scans from the left without overlap, so "aaa" with "aa" to "b" gives
  // "ba". An empty needle matches before each character and once at the end. Joining over a str
  // walks its characters, so é stays whole.
  run_cases({
      {"a,b,", "split", {s(",")}, strs({"a", "b", ""})},
      {"  a \t\n b  ", "split", {}, strs({"a", "b"})},
      {"\u00a0a\u3000b\u2028", "split", {}, strs({"a", "b"})},
      {"a\x1c b", "split", {}, strs({"a\x1c", "b"})},
      {"", "split", {}, strs({})},
      {"   ", "split", {}, strs({})},
      {"", "split", {s(",")}, strs({""})},
      {"aXbXXc", "split", {s("X"), i(1)}, strs({"a", "b", "", "c"})},  // maxsplit is not read
      {"aβc", "split", {s("")}, strs({"", "a", "β", "c", ""})},
      {"a b", "split", {PyValue::none()}, kNotStr},
      {"x", "join", {strs({"a", "b"})}, s("axb")},
      {"x", "join", {make_list({s("a"), i(1)})}, kNotStr},
      {"", "join", {strs({})}, s("")},
      {"-", "join", {s("héé")}, s("h-é-é")},
      {"-", "join", {i(5)}, PyError::type("object is not iterable")},
      {"-", "join", {}, PyError::type("join")},
      {"abc", "replace", {s(""), s("-")}, s("-a-b-c-")},
      {"", "replace", {s(""), s("-")}, s("-")},
      {"aaa", "replace", {s("aa"), s("b")}, s("ba")},
      {"ΟΔΟΣ ΟΔΟΣ", "replace", {s("ΟΣ"), s("ός"), i(1)}, s("ΟΔός ΟΔός")},  // count is not read
      {"abc", "replace", {s("b")}, kMissing},
  });
}

TEST(StrStrip, Cases) {
  // The argument is a set of characters, so "yx" strips "xy" and "yx" alike. A multi-byte
  // character is removed as a whole, never byte by byte. As in split, "\x1c" does not count as
  // whitespace.
  run_cases({
      {"xxhixx", "strip", {s("x")}, s("hi")},
      {"xyhiyx", "strip", {s("yx")}, s("hi")},
      {"\u00a0hi\u3000", "strip", {}, s("hi")},
      {"\x1chi ", "strip", {}, s("\x1chi")},
      {"  hi  ", "lstrip", {}, s("hi  ")},
      {"  hi  ", "rstrip", {}, s("  hi")},
      {"ééhié", "lstrip", {s("é")}, s("hié")},
      {"ééhié", "rstrip", {s("é")}, s("ééhi")},
      {"xxx", "strip", {s("x")}, s("")},
      {"xxx", "rstrip", {s("x")}, s("")},
      {"", "strip", {}, s("")},
      {"hi", "strip", {PyValue::none()}, kNotStr},
  });
}

TEST(StrJustify, Cases) {
  // Zeros go after a sign: "-42" at width 5 needs two, giving "-0042". When center has an odd
  // number of fills, the extra one goes left for an odd width and right for an even one: "ab" at 5
  // gets two left and one right, "abc" at 6 gets one left and two right. Only the first character
  // of a longer fill is used, and an empty fill means a space. The fill's type is checked even
  // when the width needs no padding.
  run_cases({
      {"-42", "zfill", {i(5)}, s("-0042")},
      {"+7", "zfill", {i(3)}, s("+07")},
      {"42", "zfill", {i(1)}, s("42")},
      {"", "zfill", {i(2)}, s("00")},
      {"é", "zfill", {i(3)}, s("00é")},
      {"ab", "center", {i(5), s("*")}, s("**ab*")},
      {"abc", "center", {i(6)}, s(" abc  ")},
      {"abc", "center", {i(4)}, s("abc ")},
      {"ab", "center", {i(6), s("é")}, s("ééabéé")},
      {"ab", "ljust", {i(4), s("xyz")}, s("abxx")},
      {"ab", "ljust", {i(-3)}, s("ab")},
      {"ab", "ljust", {i(3), s("")}, s("ab ")},
      {"ab", "rjust", {i(4), s("ß")}, s("ßßab")},
      {"ab", "rjust", {i(4), i(1)}, kNotStr},
      {"ab", "ljust", {i(1), i(1)}, kNotStr},
      {"ab", "ljust", {}, PyError::type("width")},
      {"ab", "center", {}, PyError::type("width")},
      {"ab", "zfill", {}, PyError::type("zfill")},
      {"ab", "rjust", {PyValue::from_float(4.0)}, PyError::type("an integer is required")},
      {"ab", "rjust", {big(pow2(64))}, PyError::unsupported("an integer beyond 64 bits")},
  });
}

// Widths far beyond any sensible text are refused instead of exhausting memory.
TEST(StrJustify, EnormousWidthsAreRefused) {
  // The limit is in bytes while widths count characters, so a two-byte fill such as ß doubles the
  // size. With a width of INT64_MAX that product leaves the signed 64-bit range, so the size test
  // must not depend on a signed multiplication.
  const PyError too_big = PyError::unsupported("a str beyond 2**28 bytes");
  run_cases({
      {"ab", "ljust", {i(INT64_MAX)}, too_big},
      {"ab", "center", {i(INT64_MAX), s("ß")}, too_big},
      {"ab", "zfill", {i(INT64_MAX)}, too_big},
      {"ab", "rjust", {i(int64_t{1} << 40)}, too_big},
  });
  // Just under the limit still works.
  PyResult fits = str_method("", "ljust", {i(int64_t{1} << 20)});
  ASSERT_TRUE(fits.ok());
  // A width of 2**20 yields that many one-byte spaces, a 256th of the limit.
  EXPECT_EQ(fits.value().as_str().size(), std::size_t{1} << 20);
}

// Small inputs whose results would be huge. The refusal has to come from the size of the result,
// since no single argument is near the limit.
TEST(StrSizeLimit, ReplaceJoinAndTranslateAreBounded) {
  const std::string long_text(1 << 16, 'a');
  const PyValue long_str = make_str(long_text);
  // Each of the 2**16 characters would become 2**16 bytes, 2**32 in all.
  PyResult replaced = str_method(long_text, "replace", {s("a"), long_str});
  ASSERT_FALSE(replaced.ok());
  EXPECT_EQ(replaced.error(), PyError::unsupported("a str beyond 2**28 bytes"));
  // The long text is the separator here: 8191 gaps of 65536 bytes come to nearly 2**29, twice the
  // limit.
  PyResult joined = str_method(long_text, "join", {make_list(ValueList(1 << 13, s("x")))});
  ASSERT_FALSE(joined.ok());
  EXPECT_EQ(joined.error(), PyError::unsupported("a str beyond 2**28 bytes"));
  // 2**13 characters, each mapped to 2**16 bytes, would make 2**29.
  PyResult translated =
      translate_str(std::string(1 << 13, 'a'), make_dict({{PyValue::from_int('a'), long_str}}));
  ASSERT_FALSE(translated.ok());
  EXPECT_EQ(translated.error(), PyError::unsupported("a str beyond 2**28 bytes"));
}

TEST(StrCase, FullMappings) {
  // A mapping can change the length: ß becomes SS and İ becomes i with a combining dot, so output
  // cannot be written over the input in place. Sigma depends on its neighbours: it takes the final
  // form at the end of a word, also before a space or a full stop, but the ordinary form inside a
  // word or standing alone.
  run_cases({
      {"Straße", "upper", {}, s("STRASSE")},
      {"ﬁx", "upper", {}, s("FIX")},
      {"ΟΔΟΣ", "lower", {}, s("οδος")},
      {"ΟΔΟΣ ΟΔΟΣ.", "lower", {}, s("οδος οδος.")},
      {"Σ", "lower", {}, s("σ")},
      {"ΑΣΑ", "lower", {}, s("ασα")},
      {"İ", "lower", {}, s("i\u0307")},
      {"I", "lower", {}, s("i")},  // root locale: no Turkish dotless i
      {"i", "upper", {}, s("I")},
      {"άλφα", "upper", {}, s("ΆΛΦΑ")},
      {"MiXeD 123", "lower", {}, s("mixed 123")},
      {"", "upper", {}, s("")},
  });
}

TEST(StrCase, Title) {
  // Only a space starts a new word, so the letter after a hyphen or a tab stays small, and double
  // spaces survive. The first character goes through the full upper mapping, hence "SSa". "ΟΣ"
  // becomes "Ος" although a lone sigma lowers to σ, so the rest of a word has to be lowered with
  // its first letter in view.
  run_cases({
      {"hello  world", "title", {}, s("Hello  World")},
      {"hello-world", "title", {}, s("Hello-world")},
      {"hello\tworld", "title", {}, s("Hello\tworld")},
      {"hELLO wORLD", "title", {}, s("Hello World")},
      {" a", "title", {}, s(" A")},
      {"ßa", "title", {}, s("SSa")},
      {"σΟΣ ΟΣ", "title", {}, s("Σος Ος")},
      {"", "title", {}, s("")},
      // A malformed start reads as U+FFFD, as Python's decoding with replacement reads it; the
      // first case lowers "\xC3\xC3" to more bytes than the whole piece and once ended the process.
      {"\xC3\xC3\x9F", "title", {}, s("\uFFFDß")},
      {"\xE2\x82x", "title", {}, s("\uFFFDx")},
      {"a \xC3", "title", {}, s("A \uFFFD")},
  });
}

TEST(StrCharacterTests, Cases) {
  // Empty text passes isascii but fails the other tests. Only 0 to 9 are accepted as digits here,
  // so a superscript two or an Arabic-Indic one fails. Letters without case pass both isupper and
  // islower, whereas "123", which has no letters, fails isupper. The zero width space and "\x1c"
  // are not whitespace.
  run_cases({
      {"", "isascii", {}, b(true)},
      {"abc\x7f", "isascii", {}, b(true)},
      {"é", "isascii", {}, b(false)},
      {"", "isdigit", {}, b(false)},
      {"0123456789", "isdigit", {}, b(true)},
      {"²", "isdigit", {}, b(false)},
      {"١", "isdigit", {}, b(false)},
      {"abc", "isalpha", {}, b(true)},
      {"Straße", "isalpha", {}, b(true)},
      {"漢字", "isalpha", {}, b(true)},
      {"ab1", "isalpha", {}, b(false)},
      {"", "isalpha", {}, b(false)},
      {"ABC1", "isupper", {}, b(true)},
      {"ΑΒΓ", "isupper", {}, b(true)},
      {"ABc", "isupper", {}, b(false)},
      {"123", "isupper", {}, b(false)},
      {"漢字", "isupper", {}, b(true)},
      {"漢字", "islower", {}, b(true)},
      {"straße 1", "islower", {}, b(true)},
      {"İi", "islower", {}, b(false)},
      {"", "islower", {}, b(false)},
      {" \t\n\u00a0\u2000\u200a\u202f\u205f\u3000\u0085", "isspace", {}, b(true)},
      {"\x1c", "isspace", {}, b(false)},
      {"\u200b", "isspace", {}, b(false)},
      {"", "isspace", {}, b(false)},
  });
}

TEST(StrDispatch, UnknownNames) {
  // Names are matched with their case, and an unknown one is reported as "str." and the name.
  // "translate" belongs here too, as it is not reached through str_method.
  run_cases({
      {"abc", "startswith", {s("a")}, PyError::unsupported("str.startswith")},
      {"abc", "format", {}, PyError::unsupported("str.format")},
      {"abc", "rfind", {s("a")}, PyError::unsupported("str.rfind")},
      {"abc", "Upper", {}, PyError::unsupported("str.Upper")},
      {"abc", "isdecimal", {}, PyError::unsupported("str.isdecimal")},
      {"abc", "translate", {}, PyError::unsupported("str.translate")},
  });
}

TEST(StrTranslate, Cases) {
  // Turns the braces of a row into the vector of pairs that make_dict takes.
  const auto table = [](std::initializer_list<ValuePair> pairs) {
    return make_dict(std::vector<ValuePair>(pairs));
  };
  struct TranslateCase {
    const char* text;
    PyValue table;
    PyResult expected;
  };
  // Keys are code points: in "abc", 97 gives "xy", 98 maps to None and drops out, and the unmapped
  // c stays. A key of 99.0 is found for 99, but a float or bool as the mapped value is refused. A
  // surrogate such as 0xD800 is out of range, like a negative number. A table of the wrong type
  // matters only once a character has to be looked up, so empty text succeeds with it.
  const TranslateCase cases[] = {
      {"abc", table({{i(97), s("xy")}, {i(98), PyValue::none()}}), s("xyc")},
      {"abc", table({{PyValue::from_float(99.0), i(0x3b1)}}), s("abα")},
      {"é!", table({{i(0xe9), i(0x1F600)}}), s("\U0001F600!")},
      {"a", table({{i(97), i(-1)}}), PyError::value("chr() arg not in range")},
      {"a", table({{i(97), i(0x110000)}}), PyError::value("chr() arg not in range")},
      {"a", table({{i(97), i(0xD800)}}), PyError::value("chr() arg not in range")},
      {"a", table({{i(97), big(pow2(80))}}), PyError::value("chr() arg not in range")},
      {"a", table({{i(97), PyValue::from_bool(true)}}),
       PyError::type("character mapping must return integer, None or str")},
      {"a", table({{i(97), PyValue::from_float(98.0)}}),
       PyError::type("character mapping must return integer, None or str")},
      {"", PyValue::from_int(5), s("")},
      {"a", PyValue::from_int(5), PyError::type("unsupported operand for translate")},
      {"a", make_list({}), PyError::type("unsupported operand for translate")},
  };
  for (const TranslateCase& c : cases) {
    SCOPED_TRACE(c.text);
    PyResult result = translate_str(c.text, c.table);
    if (!c.expected.ok()) {
      ASSERT_FALSE(result.ok());
      EXPECT_EQ(result.error(), c.expected.error());
      continue;
    }
    ASSERT_TRUE(result.ok()) << result.error().debug_text();
    EXPECT_EQ(result.value().as_str(), c.expected.value().as_str());
  }
}

}  // namespace str_methods_test
}  // namespace ob::rt
