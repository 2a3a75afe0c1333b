/*
 * Checks how words are reduced to a normal form and how a sentence becomes a list of such forms.
 * The first test covers normalise_word on single words; the second covers content_words, which
 * also splits the text, lowers its case and drops stop words.
 */
#include "words/word_normal_form.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ob::words {
namespace {

TEST(WordNormalForm, NormalisesWords) {
  const std::pair<const char*, const char*> cases[] = {{"\u03BC", "mu"},
                                                       {"\u00B5", "mu"},
                                                       {"\u0394", "delta"},
                                                       {"\u03B4", "delta"},
                                                       {"\u03C9", "omega"},
                                                       {"\u03C9n", "\u03C9n"},
                                                       {"\u03A3", "\u03A3"},
                                                       {"x", "x"},
                                                       {"bus", "bus"},
                                                       {"ties", "tie"},
                                                       {"times", "times"},
                                                       {"series", "sery"},
                                                       {"frequencies", "frequency"},
                                                       {"pass", "pass"},
                                                       {"zeros", "zero"},
                                                       {"axes", "axe"},
                                                       {"poles", "pole"},
                                                       {"modulus", "modulus"},
                                                       {"analysis", "analysis"},
                                                       {"", ""}};
  for (const auto& [word, normal] : cases) EXPECT_EQ(normalise_word(word), normal) << word;
}

TEST(WordNormalForm, ContentWordsDropStopWordsAndKeepHyphenPieces) {
  using Words = std::vector<std::string>;
  EXPECT_EQ(content_words("What are the poles of G?"), (Words{"pole", "g"}));
  EXPECT_EQ(content_words("Bode's magnitude plots"), (Words{"bode", "magnitude", "plot"}));
  EXPECT_EQ(content_words("values and results"), Words{});
  // The whole hyphenated word comes first, then its pieces; "the" is dropped as a piece but stays
  // inside the whole.
  EXPECT_EQ(content_words("the-output"), (Words{"the-output", "output"}));
  EXPECT_EQ(content_words("anti-windup gains"), (Words{"anti-windup", "anti", "windup", "gain"}));
  // Numbers and symbols add nothing, so only the stop word "what's" is left to drop.
  EXPECT_EQ(content_words("What's 3 + 4"), Words{});
  EXPECT_TRUE(is_stop_word("what's"));
  EXPECT_FALSE(is_stop_word("lqr"));
}

}  // namespace
}  // namespace ob::words
