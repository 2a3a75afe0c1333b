// Questions read as uses of formula relations, over the synthetic relations pack: the asked
// quantity, the situation, stated and implied values, defaults, and the wording the reader
// notices but does not read.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "ask/ask_entry.h"
#include "ask/pack_terms.h"
#include "core/pack.h"
#include "json/reader.h"
#include "json/writer.h"
#include "runtime/text_forms.h"

namespace ob::ask {
namespace {

const core::Pack& relation_pack() {
  static const core::Pack pack = [] {
    std::ifstream file(std::string(OB_GOLDEN_DIR) + "/../core/relations/relations.json");
    std::ostringstream text;
    text << file.rdbuf();
    core::OrError<core::Pack> loaded = core::load_pack_from_text(text.str());
    EXPECT_TRUE(loaded.ok()) << (loaded.ok() ? "" : loaded.error().message);
    return loaded.ok() ? std::move(loaded).value() : core::Pack();
  }();
  return pack;
}

std::string text_of(const json::Value* value) {
  if (value == nullptr) return "absent";
  return value->is_string() ? value->as_string() : json::write(*value);
}

// "OUTCOME capability inputs -> target", then the answer's value and unit when solved, or the
// message otherwise.
std::string summary(const std::string& question) {
  const json::Value result = ask_question(relation_pack(), question);
  const std::string outcome = text_of(result.find("outcome"));
  std::string line = outcome + " " + text_of(result.find("capability")) + " " +
                     text_of(result.find("inputs")) + " -> " + text_of(result.find("target"));
  if (outcome != "SOLVED") return line + ": " + text_of(result.find("message"));
  const json::Value* answer = result.find("answer");
  return line + " = " + text_of(answer->find("value")) + " " + text_of(answer->find("unit"));
}

std::string incomplete(const std::string& reading, const std::string& name, const std::string& reasons) {
  return "NEEDS_INPUT " + reading + ": This looks like " + name +
         ", but the question could not be read completely (" + reasons +
         "). Check the inputs and solve it from the form.";
}

std::string out_of_scope(const std::string& wordings) {
  return "OUT_OF_SCOPE null {} -> null: No capability of this model reads this question" +
         (wordings.empty() ? "" : " (" + wordings + ")") +
         ". Search the capabilities, or use a documented example.";
}

struct Case {
  std::string question;
  std::string result;
};

void expect_readings(const Case* begin, const Case* end) {
  for (const Case* c = begin; c != end; ++c) EXPECT_EQ(summary(c->question), c->result) << c->question;
}

TEST(RelationReading, AskedQuantityChoosesTheSymbolToSolveFor) {
  const Case cases[] = {
      // Each stated value is the only one of its dimension's symbols.
      {"What is the average velocity if the distance travelled is 100 m and the travel time is 9.58 s?",
       R"(SOLVED velocity {"d":"100 m","t":"9.58 s"} -> v = 10.438413361169102 m/s)"},
      {"How long does it take to travel 100 m at a speed of 5 m/s?",
       R"(SOLVED velocity {"v":"5 m/s","d":"100 m"} -> t = 20.0 s)"},
      // Two velocities: the asked words pick the initial one, whose description shares more.
      {"What is the initial speed if the final speed is 20 m/s after 4 s at 2 m/s^2?",
       R"(SOLVED final_speed {"v":"20 m/s","a":"2 m/s^2","t":"4 s"} -> u = 12.0 m/s)"},
      // Several dimensionless symbols: the one described as the root.
      {"what is the root for [1, 2] and [3]",
       incomplete(R"(quadratic {} -> x)", "Quadratic equation", "it needs: a, b, c; a list of values")},
      // An asked word outside the target's description.
      {"What is the mean velocity if 100 m is covered in 9.58 s?",
       incomplete(R"(velocity {"d":"100 m","t":"9.58 s"} -> v)", "Average velocity",
                  "the asked 'mean' is not part of average velocity")},
      // "speed" names both velocities of the final speed equally, and two labels of one length
      // disagree on the kind: neither gives a reading.
      {"What is the speed if 100 m is covered in 9.58 s?", out_of_scope("")},
      {"what is the rate gap for p = 0.1 and q = 0.2?", out_of_scope("the asked quantity is not named")},
  };
  expect_readings(std::begin(cases), std::end(cases));
}

TEST(RelationReading, StatedValuesGoByDimensionAndByTheirWords) {
  const Case cases[] = {
      // Two temperatures: the words around the value place it on the first reading; the second
      // keeps its default.
      {"What is the gap between the readings when the first reading is 30 \u00B0C?",
       "SOLVED difference {\"r1\":\"30 \u00B0C\"} -> g = 10.0 K"},
      {"What is the gap when the reading is 30 \u00B0C?", out_of_scope("")},
      // A pure number only goes to a dimensionless symbol; an exponent is not a value.
      {"What is the velocity for 5?", out_of_scope("")},
      {"what is the product for x = 2", R"(SOLVED lambert {"x":"2"} -> y = 14.7781121978613 1)"},
      {"what is the product for x^2",
       incomplete(R"(lambert {} -> y)", "Product with its exponential", "it needs: x")},
  };
  expect_readings(std::begin(cases), std::end(cases));
}

TEST(RelationReading, SituationImpliedValuesAndDefaults) {
  const Case cases[] = {
      // "dropped" and "from rest" supply the gravity and the initial speed.
      {"A stone is dropped from rest. What is its final speed after 2 s?",
       R"(SOLVED final_speed {"u":"0.0 m/s","a":"9.80665 m/s^2","t":"2 s"} -> v = 19.6133 m/s)"},
      // A written acceleration keeps its place; the implied gravity finds no other symbol.
      {"A stone dropped from rest falls at 5 m/s^2 for 2 s. What is its final speed?",
       R"(SOLVED final_speed {"u":"0.0 m/s","a":"5 m/s^2","t":"2 s"} -> v = 10.0 m/s)"},
      // The default initial speed applies, unless the wording says the car is already moving.
      {"A car gains speed at 2 m/s^2 for 3 s. What is its final speed?",
       R"(SOLVED final_speed {"a":"2 m/s^2","t":"3 s"} -> v = 6.0 m/s)"},
      {"A car already moving gains speed at 2 m/s^2 for 3 s. What is its final speed?",
       incomplete(R"(final_speed {"a":"2 m/s^2","t":"3 s"} -> v)", "Final speed under constant acceleration",
                  "it needs: u")},
      // An excluded situation gives no reading at all.
      {"A car drives around a circle, gaining speed at 2 m/s^2 for 3 s. What is its final speed?",
       out_of_scope("")},
      // A required situation: stated in words, or by a value of a kind that states it.
      {"What is the kinetic energy of a body moving at 3 m/s?",
       R"(SOLVED kinetic_energy {"v":"3 m/s"} -> E = 9.0 J)"},
      {"What is the kinetic energy at a speed of 3 m/s?",
       R"(SOLVED kinetic_energy {"v":"3 m/s"} -> E = 9.0 J)"},
      {"What is the kinetic energy of a 4 kg mass?",
       incomplete(R"(kinetic_energy {"m":"4 kg"} -> E)", "Kinetic energy",
                  "it needs: v; the situation 'moving body' is not stated")},
  };
  expect_readings(std::begin(cases), std::end(cases));
}

TEST(RelationReading, WordingTheReaderDoesNotRead) {
  const Case cases[] = {
      {"What is the average velocity over 100 m in 9.58 s, on average?",
       incomplete(R"(velocity {"d":"100 m","t":"9.58 s"} -> v)", "Average velocity",
                  "the wording 'on average' is not read by this reader")},
      // A long one-word element also names the words it begins; a short one only itself.
      {"The car decelerates at 3 m/s^2 for 2 s; what is its final speed?",
       incomplete(R"(final_speed {"a":"3 m/s^2","t":"2 s"} -> v)", "Final speed under constant acceleration",
                  "the wording 'decelerat' is not read by this reader")},
      {"What is the kinetic energy at a peak speed of 3 m/s?",
       incomplete(R"(kinetic_energy {"v":"3 m/s"} -> E)", "Kinetic energy",
                  "the wording 'peak' is not read by this reader")},
      {"The speed peaked at 3 m/s; what is the kinetic energy?",
       R"(SOLVED kinetic_energy {"v":"3 m/s"} -> E = 9.0 J)"},
      // A situation in which the wording decides which state a value belongs to.
      {"What is the final speed of a car that accelerates at 2 m/s^2 for 3 s from rest?",
       incomplete(R"(final_speed {"u":"0.0 m/s","a":"2 m/s^2","t":"3 s"} -> v)",
                  "Final speed under constant acceleration",
                  "the wording sets which state a stated quantity belongs to")},
      // Without any reading the wording explains the refusal.
      {"What is the top speed if 100 m is covered in 9.58 s?",
       out_of_scope("the wording 'top speed' is not read by this reader")},
  };
  expect_readings(std::begin(cases), std::end(cases));
}

TEST(PackTerms, MembersOfAnotherFormCountAsAbsent) {
  const PackTerms terms = read_pack_terms(json::read(R"({
    "unsupported": "on average",
    "sign": ["decelerat", 7, null],
    "context": [{"phrase": "from rest", "tag": 3}, {"tag": "t"}],
    "kind_tags": {"velocity": "moving_body", "force": 1},
    "role_default_tags": ["accelerated", false],
    "implied": [{"phrase": "dropped", "kind": "acceleration", "role": 2, "unit": "m/s^2", "value": "9.8"}]
  })")
                                              .value());
  EXPECT_TRUE(terms.unsupported.empty());
  EXPECT_EQ(terms.sign, std::vector<std::string>{"decelerat"});
  ASSERT_EQ(terms.context.size(), 2u);
  EXPECT_EQ(terms.context[0].phrase + "|" + terms.context[0].tag, "from rest|");
  EXPECT_EQ(terms.context[1].phrase + "|" + terms.context[1].tag, "|t");
  const std::vector<std::pair<std::string, std::string>> kind_tags{{"velocity", "moving_body"},
                                                                   {"force", ""}};
  EXPECT_EQ(terms.kind_tags, kind_tags);
  EXPECT_EQ(terms.role_default_tags, (std::vector<std::string>{"accelerated", ""}));
  ASSERT_EQ(terms.implied.size(), 1u);
  EXPECT_EQ(terms.implied[0].role, "plain");
  EXPECT_EQ(rt::float_repr(terms.implied[0].value) + " " + terms.implied[0].unit, "nan m/s^2");
  EXPECT_TRUE(read_pack_terms(json::Value()).implied.empty());
}

TEST(PackTerms, PhraseOccursAsARunOfWords) {
  const std::vector<std::string> words{"dropped", "from", "rest"};
  const struct {
    std::vector<std::string> phrase;
    bool occurs;
  } cases[] = {{{"from", "rest"}, true},
               {{"dropped", "rest"}, false},
               {{}, false},
               {{"dropped", "from", "rest", "now"}, false},
               {{"res"}, false}};
  for (const auto& c : cases) EXPECT_EQ(phrase_occurs(words, c.phrase), c.occurs) << c.phrase.size();
}

}  // namespace
}  // namespace ob::ask
