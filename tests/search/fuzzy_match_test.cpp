/*
 * Checks which vocabulary words a typed word matches, with what weight and in what order. A word
 * still being typed also matches longer words as a prefix, while a finished one reaches others
 * only as a near miss.
 */
#include "search/fuzzy_match.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ob::search {
namespace {

// to_string writes six decimals, so four characters keep two of them: 0.850000 becomes "0.85".
// Each match ends in a blank, hence the blank closing the expected strings.
std::string listed(const std::vector<WordMatch>& matches) {
  std::string out;
  for (const WordMatch& match : matches)
    out += match.text + "=" + std::to_string(match.weight).substr(0, 4) + " ";
  return out;
}

TEST(FuzzyMatch, WeighsExactPrefixAndNearMisses) {
  const std::vector<std::string> vocabulary = {"bandwidth", "bandwidths", "gain", "lqr",   "lqrs",
                                               "phi",       "pi",         "pid",  "pilot", "theta"};
  struct Case {
    const char* word;
    bool typing;
    const char* matches;
  };
  const Case cases[] = {
      {"pi", true, "pi=1.00 pid=0.85 pilot=0.85 "},
      {"pi", false, "pi=1.00 "},
      {"p", true, ""},
      {"lqr", false, "lqr=1.00 lqrs=0.70 "},
      {"lqr", true, "lqr=1.00 lqrs=0.85 "},
      {"gaim", false, "gain=0.65 "},
      {"gian", false, ""},
      {"bandwith", false, "bandwidth=0.65 bandwidths=0.50 "},
      {"the", true, "theta=0.85 "},
  };
  for (const Case& c : cases)
    EXPECT_EQ(listed(fuzzy_match(vocabulary, c.word, c.typing)), c.matches) << c.word;
  EXPECT_TRUE(fuzzy_match({}, "gain", true).empty());
}

TEST(FuzzyMatch, KeepsTheFortyBest) {
  std::vector<std::string> vocabulary = {"co"};
  for (char a = 'a'; a <= 'z'; ++a)
    for (char b = 'a'; b <= 'b'; ++b) vocabulary.push_back(std::string("co") + a + b);
  // Of 53 words, "co" matches exactly and 52 as a prefix. Place 39 is pair 38 counted from zero:
  // 38 / 2 = 19 gives 't', remainder 0 gives 'a'.
  const std::vector<WordMatch> matches = fuzzy_match(vocabulary, "co", true);
  ASSERT_EQ(matches.size(), kMaxWordMatches);
  EXPECT_EQ(matches[0].text, "co");
  EXPECT_EQ(matches[1].text, "coaa");
  EXPECT_EQ(matches[39].text, "cota");
  EXPECT_EQ(matches[39].weight, 0.85F);
}

}  // namespace
}  // namespace ob::search
