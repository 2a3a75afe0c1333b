// No pattern, subject or template can hang the process or exhaust its memory: the engine's
// limits and the str size bound end such work with a runtime error.

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "re_test_support.h"
#include "robustness_dice.h"
#include "runtime/str_size_limit.h"
#include "test_values.h"
#include "thread_cpu_clock.h"

namespace ob::rt {
namespace re_limits_test {

using re_testing::call_pattern;
using re_testing::outcome_text;
using test_values::s;

TEST(ReLimits, CatastrophicBacktrackingEndsWithReError) {
  const std::string subject = std::string(40, 'a') + "!";
  const auto began = ob::testing::ThreadCpuClock::now();
  for (const char* method : {"search", "match", "fullmatch", "findall", "split", "sub"}) {
    ValueList args =
        std::string_view(method) == "sub" ? ValueList{s("x"), s(subject)} : ValueList{s(subject)};
    PyResult result = call_pattern("(a+)+$", method, args);
    ASSERT_FALSE(result.ok()) << method;
    EXPECT_EQ(result.error().kind, ErrorKind::Other) << method;
    EXPECT_EQ(result.error().message, "re.error: match limit exceeded") << method;
  }
  EXPECT_LT(ob::testing::ThreadCpuClock::now() - began, std::chrono::seconds(20));
}

TEST(ReLimits, HugeRepetitionsAndNestingAreCompileErrors) {
  const std::string deep = std::string(5000, '(') + "a" + std::string(5000, ')');
  for (const std::string& pattern : {std::string("x{4294967296}"), std::string("(x{60000}){60000}"),
                                     std::string("((a{1000}){1000}){1000}"), deep}) {
    PyResult compiled = re_compile(pattern);
    ASSERT_FALSE(compiled.ok()) << pattern.substr(0, 30);
    EXPECT_EQ(compiled.error().message.rfind("re.error: ", 0), 0u) << compiled.error().message;
  }
}

// A template repeated over many matches would outgrow the largest str: refused before it is built.
TEST(ReLimits, HugeSubResultIsRefused) {
  const std::string templ(1 << 20, 'y');
  const std::string subject(1 << 10, 'a');
  EXPECT_EQ(outcome_text(call_pattern("a", "sub", {s(templ), s(subject)})),
            "Unsupported: a str beyond 2**28 bytes");
  const std::string grown(std::size_t{1} << 15, 'z');
  PyValue repl = make_function([&](const ValueList&) -> PyResult { return s(grown); });
  EXPECT_EQ(outcome_text(call_pattern("a", "sub", {repl, s(std::string(1 << 14, 'a'))})),
            "Unsupported: a str beyond 2**28 bytes");
}

TEST(ReLimits, LongTextsIterateInLinearSteps) {
  std::string subject;
  for (int i = 0; i < 20000; ++i) subject += "ab ";
  PyResult all = call_pattern("b", "findall", {s(subject)});
  ASSERT_TRUE(all.ok());
  EXPECT_EQ(all.value().as_list().size(), 20000u);
  PyResult empties = call_pattern("x*", "split", {s(subject)});
  ASSERT_TRUE(empties.ok());
}

// Long subjects with a match at every position: a result beyond the largest str is refused
// before it is built, and the matches of a long text are collected in time near CPython's.
TEST(ReLimits, EmptyMatchesOverLongSubjectsEndQuickly) {
  const auto within = [](double seconds, const char* what, auto run) {
    const auto start = ob::testing::ThreadCpuClock::now();
    run();
    const std::chrono::duration<double> took = ob::testing::ThreadCpuClock::now() - start;
    EXPECT_LT(took.count(), seconds * ob::testing::kTimeBoundFactor) << what;
  };
  within(1, "sub", [] {
    EXPECT_EQ(
        outcome_text(call_pattern("", "sub", {s(std::string(1000, 'x')), s(std::string(1'000'000, 'a'))})),
        "Unsupported: a str beyond 2**28 bytes");
  });
  // Four million items: 0.6 s alone, about 1 s on a busy machine, as CPython's, half of it
  // writing the list's 96 MB for the first time. Two cores shared with other tests took 2.2 s of
  // this thread's time; a quadratic collection would take hours, so the bound leaves room.
  within(5, "findall", [] {
    std::string subject;
    for (int i = 0; i < 2'000'000; ++i) subject += "ab";
    PyResult all = call_pattern("x*", "findall", {s(subject)});
    ASSERT_TRUE(all.ok());
    EXPECT_EQ(all.value().as_list().size(), 4'000'001u);
  });
}

}  // namespace re_limits_test
}  // namespace ob::rt
