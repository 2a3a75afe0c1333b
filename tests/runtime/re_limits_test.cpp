// No pattern, subject or template can hang the process or exhaust its memory: the engine's
// limits and the str size bound end such work with a runtime error.

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "re_test_support.h"
#include "runtime/str_size_limit.h"
#include "value_builders.h"

namespace ob::rt {
namespace {

using re_testing::call_pattern;
using re_testing::outcome_text;
using testing::S;

TEST(ReLimits, CatastrophicBacktrackingEndsWithReError) {
  const std::string subject = std::string(40, 'a') + "!";
  const auto began = std::chrono::steady_clock::now();
  for (const char* method : {"search", "match", "fullmatch", "findall", "split", "sub"}) {
    ValueList args = std::string_view(method) == "sub" ? ValueList{S("x"), S(subject)} : ValueList{S(subject)};
    PyResult result = call_pattern("(a+)+$", method, args);
    ASSERT_FALSE(result.ok()) << method;
    EXPECT_EQ(result.error().kind, ErrorKind::Other) << method;
    EXPECT_EQ(result.error().message, "re.error: match limit exceeded") << method;
  }
  EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(20));
}

TEST(ReLimits, HugeRepetitionsAndNestingAreCompileErrors) {
  const std::string deep = std::string(5000, '(') + "a" + std::string(5000, ')');
  for (const std::string& pattern :
       {std::string("x{4294967296}"), std::string("(x{60000}){60000}"), std::string("((a{1000}){1000}){1000}"),
        deep}) {
    PyResult compiled = re_compile(pattern);
    ASSERT_FALSE(compiled.ok()) << pattern.substr(0, 30);
    EXPECT_EQ(compiled.error().message.rfind("re.error: ", 0), 0u) << compiled.error().message;
  }
}

// A template repeated over many matches would outgrow the largest str: refused before it is built.
TEST(ReLimits, HugeSubResultIsRefused) {
  const std::string templ(1 << 20, 'y');
  const std::string subject(1 << 10, 'a');
  EXPECT_EQ(outcome_text(call_pattern("a", "sub", {S(templ), S(subject)})), "Unsupported: a str beyond 2**28 bytes");
  const std::string grown(std::size_t{1} << 15, 'z');
  PyValue repl = make_function([&](const ValueList&) -> PyResult { return S(grown); });
  EXPECT_EQ(outcome_text(call_pattern("a", "sub", {repl, S(std::string(1 << 14, 'a'))})),
            "Unsupported: a str beyond 2**28 bytes");
}

TEST(ReLimits, LongTextsIterateInLinearSteps) {
  std::string subject;
  for (int i = 0; i < 20000; ++i) subject += "ab ";
  PyResult all = call_pattern("b", "findall", {S(subject)});
  ASSERT_TRUE(all.ok());
  EXPECT_EQ(all.value().as_list().size(), 20000u);
  PyResult empties = call_pattern("x*", "split", {S(subject)});
  ASSERT_TRUE(empties.ok());
}

}  // namespace
}  // namespace ob::rt
