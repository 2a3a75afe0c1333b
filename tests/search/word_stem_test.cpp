#include "search/word_stem.h"

#include <gtest/gtest.h>

namespace ob::search {
namespace {

// Words and their stems from the published description of the algorithm, step by step, then
// the inflections of this model's words that must meet ("discretizing" and "discretization"),
// and words that are their own stems.
TEST(WordStem, StripsSuffixesAsTheAlgorithmDescribes) {
  const struct {
    const char* word;
    const char* stem;
  } cases[] = {
      // plurals and participles
      {"caresses", "caress"},
      {"ponies", "poni"},
      {"ties", "ti"},
      {"cats", "cat"},
      {"feed", "feed"},
      {"agreed", "agre"},
      {"plastered", "plaster"},
      {"bled", "bled"},
      {"motoring", "motor"},
      {"sing", "sing"},
      {"conflated", "conflat"},
      {"troubled", "troubl"},
      {"sized", "size"},
      {"hopping", "hop"},
      {"tanned", "tan"},
      {"falling", "fall"},
      {"hissing", "hiss"},
      {"fizzed", "fizz"},
      {"failing", "fail"},
      {"filing", "file"},
      {"happy", "happi"},
      {"sky", "sky"},
      // derivational suffixes
      {"relational", "relat"},
      {"conditional", "condit"},
      {"rational", "ration"},
      {"digitizer", "digit"},
      {"vietnamization", "vietnam"},
      {"predication", "predic"},
      {"operator", "oper"},
      {"feudalism", "feudal"},
      {"decisiveness", "decis"},
      {"hopefulness", "hope"},
      {"sensibiliti", "sensibl"},
      {"triplicate", "triplic"},
      {"formative", "form"},
      {"electrical", "electr"},
      {"goodness", "good"},
      {"revival", "reviv"},
      {"allowance", "allow"},
      {"airliner", "airlin"},
      {"gyroscopic", "gyroscop"},
      {"adjustable", "adjust"},
      {"defensible", "defens"},
      {"replacement", "replac"},
      {"dependent", "depend"},
      {"adoption", "adopt"},
      {"communism", "commun"},
      {"effective", "effect"},
      {"bowdlerize", "bowdler"},
      {"probate", "probat"},
      {"rate", "rate"},
      {"cease", "ceas"},
      {"controll", "control"},
      {"roll", "roll"},
      {"generalizations", "gener"},
      {"oscillators", "oscil"},
      // this model's words
      {"discretizing", "discret"},
      {"discretization", "discret"},
      {"discretized", "discret"},
      {"tuned", "tune"},
      {"tuning", "tune"},
      {"encircling", "encircl"},
      {"encirclement", "encircl"},
      {"cascading", "cascad"},
      {"cascade", "cascad"},
      {"sampled", "sampl"},
      {"sampling", "sampl"},
      {"transformation", "transform"},
      {"approximating", "approxim"},
      {"approximation", "approxim"},
      // British spellings read as the pages' "-ize"; "rise", "raise" and "noise" are no such ending
      {"discretising", "discret"},
      {"discretise", "discret"},
      {"discretisation", "discret"},
      {"realising", "realiz"},
      {"realisations", "realiz"},
      {"stabilised", "stabil"},
      {"stabiliser", "stabil"},
      {"rise", "rise"},
      {"raises", "rais"},
      {"noise", "nois"},
      // too short, or not written in a to z
      {"lq", "lq"},
      {"", ""},
      {"h2", "h2"},
      {"padé", "padé"},
  };
  for (const auto& c : cases) EXPECT_EQ(word_stem(c.word), c.stem) << c.word;
}

// A stem derived from another by one of the endings the algorithm strips, where the other was
// too short for the algorithm to strip it; a stem that merely begins another is no derivation.
TEST(WordStem, TellsAStemDerivedFromAnother) {
  EXPECT_TRUE(derives_from(word_stem("placement"), word_stem("placing")));
  EXPECT_TRUE(derives_from(word_stem("placement"), word_stem("place")));
  EXPECT_FALSE(derives_from(word_stem("placing"), word_stem("placement")));
  EXPECT_FALSE(derives_from(word_stem("crossover"), word_stem("crossing")));
  EXPECT_FALSE(derives_from(word_stem("percentage"), word_stem("percent")));
  EXPECT_FALSE(derives_from(word_stem("pole"), word_stem("pole")));
}

}  // namespace
}  // namespace ob::search
