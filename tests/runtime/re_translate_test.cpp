// Python pattern syntax rewritten for the engine, compiling, and the per-thread cache.

#include "runtime/re_translate.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "re_test_support.h"
#include "test_values.h"

namespace ob::rt {
namespace {

using re_testing::call_pattern;
using re_testing::error_text;
using re_testing::outcome_text;
using test_values::s;

// Compares the rewritten text itself, not what it matches, so a different but equivalent spelling
// also fails here.
TEST(ReTranslate, RewritesOnlyWhatDiffersFromTheEngine) {
  struct Case {
    const char* pattern;
    const char* engine_text;
  };
  // A brace pair stays a repeat only when it holds plain counts: "x{2}{" keeps "{2}" and escapes
  // the second brace. "x{,3}" gets an explicit zero, while "x{,}" is literal text. The rewrite of
  // "$" looks ahead for the newline instead of consuming it, so the newline never becomes part of
  // the match.
  const Case cases[] = {
      {"a$", "a(?:\\z|(?=\\n\\z))"},
      {"ab\\Z", "ab\\z"},
      {"a\\B", "a(?!\\A\\z)\\B"},
      {"[\\Z]", "[\\Z]"},  // inside a class \Z is left to the engine
      {"[]a]", "[\\]a]"},
      {"[^]]", "[^\\]]"},
      {"[[]", "[\\[]"},
      {"[$]", "[$]"},
      {"[\\]]x", "[\\]]x"},  // an escaped ] does not end the class
      {"x{2,3}", "x{2,3}"},
      {"x{2,}", "x{2,}"},
      {"x{4}", "x{4}"},
      {"x{,3}", "x{0,3}"},
      {"x{a}", "x\\{a\\}"},
      {"x{", "x\\{"},
      {"{}", "\\{\\}"},
      {"x{,}", "x\\{,\\}"},
      {"x{1,2,3}", "x\\{1,2,3\\}"},
      {"x{2 }", "x\\{2 \\}"},
      {"x{2}{", "x{2}\\{"},
      {"a\\\\", "a\\\\"},
      {"(?P<n>\\d+)|(?:x)", "(?P<n>\\d+)|(?:x)"},
      {"\xe2\x80\x93[\xe2\x88\x92x]", "\xe2\x80\x93[\xe2\x88\x92x]"},  // en dash, minus sign
      {"\\\xe2\x80\x93$", "\\\xe2\x80\x93(?:\\z|(?=\\n\\z))"},         // an escaped non-ASCII character
  };
  // A failed translation ends the whole test at the ASSERT, because the next line reads a value
  // that only a success holds.
  for (const Case& c : cases) {
    Result<std::string> translated = re_translate(c.pattern);
    ASSERT_TRUE(translated.ok()) << c.pattern;
    EXPECT_EQ(translated.value(), c.engine_text) << c.pattern;
  }
}

// What counts is an odd run of backslashes at the end. In the third pattern, "a" and three
// backslashes, the first two pair up and the last has nothing left to escape. In "[a\" the class
// is unclosed too, yet the backslash is what gets reported.
TEST(ReTranslate, TrailingLoneBackslashIsBadEscape) {
  for (const char* pattern : {"\\", "ab\\", "a\\\\\\", "[a\\"}) {
    PyResult compiled = re_compile(pattern);
    ASSERT_FALSE(compiled.ok()) << pattern;
    EXPECT_EQ(error_text(compiled.error()), "Other: re.error: bad escape (end of pattern)") << pattern;
  }
}

// The rewritten anchors behave as Python's: "$" also before a final newline, "\Z" only at the end.
TEST(ReTranslate, AnchorsMeanWhatPythonMeans) {
  struct Case {
    const char* pattern;
    const char* subject;
    const char* expected;
  };
  // For "a$" on "xa\n" the span ends at 2, so the final newline stays outside the match. On "a\nb"
  // the newline is not the last character, so nothing matches.
  const Case cases[] = {
      {"a$", "xa", "<re.Match object; span=(1, 2), match='a'>"},
      {"a$", "xa\n", "<re.Match object; span=(1, 2), match='a'>"},
      {"a$", "a\nb", "None"},
      {"ab\\Z", "ab\n", "None"},
      {"ab\\Z", "xab", "<re.Match object; span=(1, 3), match='ab'>"},
      {"[$]", "a$", "<re.Match object; span=(1, 2), match='$'>"},
      {"[]a]+", "]a]b", "<re.Match object; span=(0, 3), match=']a]'>"},
      {"[[]", "a[", "<re.Match object; span=(1, 2), match='['>"},
      {"x{a}", "x{a}", "<re.Match object; span=(0, 4), match='x{a}'>"},
      {"x{,2}y", "xxy", "<re.Match object; span=(0, 3), match='xxy'>"},
  };
  // Errors become text as well, so a pattern that fails to compile shows up as a readable
  // mismatch.
  for (const Case& c : cases)
    EXPECT_EQ(outcome_text(call_pattern(c.pattern, "search", {s(c.subject)})), c.expected)
        << c.pattern << " on " << c.subject;
}

// Anchoring the match forms must not change a verbose pattern, whose comment runs to the end of
// its text; "\B" finds nothing in an empty text. Expected results are CPython's.
TEST(ReCompile, VerbosePatternsAndNonBoundariesMatchAsInPython) {
  struct Case {
    const char* pattern;
    const char* mode;
    const char* subject;
    const char* expected;
  };
  // "\B" needs a word character on both sides or on neither. "a" has a boundary at 0 and at 1, so
  // nothing is found, while "ab" has its one non-boundary at 1. In "x*\B" the empty run of x
  // matches and "\B" then refuses the empty text.
  const Case cases[] = {
      {"(?x)a # c", "match", "ab", "<re.Match object; span=(0, 1), match='a'>"},
      {"(?x)a # c", "fullmatch", "a", "<re.Match object; span=(0, 1), match='a'>"},
      {"(?x)a # c", "search", "ba", "<re.Match object; span=(1, 2), match='a'>"},
      {"(?x) a b # c", "fullmatch", "ab", "<re.Match object; span=(0, 2), match='ab'>"},
      {"\\B", "search", "", "None"},
      {"\\B", "match", "", "None"},
      {"x*\\B", "fullmatch", "", "None"},
      {"\\B", "search", "a", "None"},
      {"\\B", "search", "ab", "<re.Match object; span=(1, 1), match=''>"},
      {"a\\B", "search", "ab", "<re.Match object; span=(0, 1), match='a'>"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(outcome_text(call_pattern(c.pattern, c.mode, {s(c.subject)})), c.expected)
        << c.pattern << " " << c.mode << " on '" << c.subject << "'";
  // The non-boundaries of "abc" are positions 1 and 2, and each empty match there takes one "-".
  EXPECT_EQ(outcome_text(call_pattern("\\B", "sub", {s("-"), s("abc")})), "'a-b-c'");
}

TEST(ReCompile, EngineRejectionsAreReErrors) {
  // The engine's own wording is left open: the checks ask for the kind, the prefix and some text
  // after it.
  for (const char* pattern : {"(a", "a)", "[a", "x{3,2}", "*a", "a**", "(?<", "x{99999}", "\\p{Nope}"}) {
    PyResult compiled = re_compile(pattern);
    ASSERT_FALSE(compiled.ok()) << pattern;
    EXPECT_EQ(compiled.error().kind, ErrorKind::Other) << pattern;
    // A reverse search limited to position 0 can only match at the start, which makes this a
    // prefix test.
    EXPECT_EQ(compiled.error().message.rfind("re.error: ", 0), 0u) << compiled.error().message;
    EXPECT_GT(compiled.error().message.size(), std::string("re.error: ").size()) << pattern;
  }
}

TEST(ReCompile, SameTextGivesTheSameObjectAndFailuresAreNotCached) {
  PyResult first = re_compile("(?P<a>x)(y)?");
  PyResult second = re_compile("(?P<a>x)(y)?");
  ASSERT_TRUE(first.ok() && second.ok());
  // Both results are still alive here, so equal addresses mean one shared object and not reused
  // memory.
  EXPECT_EQ(first.value().payload(), second.value().payload());
  const PyPattern& pattern = first.value().payload_as<PyPattern>();
  // The count includes the unnamed group, while group_names holds only the named one, numbered
  // from 1.
  EXPECT_EQ(pattern.group_count, 2);
  ASSERT_EQ(pattern.group_names.size(), 1u);
  EXPECT_EQ(pattern.group_names[0].name, "a");
  EXPECT_EQ(pattern.group_names[0].number, 1);
  EXPECT_EQ(value_repr(first.value()), "re.compile('(?P<a>x)(y)?')");

  // The second call would expose a failure that the first one had left in the cache as a usable
  // entry.
  EXPECT_FALSE(re_compile("(").ok());
  EXPECT_FALSE(re_compile("(").ok());
}

// Each thread compiles for itself: a pattern made on another thread is not handed over.
TEST(ReCompile, CacheIsPerThread) {
  PyResult here = re_compile("per-thread");
  ASSERT_TRUE(here.ok());
  const Payload* mine = here.value().payload();
  const Payload* theirs = nullptr;
  // The join comes before "theirs" is read, so the two threads do not race. The other thread's
  // result is gone by then, so its pointer is only compared and never followed.
  std::thread([&] {
    PyResult there = re_compile("per-thread");
    theirs = there.ok() ? there.value().payload() : nullptr;
  }).join();
  // A failed compile leaves null, which would differ from "mine" and let the next check pass for
  // the wrong reason.
  EXPECT_NE(theirs, nullptr);
  EXPECT_NE(theirs, mine);
}

}  // namespace
}  // namespace ob::rt
