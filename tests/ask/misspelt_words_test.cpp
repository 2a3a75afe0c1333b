// Words typed with one slip of the keys: read as the one word they misspell, so that the question
// gets the answer its right spelling gets; real words, short words, symbols and words near two
// known words stay as written.

#include "ask/misspelt_words.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ask/ask_entry.h"
#include "framework/model_record.h"
#include "json/writer.h"
#include "search/reading_index.h"
#include "words/word_normal_form.h"

namespace ob::ask::misspelt_words_test {
namespace {

const search::ReadingIndex& model_index() {
  static const search::SharedReadingIndex shared = search::reading_index(control::model());
  return *shared;
}

std::string meant(const std::string& word) {
  return misspelt_word(model_index(), word).value_or("(as written)");
}

TEST(MisspeltWords, ReadAsTheOneWordMeant) {
  const struct {
    std::string written;
    std::string meant;
  } cases[] = {
      {"dampng", "damping"},  // a letter dropped
      {"tranfer", "transfer"},
      {"observabilty", "observability"},
      {"setling", "settling"},
      {"natual", "natural"},
      {"margn", "margin"},
      {"nyqist", "nyquist"},
      {"ackerman", "ackermann"},  // the last letter dropped, no ending of a form
      {"overshot", "overshoot"},
      {"jurry", "jury"},           // a letter added, to a word of four letters
      {"calcualte", "calculate"},  // two letters swapped, to a stop word
      {"freqeuncy", "frequency"},
      {"contoller", "controller"},
      {"steady-sate", "steady-state"},  // a joined word, whole
      {"phase-margn", "phase-margin"},  // a joined word not written whole, piece by piece
      {"responce", "response"},         // a letter changed, in a word of eight letters or more
      {"decrament", "decrement"},
  };
  for (const auto& c : cases) EXPECT_EQ(meant(c.written), c.meant) << c.written;
}

TEST(MisspeltWords, RealShortAndAmbiguousWordsStayAsWritten) {
  // Each group's words, one blank between them.
  const std::string kept[] = {
      // Words of the pages and their forms, however near each other.
      "pole poles gain gains lead lag zero zeros zeroes rise time times settles computed raised overshoots "
      "arrives discretise minimising",
      // Everyday words one slip from a word of the pages: by the everyday table,
      "raise three derive identity internal forum least width phrase droop",
      // a changed letter in a short word, a slip at the first letter, another ending.
      "valve stage shaft decide while whole drove scope string trace dampimg",
      "crank junction dstep whose getting apart along",
      "shows taken makes",
      // Shorter than five letters: symbols, abbreviations, and slips too short to tell.
      "wn ts kp zeta sate gian plle freq",
      // Symbols with digits or marks, pieces of four letters, and words joined or parted by a "-"
      // or "_" the known word has or lacks, which their own rules read.
      "x1dot k_p wn2 ss-gain cut-off lowpass ypeak phimax jomega",
      // A word joined of known words is no slip of another joined word.
      "pi-control pi-controller",
  };
  for (const std::string& group : kept)
    for (const std::string_view word : words::word_pieces(group, " "))
      EXPECT_EQ(meant(std::string(word)), "(as written)") << word;
}

TEST(MisspeltWords, AcronymsAndPossessivesInQuestions) {
  const std::vector<words::Token> tokens =
      misspellings_corrected(model_index(), words::tokenize_text("Ackerman's formula, PIDFX dampng"));
  ASSERT_EQ(tokens.size(), 5U);
  EXPECT_EQ(tokens[0].lower, "ackermann's");
  EXPECT_EQ(tokens[0].text, "Ackermann's");
  EXPECT_EQ(tokens[3].text, "PIDFX");  // written in capitals: an acronym
  EXPECT_EQ(tokens[4].lower, "damping");
}

// The misspelt question is answered, and exactly as the right spelling is.
TEST(MisspeltWords, QuestionsAnsweredAsTheirRightSpelling) {
  const struct {
    std::string misspelt;
    std::string right;
  } cases[] = {
      {"Calcualte the percent overshoot of a second-order system whose dampng ratio is 0.45.",
       "Calculate the percent overshoot of a second-order system whose damping ratio is 0.45."},
      {"Find the pulse tranfer function of the plant G(s) = 10/(s(s+2)) preceded by a zero-order hold, "
       "with sampling period T = 0.1 s.",
       "Find the pulse transfer function of the plant G(s) = 10/(s(s+2)) preceded by a zero-order hold, "
       "with sampling period T = 0.1 s."},
      {"What's the observabilty Gramian of the system with A = [-1 1; 0 -2] and C = [1 0]?",
       "What's the observability Gramian of the system with A = [-1 1; 0 -2] and C = [1 0]?"},
      {"scalar KF steady-sate gain a=.95 c=2 q=.5 r=4", "scalar KF steady-state gain a=.95 c=2 q=.5 r=4"},
      {"What is the setling time of a second-order system with zeta = 0.5 and wn = 4 rad/s?",
       "What is the settling time of a second-order system with zeta = 0.5 and wn = 4 rad/s?"},
      {"Find the natual frequency and damping ratio of a mass-spring-damper with m = 2 kg, c = 4 N s/m "
       "and k = 50 N/m.",
       "Find the natural frequency and damping ratio of a mass-spring-damper with m = 2 kg, c = 4 N s/m "
       "and k = 50 N/m."},
      {"Find the gain and phase margn of G(s) = 10/(s(s+1)(s+5)).",
       "Find the gain and phase margin of G(s) = 10/(s(s+1)(s+5))."},
      {"What is the overshot of a second-order system with damping ratio 0.3?",
       "What is the overshoot of a second-order system with damping ratio 0.3?"},
      {"Use the nyqist criterion: how many encirclements of -1 does L(s) = 10/((s-1)(s+2)) make?",
       "Use the Nyquist criterion: how many encirclements of -1 does L(s) = 10/((s-1)(s+2)) make?"},
      {"Use the jurry test on z^3 - 1.2z^2 + 0.5z - 0.1.", "Use the Jury test on z^3 - 1.2z^2 + 0.5z - 0.1."},
      {"Use Ackerman's formula: A = [0 1; 0 0], B = [0; 1], desired characteristic polynomial s^2 + 5s + 6.",
       "Use Ackermann's formula: A = [0 1; 0 0], B = [0; 1], desired characteristic polynomial s^2 + 5s + "
       "6."},
  };
  for (const auto& c : cases) {
    const json::Value right = ask_question(control::model(), c.right);
    ASSERT_NE(right.find("answer"), nullptr) << c.right;
    EXPECT_EQ(json::write(ask_question(control::model(), c.misspelt)), json::write(right)) << c.misspelt;
  }
}

// A slip near a real word of the question is no slip: the value stays with the word written.
TEST(MisspeltWords, RealWordsKeepTheirReading) {
  const std::string questions[] = {
      "Step test: we bumped the valve by 5 units and the outlet temperature rose 12.5 units in total; it "
      "reached 28.3% of the change at 4 s and 63.2% at 9 s. Fit a first-order plus dead-time model.",
      "A free-vibration test shows a first peak of 8 mm and a peak of 2 mm three cycles later. Find the "
      "damping ratio.",
  };
  for (const std::string& q : questions) {
    const std::vector<words::Token> tokens = words::tokenize_text(q);
    const std::vector<words::Token> read = misspellings_corrected(model_index(), tokens);
    for (std::size_t i = 0; i < tokens.size(); ++i) EXPECT_EQ(read[i].lower, tokens[i].lower) << q;
  }
}

}  // namespace
}  // namespace ob::ask::misspelt_words_test
