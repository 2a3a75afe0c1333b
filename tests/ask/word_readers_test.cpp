// The question's words: noun phrases, the asked phrase, and the words around a value.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ask/question_words.h"
#include "ask/value_context.h"

namespace ob::ask {
namespace {

using words::tokenize_text;

std::string joined(const std::vector<std::string>& words) {
  std::string out;
  for (const std::string& w : words) out += (out.empty() ? "" : " ") + w;
  return out;
}

TEST(QuestionWords, AskedPhraseAndComplement) {
  const struct {
    std::string question;
    std::string head;
    std::string complement;
  } cases[] = {
      {"what is the settling time of the closed loop?", "settling time", "closed loop"},
      {"find what the damping is, then compute the overshoot", "overshoot", ""},
      {"settling time for K = 2", "settling time", "k"},
      {"percent overshoot zeta = 0.5.", "percent overshoot", ""},  // a value's name ends the phrase
      {"peak time wn: 4", "peak time", ""},
      {"Is the system stable?", "", ""},
      {"compute 3 dB bandwidth", "db bandwidth", ""},
      {"compute the value", "", ""},
      {"find a b c d e f g h i j", "b c d e f g h i", ""},
      {"find x of a b c d e f g h", "x", "b c d e f g"},
      // A percentage before the first word qualifies the quantity asked for.
      {"2% settling time: zeta = 0.5", "settling time", ""},
      {"10-90% rise time of zeta = 0.5", "rise time", "zeta"},
      {"10-90 rise time", "", ""},
      // "how many times" counts, with the sign of the number after it: the verb after them asks.
      {"how many times is -1 encircled?", "encircled", ""},
      // A response written as what responds is its output; "has ... changed" carries the predicate.
      {"A tank level responds as a lag. How much has the level changed?", "output", ""},
      {"How much has the level changed?", "level", ""},
      {"a step change in the setpoint: what is the overshoot?", "overshoot", ""},
  };
  for (const auto& c : cases) {
    const std::vector<words::Token> tokens = tokenize_text(c.question);
    const NounPhrase phrase = asked_noun_phrase(tokens);
    EXPECT_EQ(joined(phrase.head), c.head) << c.question;
    EXPECT_EQ(joined(phrase.complement), c.complement) << c.question;
    EXPECT_EQ(joined(asked_phrase_words(tokens)), c.head) << c.question;
  }
}

TEST(QuestionWords, PiecesAndLabels) {
  EXPECT_EQ(joined(word_pieces(tokenize_text("set-point it's"))), "set point its");
  EXPECT_EQ(joined(text_word_pieces("phi_max_deg")), "phi max deg");
  EXPECT_TRUE(label_word_set("number of samples").empty());
  EXPECT_EQ(split_normalise("a--b", '-').size(), 3U);
  EXPECT_EQ(split_normalise("a--b", '-')[1], "");
}

std::string context(const std::string& question, std::size_t position, std::size_t extra) {
  std::string out;
  for (const ContextWord& w : value_context_words(tokenize_text(question), position, extra))
    out += (out.empty() ? "" : " ") + w.word + ":" + std::to_string(w.weight).substr(0, 3);
  return out;
}

TEST(ValueContext, WordsAroundAValue) {
  EXPECT_EQ(context("the gain K = 2", 4, 0), "k:1.0 gain:1.0");
  EXPECT_EQ(context("a delay of 0.5 s and a gain of 2", 3, 1), "delay:1.0");
  EXPECT_EQ(context("2 seconds of delay time here now", 0, 0), "second:1.5 delay:0.5");
  EXPECT_EQ(context("gain, 2", 2, 0), "");
  EXPECT_EQ(context("one two three four five six seven 2", 7, 0),
            "seven:1.0 six:1.0 five:0.8 four:0.8 three:0.8 two:0.8");
}

TEST(ValueContext, OverlapCountsEachWordOnceWithItsVocabularyWeight) {
  const std::vector<ContextWord> words = {{"gain", 1.0F}, {"gain", 0.5F}, {"delay", 0.8F}, {"rare", 1.0F}};
  const WordSet input = {"gain", "delay", "rare"};
  EXPECT_FLOAT_EQ(word_overlap_score(words, input, {}), 2.8F);
  EXPECT_FLOAT_EQ(word_overlap_score(words, input, {{"gain", 0.2F}, {"rare", 3.0F}}), 0.5F + 0.8F + 3.0F);
  EXPECT_FLOAT_EQ(word_overlap_score({}, input, {}), 0.0F);
}

std::string assignment(const ScoreMatrix& scores, float margin) {
  const Assignment a = assign_unambiguous(scores, margin);
  std::string out = "pairs";
  for (const auto& [r, c] : a.pairs) out += " " + std::to_string(r) + std::to_string(c);
  out += " rows";
  for (const std::size_t r : a.rows_left) out += " " + std::to_string(r);
  out += " columns";
  for (const std::size_t c : a.columns_left) out += " " + std::to_string(c);
  return out;
}

// A verb and its noun are one word of a capability ("tune" of a tuning, "discretize" of a
// discretization, "map" of a mapping), while a word that merely starts like another is not ("pole"
// of "polynomial").
TEST(ValueContext, WordFormsOfOneStem) {
  const WordSet words = {"tuning",    "discretization", "closed", "settling",
                         "placement", "polynomial",     "step",   "mapping"};
  for (const char* word : {"tuning", "tune", "discretize", "close", "settle", "place", "map"})
    EXPECT_TRUE(holds_word_form(words, word)) << word;
  for (const char* word : {"pole", "tun", "stepped", "discrete", "settlement", "mappings"})
    EXPECT_FALSE(holds_word_form(words, word)) << word;
}

TEST(AssignUnambiguous, PairsOnlyClearWinners) {
  EXPECT_EQ(assignment({{5, 4}, {1, 1}}, 1.25F), "pairs 00 rows 1 columns 1");
  EXPECT_EQ(assignment({{2, 2}}, 1.5F), "pairs rows 0 columns 0 1");
  EXPECT_EQ(assignment({{0, 0}, {0, 0}}, 1.5F), "pairs rows 0 1 columns 0 1");
  EXPECT_EQ(assignment({}, 1.5F), "pairs rows columns");
  EXPECT_EQ(assignment({{}, {}}, 1.5F), "pairs rows 0 1 columns");
  EXPECT_EQ(assignment({{1, 0}, {3, 1}}, 1.5F), "pairs 10 rows 0 columns 1");
}

}  // namespace
}  // namespace ob::ask
