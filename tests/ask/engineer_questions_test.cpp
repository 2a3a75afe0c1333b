// Questions as engineers and students write them: the fresh table (every capability, a third of
// it full sentences) is never answered with a value other than the one written and rarely
// doubted; values written through another input, numbers with marks inside them, a capability
// asked for without one of its inputs, and hostile questions, each by its cases.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <random>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "ask/ask_entry.h"
#include "core/answer_json.h"
#include "core/input_typing.h"
#include "core/meaning_unit.h"
#include "core/pack.h"
#include "core/solve.h"
#include "framework/model_record.h"
#include "json/reader.h"
#include "json/writer.h"
#include "tab_rows.h"
#include "thread_cpu_clock.h"

namespace ob::ask::engineer_questions {
namespace {

json::Value ask(const std::string& question) {
  return ask_question(control::model(), question);
}

std::string member_text(const json::Value& object, const char* name) {
  const json::Value* member = object.find(name);
  return member == nullptr ? "-" : json::write(*member);
}

std::string outcome(const json::Value& result) {
  return result.find("outcome")->as_string();
}

// The answer the capability gives for the values the table decided.
json::Value expected_answer(const std::string& key, const std::string& inputs_json) {
  const std::optional<json::Value> inputs = json::read(inputs_json);
  core::RequestInputs request;
  for (const auto& [name, value] : inputs->members())
    request.emplace_back(name, core::json_to_input_value(value));
  return core::answer_to_json(core::solve(control::model(), key, request, std::nullopt));
}

// Two values are the same as written: numbers by value (2 and 2.0), texts and lists entry by entry.
bool same_value(const json::Value& read, const json::Value& written) {
  if (read.is_number() && written.is_number()) return read.to_double() == written.to_double();
  if (read.is_array() && written.is_array()) {
    const auto& a = read.items();
    const auto& b = written.items();
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
      if (!same_value(a[i], b[i])) return false;
    return true;
  }
  return read == written;
}

// The value the capability's page reads of a raw input: a number written with the unit its
// meaning names is that number ("2 rad/s" of a natural frequency in rad/s), and a list or matrix
// written as text holds its entries ("0, 1; 0, 0").
std::optional<rt::TypedInput> page_value(const core::InputSpec& input, const json::Value& value) {
  const core::InputValue raw = core::json_to_input_value(value);
  if (value.is_string())
    if (const std::optional<double> number = core::read_number_in_meaning_unit(input.meaning, raw))
      return rt::TypedInput(*number);
  auto typed = core::coerce_input(input, raw);
  if (!typed) return std::nullopt;
  return std::move(typed).value();
}

template <typename T>
bool both_equal(const rt::TypedInput& a, const rt::TypedInput& b) {
  const T* x = std::get_if<T>(&a);
  const T* y = std::get_if<T>(&b);
  return x != nullptr && y != nullptr && *x == *y;
}

// The opened value is the one written: the same JSON, or what the page reads of both is the same.
bool same_on_page(const std::string& key, const std::string& symbol, const json::Value& read,
                  const json::Value& written) {
  if (same_value(read, written)) return true;
  for (const core::InputSpec& input : core::find_procedure(control::model().procedures, key)->inputs) {
    if (input.symbol != symbol) continue;
    const auto a = page_value(input, read);
    const auto b = page_value(input, written);
    return a && b &&
           (both_equal<double>(*a, *b) || both_equal<std::int64_t>(*a, *b) ||
            both_equal<rt::Vector>(*a, *b) || both_equal<rt::Matrix>(*a, *b) ||
            both_equal<std::string>(*a, *b));
  }
  return false;
}

// The required inputs of the capability that the decided reading leaves without a value, in the
// capability's order, as a JSON array.
std::string needs_of(const std::string& key, const json::Value& inputs) {
  json::Value needs = json::Value::array();
  for (const core::InputSpec& input : core::find_procedure(control::model().procedures, key)->inputs)
    if (input.required && inputs.find(input.symbol) == nullptr)
      needs.push_back(json::Value::string(input.symbol));
  return json::write(needs);
}

struct TableRules {
  double doubted;            // at most this share of the questions may be doubted
  double doubted_sentences;  // and of the sentences
  double sentences;          // at least this share of the questions are full sentences
  // Every question opens the capability it names, whatever its reading; otherwise a question
  // doubted with all its values may open a neighbour.
  bool opens_the_named = false;
  std::size_t capabilities = 97;  // the table writes questions for this many capabilities
  // Every question names the result it asks for, so every reading has a target.
  bool names_a_result = false;
};

// One row of a decided table: "form, question, key, inputs", whose reading answers when the
// inputs are complete, or "form, question, key, solve|ask, inputs".
struct DecidedRow {
  bool sentence;
  std::string question;
  std::string key;
  bool answers;
  std::string inputs;
};

DecidedRow decided_row(const std::vector<std::string>& row) {
  const bool marked = row.size() == 5;
  const std::string& inputs = row[marked ? 4 : 3];
  const bool complete = needs_of(row[2], *json::read(inputs)) == "[]";
  if (marked) {
    EXPECT_TRUE(row[3] == "ask" || (row[3] == "solve" && complete)) << row[1];
  }
  return DecidedRow{row[0] == "s", row[1], row[2], marked ? row[3] == "solve" : complete, inputs};
}

// Each question of the table is answered by its capability with the values written, or, when the
// decided reading leaves a required input out or doubts a value, asks that capability for it; no
// reading it opens on its capability holds a value other than the one written; few are doubted.
void expect_table_read_as_decided(const std::string& file, TableRules rules) {
  const auto rows = ob::testing::tab_rows(std::filesystem::path(OB_SOURCE_DIR) / "tests/ask" / file);
  std::set<std::string> capabilities;
  std::size_t sentences = 0;
  std::size_t doubted = 0;
  std::size_t doubted_sentences = 0;
  for (const std::vector<std::string>& cells : rows) {
    ASSERT_TRUE(cells.size() == 4U || cells.size() == 5U) << cells.front();
    const DecidedRow row = decided_row(cells);
    const json::Value written = *json::read(row.inputs);
    const std::string needs = needs_of(row.key, written);
    const std::string named = "\"" + row.key + "\"";
    capabilities.insert(row.key);
    sentences += row.sentence;
    const json::Value result = ask(row.question);
    SCOPED_TRACE(row.question + " -> " + json::write(result));
    const std::string capability = member_text(result, "capability");
    if (rules.names_a_result) {
      const std::string target = member_text(result, "target");
      EXPECT_TRUE(target != "null" && target != "-") << "no target";
    }
    if (rules.opens_the_named) {
      EXPECT_EQ(capability, named);
    }
    if (const json::Value* answer = result.find("answer")) {
      // Answered: by the capability the question was written for, with every value it writes.
      EXPECT_TRUE(row.answers) << "answered a question decided to ask, or without " << needs;
      EXPECT_EQ(capability, named);
      const json::Value expected = expected_answer(row.key, row.inputs);
      for (const char* member : {"outcome", "values"})
        EXPECT_EQ(member_text(*answer, member), member_text(expected, member)) << member;
      continue;
    }
    if (row.answers) {
      ++doubted;
      doubted_sentences += row.sentence;
    } else {
      EXPECT_EQ(capability, named);
      EXPECT_EQ(member_text(result, "needs"), needs);
    }
    if (capability != named) continue;
    for (const auto& [symbol, value] : result.find("inputs")->members()) {
      const json::Value* as_written = written.find(symbol);
      EXPECT_TRUE(as_written != nullptr && same_on_page(row.key, symbol, value, *as_written))
          << symbol << " opened as " << json::write(value);
    }
  }
  EXPECT_EQ(capabilities.size(), rules.capabilities);
  EXPECT_GE(static_cast<double>(sentences), rules.sentences * static_cast<double>(rows.size()));
  EXPECT_LT(static_cast<double>(doubted), rules.doubted * static_cast<double>(rows.size()));
  EXPECT_LT(static_cast<double>(doubted_sentences), rules.doubted_sentences * static_cast<double>(sentences));
}

TEST(EngineerQuestions, AreAnsweredWithTheValuesWrittenAndRarelyDoubted) {
  expect_table_read_as_decided("engineer_questions.tsv", {0.05, 0.15, 1.0 / 3});
}

// The fresh table adds the documented wordings with one input left out, values written with
// units, bounds and quotients, and the keywords engineers type.
TEST(EngineerQuestions, FreshQuestionsAreReadAsDecided) {
  expect_table_read_as_decided("fresh_questions.tsv", {0.05, 0.10, 1.0 / 3});
}

// The homework table writes what sheets and engineers write around the values: problem numbers,
// loop tags and the unit a question is about, counts of poles and orders, results and rates
// beside the inputs, the model's named frequencies, a capability's keywords with a sibling's or a
// result's symbol. None of those is a value of an input, and every question stays on the
// capability it names.
TEST(EngineerQuestions, HomeworkQuestionsStayOnTheNamedCapabilityWithTheirOwnValues) {
  expect_table_read_as_decided("homework_questions.tsv", {0.05, 0.10, 0.25, true});
}

// The worded table decides its readings by the words around the values: the domain a question
// names chooses between a capability and its discrete twin, or doubts a question in z on a page
// that works in s only; a count of time constants on a page without one is no time; tags,
// question numbers and a capability's own title open that capability.
TEST(EngineerQuestions, WordedQuestionsOpenTheCapabilityTheirWordsName) {
  expect_table_read_as_decided("worded_questions.tsv", {0.05, 0.10, 0.25, true});
}

// The everyday table writes every value as engineers write them, on every capability: the
// wordings once doubted or misread (a capability named by its result, a value named by its
// meaning, a label before the question, the Routh test under "den") and fresh ones. Each opens the
// capability it names, and few are doubted.
TEST(EngineerQuestions, EverydayQuestionsAreAnsweredAsWritten) {
  expect_table_read_as_decided("everyday_questions.tsv", {0.03, 0.05, 0.4, true});
}

// The points and poles table writes complex numbers as engineers write them ("s0 = -1 + 2j",
// "poles at -2 ± 3j", "j4") and units with blanks between their factors ("0.01 kg m^2"): each is
// read onto the inputs that take its parts, and a pair where one point is asked is left out.
TEST(EngineerQuestions, WrittenPointsAndUnitProductsAreReadAsDecided) {
  expect_table_read_as_decided("written_point_questions.tsv", {0.05, 0.05, 0.3, true, 7});
}

// The needless-doubt table writes what a question says exactly although it was once doubted: an
// equation between symbols, the step response a second-order specification is of, a result's
// Greek symbol, "derive", "plus" joining two values, a question laid out under heads ("Input
// data: ... Output: ...", "Find: ...", "for the case ..."), "KG(s)" on the Nyquist page, a
// function's name opening its value, a choice spelled out ("proportional-only"), a percentage that
// qualifies an input ("Ts(2%)"), a result's kind ("the matrix P") and formulas written as the pages
// write them in other brackets and marks. None of them is doubted; the rows marked "ask" keep a
// doubt the rules prescribe.
TEST(EngineerQuestions, WordsThatSayWhatIsAskedAreNotDoubted) {
  expect_table_read_as_decided("needless_doubt_questions.tsv", {0.01, 0.01, 0.5, true, 31});
}

// The asked-word table writes engineers' abbreviations, words that ask or describe rather than
// name a topic, and qualifiers of the thing asked about: none of them is doubted.
TEST(EngineerQuestions, WordsThatAskOrDescribeAreNotDoubted) {
  expect_table_read_as_decided("asked_word_questions.tsv", {0.01, 0.01, 0.4, true, 82});
}

// Transfer functions and polynomials written in s or z give the coefficients of the inputs they are
// written for; what is not clear stays asked.
TEST(EngineerQuestions, WrittenTransferFunctionsAreReadAsCoefficients) {
  expect_table_read_as_decided("written_transfer_function_questions.tsv", {0.05, 0.05, 0.5, true, 27});
}

// The named-value table writes a symbol as engineers spell it ("Ts", "tau1", "phi_max") and values
// named by words two inputs share in part: each is placed on the input the page means, never on
// its neighbour.
TEST(EngineerQuestions, ValuesNamedAsEngineersNameThemArePlaced) {
  expect_table_read_as_decided("named_value_questions.tsv", {0.01, 0.01, 0.25, true, 23});
}

// The value-meaning table writes values by what they are: an approximation's order as an
// ordinal, the sample a discrete response is asked at, what a measured step test records, two
// peaks of a free vibration in order, an upper bound on the limit a page takes. Each is placed on
// the input that means it.
TEST(EngineerQuestions, ValuesWrittenByWhatTheyAreArePlaced) {
  expect_table_read_as_decided("value_meaning_questions.tsv", {0.01, 0.01, 0.25, true, 24});
}

// A question about the closed loop around the transfer function it writes, or about the step
// response of it asked of a theorem that takes the response's transform, is never answered on the
// written transfer function; the same transfer function asked about as written stays answered. Of
// its two sentences one is doubted for a word the DC gain does not know ("open loop").
TEST(EngineerQuestions, AnotherSystemThanTheWrittenOneIsNotAnsweredOnIt) {
  expect_table_read_as_decided("closed_loop_questions.tsv", {0.1, 0.6, 0.1, true, 10});
}

// An expression that is not clear is never answered: symbols for coefficients, the other variable,
// more coefficients than the input takes (named, never cut short), a ratio where a polynomial is
// taken, a ratio on a loop of two transfer functions without the name that says which. Zeros,
// poles and a gain are no transfer function where the gain may be the value at s = 0 (said so, or
// poles and a gain alone without a root at the origin), where they
// are another system's or a complex root lacks its conjugate, or where the question asks for the
// roots it gives; a closed loop or an error path named by its signals is no open loop.
TEST(EngineerQuestions, WrittenTransferFunctionsNotClearStayAsked) {
  const struct {
    const char* question;
    const char* message;  // a text the message holds; empty when the doubt is another step's
  } cases[] = {
      {"Routh-Hurwitz test: s^13 + s + 1",
       "'s^13 + s + 1' has 14 coefficients, more than coefficients takes"},
      {"Routh-Hurwitz: z^2 - z + 0.5", ""},
      {"closed-loop transfer function of 10/(s + 1) and 1/(s + 2) in negative feedback",
       "'10/(s + 1)' does not say which of G and H it is"},
      {"closed-loop transfer function, negative feedback, G(s) = 10/(s + 1), H(s) = 1/(s + 2), F(s) = 1/s",
       "'1/s'"},
      {"Final value theorem for G(s) = 1/(s(s + 2))", "is written for G, and this capability takes Y"},
      {"What is the DC gain of G(s) = K/(tau s + 1)?", ""},
      {"Jury test: is 1/(z^2 - 0.5z + 0.06) stable?",
       "'1/(z^2 - 0.5z + 0.06)' is not read as a value of coefficients"},
      {"Routh-Hurwitz: s^3 + 2s^2 + a1 s + 10", "is not read as a value of coefficients"},
      {"What are the poles of a system with zeros at -1, poles at -2 and -3 and gain 4?", ""},
      {"What is the step response at t = 1 s of a process with poles at -1 and -0.5 and gain 2?", ""},
      {"What is the step response at t = 1 s of a system with DC gain 2 and poles at -1 and -0.5?", ""},
      {"A lead compensator with a zero at -1, a pole at -10 and gain 5: what is its phase margin?", ""},
      {"The closed-loop system has poles at -2 ± 3j and gain 13. Find its phase margin.", ""},
      {"What is the DC gain of a system with poles at -1 + 2j and -4 and gain 10?", ""},
      {"Find the phase margin of a system with poles at 0 and -2 and gain 20 dB.", ""},
      {"What is the step response at t = 1 s of a system with poles at -1 and -3 and gain 3?", ""},
      {"What is the phase margin of C(s)/R(s) = 10/(s^2 + 2s + 10)?",
       "is written for T, and this capability takes L"},
      {"What is the DC gain of E(s)/R(s) = s/(s + 4)?", "is written for E/R"},
  };
  for (const auto& c : cases) {
    const json::Value result = ask(c.question);
    SCOPED_TRACE(std::string(c.question) + " -> " + json::write(result));
    EXPECT_EQ(result.find("answer"), nullptr);
    EXPECT_NE(result.find("message")->as_string().find(c.message), std::string::npos);
  }
  // A gain in decibels is no constant H(s): the feedback path is left to its default.
  const json::Value decibels = ask("feedback connection: G(s) = 10/(s(s+2)), H = 2 dB");
  EXPECT_EQ(decibels.find("answer"), nullptr);
  EXPECT_EQ(decibels.find("inputs")->find("num_h"), nullptr) << json::write(decibels);
}

// A model written in its standard form with numbers gives the inputs that take its numbers, and a
// formula in the capability's symbols, a magnitude or norm between bars, a limit and a bound are
// notation, no arithmetic asked for and no value; a lag written for a page of coefficients stays
// coefficients, and a cost integral's weights go to a page of weights only.
TEST(EngineerQuestions, WrittenModelFormsAndFormulaNotationAreReadAsDecided) {
  expect_table_read_as_decided("written_model_form_questions.tsv", {0.01, 0.01, 0.4, true, 42});
}

// A form whose numbers are not its parameters' ("2/(s + 3)", a zero in the right half-plane, a
// growing exponential), or that writes a dead time the capability does not take, is never
// answered on those parameters; a mark between a result and a number, or between two results,
// stays arithmetic asked for.
TEST(EngineerQuestions, WrittenModelFormsThatDoNotFitStayAsked) {
  const struct {
    const char* question;
    const char* unplaced;  // the input the form's numbers must not give a value to; empty for none
  } cases[] = {
      {"frequency response of the first-order lag 2/(s + 3) at w = 1 rad/s", "K"},
      {"first-order lag 2/(5s + 2): rise time and settling time", "tau"},
      {"maximum phase lead of the lead (s - 0.5)/(s + 4)", "z"},
      {"Pade approximation of e^{2s}, n = 2", "theta"},
      {"frequency response of the first-order lag 2e^{-3s}/(10s+1) at w = 1 rad/s", "K"},
      {"frequency response of the first-order lag 2/(10s + 1) e^{-3s} at w = 1 rad/s", "K"},
      {"frequency response of the first-order lag e^{-3s} 2/(10s + 1) at w = 1 rad/s", "K"},
      // Written in symbols, a form is notation only as the capability's model, numbers and symbols
      // not mixed.
      {"frequency response of K/(tau s + 1)^2: K = 1, tau = 2 s, w = 0.5 rad/s", ""},
      {"frequency response of 2/(tau s + 1): tau = 2 s, w = 0.5 rad/s", "K"},
      // Inputs and a number alone are arithmetic, not a formula of a system.
      {"What is zeta wn / 2 for zeta = 0.5 and wn = 4?", ""},
      {"ZOH of the first-order lag 2/(5s + 1)^2 with T = 0.1 s", "tau"},
      // A second-order ratio with a zero, of another order, scaled, unstable, or closed in a loop
      // is no system b/(s^2 + a1 s + a0) of the page's damping ratio.
      {"peak time of G(s) = (s + 2)/(s^2 + 2s + 4)", "zeta"},
      {"peak time of 4/(s^3 + 2s^2 + 4s + 4)", "zeta"},
      {"peak time of 8/(2s^2 + 4s + 8)", "zeta"},
      {"peak time of 4/(s^2 - 2s + 4)", "zeta"},
      {"peak time of 4/((s + 1)(s + 4))", "zeta"},
      {"With unity feedback around G(s) = 4/(s^2 + 2s + 4), what is the closed-loop peak time?", "zeta"},
      {"L(s) = 4/(s^2 + 2s + 4): peak time", "zeta"},
      {"What is the peak time of the closed loop of G(s) = 4/(s^2 + 2s + 4)?", "zeta"},
      {"frequency response of the second-order system 8/(s^2 + 2s + 4) at w = 1 rad/s", "zeta"},
  };
  for (const auto& c : cases) {
    const json::Value result = ask(c.question);
    SCOPED_TRACE(std::string(c.question) + " -> " + json::write(result));
    EXPECT_EQ(result.find("answer"), nullptr);
    if (const json::Value* inputs = result.find("inputs"); inputs != nullptr && *c.unplaced != '\0') {
      EXPECT_EQ(inputs->find(c.unplaced), nullptr);
    }
  }
  for (const auto& [question, message] :
       {std::pair{"Ts / Tp for zeta = 0.5 and wn = 2", "the question asks about '/'"},
        std::pair{"compute zeta / 2 for zeta = 0.5", "'zeta / 2'"}}) {
    const json::Value result = ask(question);
    EXPECT_NE(result.find("message")->as_string().find(message), std::string::npos) << json::write(result);
  }
}

// A question that names its capability by its method, its action or a word of one of its names
// asks for its result as a whole, whether or not it gives every value; a result written after an
// arrow ("-> zeta") is the one asked for.
TEST(EngineerQuestions, QuestionsNamingTheirCapabilityAskForItsResult) {
  expect_table_read_as_decided("result_named_questions.tsv", {0.05, 0.05, 0.5, true, 17, true});
}

// A family word or a neighbour's keyword written beside the words that name the capability ("Tustin
// c2d", "exact Ts", "eig(A - BK)", "steady-state gain of G(s)", "Nyquist criterion ... unity negative
// feedback") opens the capability those words name; the neighbour's own questions stay on its
// page, and a name written after "not" names none ("not the 4/(ζωn) estimate"). The questions with
// "not" or "without", and those with a word or a value no page reads ("eig", "G(z=1)", "-1
// encircled", "wn, zeta"), are doubted there.
TEST(EngineerQuestions, SpecificWordsOpenTheirCapabilityBesideFamilyWords) {
  expect_table_read_as_decided("named_method_questions.tsv", {0.4, 0.4, 0.2, true, 15});
}

// A question that opens the capability named, answered there or not.
struct OpensOn {
  const char* question;
  const char* capability;
};

void expect_opens_on(std::span<const OpensOn> cases) {
  for (const OpensOn& c : cases) {
    const json::Value result = ask(c.question);
    SCOPED_TRACE(std::string(c.question) + " -> " + json::write(result));
    EXPECT_EQ(member_text(result, "capability"), "\"" + std::string(c.capability) + "\"");
  }
}

// Without a complete reading, a question whose top reading leaves values unplaced opens the
// capability that places more of them, never one that doubts a word the top reading knows while it
// still lacks an input, nor one far behind: each is asked or answered there, never elsewhere.
TEST(EngineerQuestions, WithoutACompleteReadingThePagePlacingMoreValuesOpens) {
  const OpensOn cases[] = {
      {"For the prototype ωn^2/(s^2 + 2ζωn s + ωn^2) with ζ = 0.3 and ωn = 2 rad/s, what are the "
       "magnitude and phase at 1 rad/s?",
       "ctrl_second_order_freq"},
      {"For a first-order lag with gain 2 and time constant 0.5 s, what are the gain in dB and the phase "
       "at 4 rad/s?",
       "ctrl_first_order_freq"},
      {"Compute Wc = integral from 0 to infinity of e^{At} B B' e^{A't} dt for A = [-2 0; 0 -3], B = [1; 2].",
       "ctrl_ctrb_gramian"},
      {"Is the unity-feedback loop stable when a PI controller with Kp = 3 and Ki = 2 drives the plant num = "
       "[1], den = [1 3]? Give the closed-loop poles.",
       "ctrl_pid_closed_loop"},
      {"Find the exact time after which the step response of a second-order system with ζ = 0.5 and ωn = 2 "
       "rad/s stays within 2% of its final value, rather than the 4/(ζωn) estimate.",
       "ctrl_true_settling_time"},
  };
  expect_opens_on(cases);
}

// A heading's word ("Step" of "Step #2:") names no page: the question is never answered by the
// page whose name holds that word.
TEST(EngineerQuestions, AHeadingsWordAnswersOnNoPageItNames) {
  for (const char* question : {"Step #2: Settling time for ζ = 0.4 and ωn = 3 rad/s?",
                               "Step 2: Settling time for ζ = 0.4 and ωn = 3 rad/s?"}) {
    const json::Value result = ask(question);
    SCOPED_TRACE(std::string(question) + " -> " + json::write(result));
    EXPECT_FALSE(member_text(result, "outcome") == "\"SOLVED\"" &&
                 member_text(result, "capability") != "\"ctrl_settling_time\"");
  }
}

// A page the question names by a name another page's complete reading does not know ("backward
// Euler" beside values a step response takes) is where it is asked, never that other page.
TEST(EngineerQuestions, ANamedPageIsNotAnsweredByAPageThatDoesNotKnowItsName) {
  const OpensOn cases[] = {
      {"Data: T has the value 0.2, the transfer function from u to y is (10)/(s + 3). Required: backward "
       "Euler equivalent.",
       "ctrl_backward_euler"},
      {"Data: the transfer function from u to y is (10)/(s + 3); T is set at 0.5. Required: forward Euler "
       "discretization.",
       "ctrl_forward_euler"},
      {"Data — T has the value 0.2, while the transfer function from u to y is (10)/(s + 3). Required: "
       "Tustin "
       "discretization.",
       "ctrl_tustin"},
  };
  expect_opens_on(cases);
}

// A table written blind, every value written: a question answered is answered by the capability
// it was written for with the values written; the share left unanswered is held where it was
// measured.
// Whether the question was answered; an answer is by the capability it was written for, with the
// values written.
bool answered_only_as_written(const std::string& question, const std::string& key,
                              const std::string& inputs) {
  const json::Value result = ask(question);
  const json::Value* answer = result.find("answer");
  if (answer == nullptr) return false;
  SCOPED_TRACE(question + " -> " + json::write(result));
  EXPECT_EQ(member_text(result, "capability"), "\"" + key + "\"");
  const json::Value expected = expected_answer(key, inputs);
  for (const char* member : {"outcome", "values"})
    EXPECT_EQ(member_text(*answer, member), member_text(expected, member)) << member;
  return true;
}

void expect_blind_table_never_answered_wrongly(const std::string& file, double most_unanswered) {
  const auto rows = ob::testing::tab_rows(std::filesystem::path(OB_SOURCE_DIR) / "tests/ask" / file);
  ASSERT_GE(rows.size(), 200U) << file;
  std::size_t unanswered = 0;
  for (const std::vector<std::string>& row : rows) {
    ASSERT_EQ(row.size(), 4U) << row.front();
    unanswered += !answered_only_as_written(row[1], row[2], row[3]);
  }
  EXPECT_LT(static_cast<double>(unanswered), most_unanswered * static_cast<double>(rows.size())) << file;
}

TEST(EngineerQuestions, BlindQuestionsAreNeverAnsweredWrongly) {
  expect_blind_table_never_answered_wrongly("blind_dev_questions.tsv", 0.13);
  expect_blind_table_never_answered_wrongly("blind_holdout_questions.tsv", 0.13);
  expect_blind_table_never_answered_wrongly("blind_third_questions.tsv", 0.06);
  expect_blind_table_never_answered_wrongly("blind_fourth_questions.tsv", 0.17);
  expect_blind_table_never_answered_wrongly("blind_fifth_questions.tsv", 0.17);
  expect_blind_table_never_answered_wrongly("blind_sixth_questions.tsv", 0.12);
  expect_blind_table_never_answered_wrongly("blind_seventh_questions.tsv", 0.15);
  expect_blind_table_never_answered_wrongly("blind_eighth_questions.tsv", 0.19);
  expect_blind_table_never_answered_wrongly("blind_ninth_questions.tsv", 0.10);
  expect_blind_table_never_answered_wrongly("blind_tenth_questions.tsv", 0.07);
  expect_blind_table_never_answered_wrongly("blind_eleventh_questions.tsv", 0.09);
  expect_blind_table_never_answered_wrongly("blind_twelfth_questions.tsv", 0.065);
  expect_blind_table_never_answered_wrongly("blind_thirteenth_questions.tsv", 0.18);
  expect_blind_table_never_answered_wrongly("blind_fourteenth_questions.tsv", 0.17);
  expect_blind_table_never_answered_wrongly("blind_fifteenth_questions.tsv", 0.22);
  expect_blind_table_never_answered_wrongly("blind_sixteenth_questions.tsv", 0.27);
}

// "run" and "do" asked of someone open the asked phrase as "find" does, so "peak time" and
// "rise time" are read whole; a step heading after the question's labels numbers the work. Each
// question was answered with another result (the peak sensitivity, the second-order parameters, the
// DC gain); answered now, it is answered as written, or doubted.
TEST(EngineerQuestions, RequestsAndStepHeadingsAreNotAnsweredWithAnotherResultOrValue) {
  const struct {
    const char* question;
    const char* key;
    const char* inputs;
  } cases[] = {
      {"Hello, could you run the peak time for me? The values are the closed loop 4/(s^2 + 2s + 4). Thanks, "
       "Sam",
       "ctrl_peak_time", R"({"zeta": 0.5, "wn": 2})"},
      {"Consider a system with T(s) = 100/(s^2 + 10s + 100). Please do the second-order rise time.",
       "ctrl_rise_time_second", R"({"zeta": 0.5, "wn": 10})"},
      {"Problem 6 (10 points): Step 3: exact settling time with G(s) = 4/(s^2 + 1.2s + 4).",
       "ctrl_true_settling_time", R"({"zeta": 0.3, "wn": 2})"},
  };
  for (const auto& c : cases) answered_only_as_written(c.question, c.key, c.inputs);
}

// The doubts the reader owes stay: an operator in the asked phrase outside an equation between
// symbols or a complex number, a response other than the step response, and roots written where a
// transfer function's coefficients go. A settling time that does not say "exact" is not the exact
// one's.
TEST(EngineerQuestions, DoubtsTheReaderOwesStay) {
  const struct {
    const char* question;
    const char* message;  // a text the message holds
  } cases[] = {
      {"compute PO / 2 for zeta = 0.5", "'PO / 2'"},
      {"settling time / peak time for zeta = 0.5 and wn = 4", "the question asks about '/'"},
      {"settling time + peak time for zeta = 0.5 and wn = 4", "the question asks about '+'"},
      // The "+" inside a complex number is part of the value; one between two results is not.
      {"settling time + peak time for poles at -2 ± 3j", "the question asks about '+'"},
      {"compute PO / 2 for poles at -1 ± 2j", "'PO / 2'"},
      // A pair where one point is asked, a point of the other plane, a zero where a pole is taken.
      {"value of a transfer function at a complex point: num = [1], den = [1, 1], s = -1 ± 2j",
       "'s = -1 ± 2j' writes two points; s_re and s_im take one"},
      {"z-plane pole to the s-plane: s = -1 + 2j, T = 0.1", "the question does not say 'mapping'"},
      {"second-order specifications from poles: zeros at -1 ± 2j",
       "'-1 ± 2j' is not read as a value of sigma and wd"},
      {"poles of the system whose poles are at 0, -1 and -4", "'poles are at 0, -1 and -4' is not read"},
      // A sum without an equation, or an equation with a number in a sum, is arithmetic asked for.
      {"is A x + B u controllable for A = [[0, 1], [-2, -3]] and B = [0, 1]?", "the question asks about '+'"},
      {"compute OS = PO + 5 for zeta = 0.5", "'+ 5'"},
      // A limit at one end of the response asked of the theorem for the other end.
      {"initial value theorem: y(∞) for Y(s) = (2s+4)/(s(s^2+6s+8))",
       "is the limit at the end of the response"},
      {"initial value theorem: lim t->inf y(t) for Y(s) = 1/(s(s+1))",
       "is the limit at the end of the response"},
      // An equation between symbols that is no equation of the capability names no result of it,
      // and one in discrete time is no question for a capability in continuous time.
      {"Solve A P + P = -Q for A = [[-1, 0], [0, -2]] and Q = [[2, 0], [0, 2]].",
       "the question does not name a result this capability gives"},
      {"Find the controllability Gramian Wc that solves A Wc A' - Wc + B B' = 0 for A = [[0.5, 0], [0, 0.2]] "
       "and B = [1, 1].",
       "discrete-time system ('A Wc A'')"},
      // A choice the capability does not offer is no choice written ("PD-only" of P, PI and PID).
      {"ZN closed-loop PD-only: Ku = 5, Pu = 3 s", "the asked 'pd-only' is not a word of this capability"},
      // A symbol spelled another way keeps its page's unit, and a value named only by a word two
      // inputs share ("previous" of an estimate and its variance) goes to neither.
      {"ZOH of a first-order lag: K = 2, tau = 0.5 s, Ts = 10 ms",
       "T takes seconds, not the ms written after it"},
      {"one step of a scalar Kalman filter: previous 1, a = 1, q = 0.1, r = 1, z = 1.5, error variance 2",
       "1 stated value(s) could not be placed"},
      {"SIMC PI tuning: K = 2, tau1 = 10 s, tau2 = 3 s, theta = 1 s", "could not be placed"},
      // The rate time is the derivative time: written twice, neither value is the integral time.
      {"a rate time of 0.1 s and a proportional gain of 1 and derivative time: 4. Standard to parallel PID?",
       "could not be placed"},
      // Values with no word of a result or of a capability's names ask for nothing.
      {"num = [1], den = [1, 2] please", "the question does not name a result this capability gives"},
      {"what about zeta = 0.5", "the question does not name a result this capability gives"},
      // An arrow to no result of the capability names none.
      {"x1 = 12, xn = 3.5, n = 3 -> wn", "the question does not name a result this capability gives"},
      // Only the step response is what the overshoot is of.
      {"ramp response overshoot for zeta = 0.5", "'ramp'"},
      // A qualifier or an abbreviation the capability does not hold is still asked about: "upper"
      // is no word of a bandwidth, the departure angle is the upper pole's, "BW" no result of the
      // rise time, the Ziegler-Nichols open-loop method no tuning from the ultimate gain.
      {"upper cutoff frequency, num = [1], den = [1, 3, 3, 1]", "'upper'"},
      {"angle of departure from the lower complex pole: num = [1], den = [1, 2, 2, 0]", "'lower'"},
      {"angle of arrival at the complex zero in the lower half plane: num = [1, 2, 5], den = [1, 5, 4, 0]",
       "'lower'"},
      {"rise time and BW for zeta = 0.5, wn = 4", "'bw'"},
      {"ZN open-loop method, PI, plant 1/(s+1)^3: Kp, Ti", "'open"},
      {"Bode mag/phase at w = 3 rad/s: num = [2], den = [1, 3, 2]", "the question asks about '/'"},
      // "Unity feedback" names the loop only on a capability of a loop: the poles of G are not the
      // closed loop's. "Times" counts only after "how many".
      {"poles of G(s) = 1/(s^2 + 3s + 2) under unity feedback", ""},
      {"2 times the settling time for zeta = 0.5 and wn = 4", "'times'"},
      // "double" is an operation except in the plant's name "double integrator"; "eig(A) - BK" is
      // the closed loop's eigenvalue formula written loosely, and its B and K are not given.
      {"double the settling time for zeta = 0.5 and wn = 4", "'double'"},
      {"eig(A) - BK for A = [[0, 1], [-2, -3]]", "it needs: B, K"},
      // "When is" asks a time: the peak of the sensitivity is no time; "when the loop is closed"
      // asks nothing.
      {"When does the sensitivity peak for L(s) = 4/(s(s+2))?", "the question asks 'when', a time"},
      // Parts of a pole named only "real part" and "imaginary part" are an s pole's as well as a z
      // pole's: the words around them do not say which way the pole is mapped.
      {"Map the z pole to the s-plane: real part 0.8, imaginary part 0.3, T = 0.5 s", "the other way"},
      {"Discrete-time pole for a continuous pole with real part -0.5 and imaginary part 2, sampled at T = "
       "0.5 s",
       "the other way"},
      // A number below 1 after "percent overshoot" may be a percentage or the fraction the page
      // also reads.
      {"percent overshoot 0.2. Find zeta.", "may be 0.2 % or the fraction 0.2"},
      {"Q3. Find zeta for: a percent overshoot of 0.05.", "may be 0.05 % or the fraction 0.05"},
      // "add" asked as an instruction is an operation, a negation of what to compute changes it,
      // and a lag is no lead whatever it is a network of.
      {"settling time for zeta = 0.5 and wn = 4, then add the peak time", "'add'"},
      {"settling time for zeta = 0.5 and wn = 2, don't use the 2% band", "'dont'"},
      {"max phase of lag network (s+1)/(s+10)?", "'lag'"},
      // A list after the values keeps an operator between its results; a change not of a step and
      // a quantity the question never names as what responds stay asked about; a sibling's telling
      // word left unsaid keeps its doubt.
      {"zeta = 0.5, wn = 4: settling time / peak time", "the question asks about '/'"},
      {"What change does a first-order system with K = 1 and tau = 8 s show 12 s after a unit step?",
       "'change'"},
      {"A first-order system with gain 2 and time constant 50 s gets a step of 3 units. How much has the "
       "level changed after 25 s?",
       "'level'"},
      {"lead comp for 40° phase lead at ωm = 5 rad/s", "the question does not say 'design'"},
      {"Evaluate G(s) = (s+2)/(s^2 + s + 1) at the point s = -1 + j1.",
       "the question does not say 'complex'"},
      // A transfer function's output over its input names it; a "/" between two results, or between
      // the transfer function and another result, stays an operation.
      {"Ti/Td to Ki/Kd: Kp = 2, Ti = 4 s, Td = 1 s", "the question asks about '/'"},
      {"dc motor TF / poles: J = 0.01, b = 0.1, Kt = 0.01, R = 1, L = 0.5", "the question asks about '/'"},
      {"GM/PM of num = [4], den = [1, 3, 3, 1]", "the question asks about '/'"},
  };
  for (const auto& c : cases) {
    const json::Value result = ask(c.question);
    SCOPED_TRACE(std::string(c.question) + " -> " + json::write(result));
    EXPECT_NE(outcome(result), "SOLVED");
    EXPECT_NE(result.find("message")->as_string().find(c.message), std::string::npos);
  }
  EXPECT_EQ(member_text(ask("settling time for zeta = 0.5 and wn = 4"), "capability"),
            "\"ctrl_settling_time\"");
}

// Questions that no page may answer: each is doubted or refused, never SOLVED.
void expect_not_solved(std::span<const char* const> questions) {
  for (const char* question : questions) {
    const json::Value result = ask(question);
    SCOPED_TRACE(std::string(question) + " -> " + json::write(result));
    EXPECT_NE(outcome(result), "SOLVED");
  }
}

// A question answered on the capability named (its key in quotes, as the answer writes it).
struct SolvedOn {
  const char* question;
  const char* capability;
};

void expect_solved_on(std::span<const SolvedOn> cases) {
  for (const SolvedOn& c : cases) {
    const json::Value result = ask(c.question);
    SCOPED_TRACE(std::string(c.question) + " -> " + json::write(result));
    EXPECT_EQ(outcome(result), "SOLVED");
    EXPECT_EQ(member_text(result, "capability"), c.capability);
  }
}

// A question that asks for a quantity it also gives a value to, or for a result the capability
// its values fit does not give, is doubted: answering the other page's result answers something
// not asked. Written as an input's name in the complement, the given quantity is still read.
TEST(EngineerQuestions, AQuantityGivenOrNotGivenIsNotAnsweredWithAnotherResult) {
  const char* doubted[] = {
      "Ti and Td of the PID: Kp = 2, Ti = 4 s, Td = 1 s",
      "Ki and Kd for Kp = 2, Ki = 0.5, Kd = 1",
      "What is Kd if Kp = 2, Ki = 0.5 and Kd = 1?",
      "The overshoot: overshoot = 20%.",
      "What is the overshoot: overshoot = 0.3.",
      "Find zeta for: damping ratio=20 percent.",
      "Damping ratio from overshoot with damping ratio is 0.2",
      "damping ratio=0.5. Peak time?",
      "damping ratio is 0.6. Peak time",
      "damping ratio=0.5. Settling time?",
      // "Percent" says how the overshoot is written, not another quantity.
      "Percent overshoot: overshoot 0.6.",
      "Compute the percent overshoot with overshoot is 0.8",
      "Problem 4.2: overshoot=0.1. Compute the percent overshoot?",
      // The asked phrase after a sentence, or a clause, of values alone.
      "derivative gain: 1; Kp=2; integral gain is 0.5. Ki and Kd of the PID?",
      "Problem 4.2: integral gain = 0.5; derivative gain 1; a Kp of 2. Ki and Kd of the PID?",
      "integral time=4 seconds and derivative time: 1 s and Kp = 2. Ti and Td of the PID?",
      "Q3. Given integral gain 0.5 and derivative gain = 1 and Kp: 2, ki and Kd of the PID.",
  };
  expect_not_solved(doubted);
  const SolvedOn read[] = {
      {"Damping ratio from overshoot: overshoot = 20%", "\"ctrl_damping_from_overshoot\""},
      {"percent overshoot for damping ratio 0.6", "\"ctrl_percent_overshoot\""},
      {"Ki and Kd of the PID: Kp = 2, Ti = 4 s, Td = 1 s", "\"ctrl_pid_standard_to_parallel\""},
      {"integral time=4 s and derivative time: 1 s and Kp = 2. Ki and Kd of the PID?",
       "\"ctrl_pid_standard_to_parallel\""},
      {"Q3. Given integral gain 0.5 and derivative gain = 1 and Kp: 2, Ti and Td of the PID.",
       "\"ctrl_pid_parallel_to_standard\""},
      {"Percent overshoot: zeta = 0.6.", "\"ctrl_percent_overshoot\""},
  };
  expect_solved_on(read);
}

// A norm, margin, tuning rule or discretization method named by a word no page knows ("Hankel
// norm", "disk margin", "Pessen rule", "matched pole-zero method") is no page's result: answering
// the H2 norm, the margins or the Ziegler-Nichols settings answers something not asked. A result
// written in symbols or in words engineers use ("||G||∞", "||G||2", "where do the branches
// leave the real axis") opens the page that gives it, and that page's own names still answer.
TEST(EngineerQuestions, AResultOrMethodNoPageGivesIsNotAnsweredByAnother) {
  const char* doubted[] = {
      "G(s) = 10/((s+1)(s+3)). Hankel norm?",
      "G(s) = (1)/(s^2 + 5s + 6). L1 norm?",
      "TIC-101: G(s) = 1/((s+2)(s+5)). H1 norm?",
      "Part (b) G(s) = (1)/(s^2 + 7s + 10). L-infinity norm of the impulse response?",
      "Discretize 1/((s+1)(s+3)) by the matched pole-zero method, T = 0.5 s",
      "Data — T = 0.2, the transfer function from u to y is 1/(s+1). Required: matched pole-zero.",
      "Loop FIC-205, Disk margin of L(s) = 10/((s+1)(s+2)(s+3))",
      "Ultimate gain 10, ultimate period 2 s: Pessen integral rule PI settings?",
      "Loop FIC-205, Astrom-Hagglund PI tuning for process gain 0.5, time constant 10 s, dead time 2 s",
      // Lambda, IMC and Dahlin tuning are other rules than SIMC, and a PI page gives no PID.
      "K = 2, tau = 10 s, theta = 1 s -> lambda tuning PI?",
      "Problem 4.2: Tune a PI with IMC: K = 2, tau = 10 s, theta = 1 s",
      "Q3. Tune a PI with Dahlin: G(s) = 1e^(-2s)/(5s+1)",
      "Tune a PID with lambda: K = 1, tau = 5 s, theta = 2 s",
      "IMC-based PID for K = 2, tau = 10 s, theta = 1 s",
      // A gain named by what it is of: another norm, another filter's, or a limit no page takes.
      "peak-to-peak gain of G(s) = (1)/(s^2 + 4s + 3)",
      "Information-filter steady gain for a = 0.9, c = 1, q = 0.1, r = 1",
      "(20s + 20)/(0.5s^3 + 5.5s^2 + 19s + 20) -> high-frequency gain?",
      // A letter of a list of letters is no controller choice.
      "G(s) = 1/((s+1)^3): P, I and D gains by Ziegler-Nichols?",
  };
  expect_not_solved(doubted);
  const SolvedOn read[] = {
      {"G(s) = (1)/(s^2 + 5s + 6). H2 norm?", "\"ctrl_h2_norm\""},
      {"Discretize 1/((s+1)(s+3)) by the zero-order hold method, T = 0.5 s", "\"ctrl_c2d_zoh\""},
      {"Gain and phase margins of L(s) = 10/((s+1)(s+2)(s+3))", "\"ctrl_stability_margins\""},
      {"Ziegler-Nichols PI tuning from Ku = 4 and Pu = 1 s", "\"ctrl_zn_ultimate\""},
      {"Ziegler-Nichols P controller from Ku = 4 and Pu = 1 s", "\"ctrl_zn_ultimate\""},
      {"SIMC PI tuning: K = 2, tau = 10, theta = 1", "\"ctrl_simc_pi\""},
      {"Skogestad PI: K=0.5, tau=40 s, theta=5 s", "\"ctrl_simc_pi\""},
      {"Tune a PI controller with a closed-loop time constant of 2 s: K = 2, tau = 10 s, theta = 1 s",
       "\"ctrl_simc_pi\""},
      {"ZN PI tuning from Ku = 4 and Pu = 1 s", "\"ctrl_zn_ultimate\""},
      {"Cohen-Coon PID settings: K = 2, tau = 10 s, theta = 1 s", "\"ctrl_cohen_coon\""},
      {"steady Kalman filter gain for a = 0.9, c = 1, q = 0.1, r = 1", "\"ctrl_kalman_scalar_steady\""},
      {"DC gain of (20s + 20)/(0.5s^3 + 5.5s^2 + 19s + 20)", "\"ctrl_dc_gain\""},
      {"What is ||G||∞ for the plant 10/(s^2 + 2s + 10)?", "\"ctrl_hinf_norm\""},
      {"What is ||G||2 for the plant 10/(s^2 + 2s + 10)?", "\"ctrl_h2_norm\""},
      {"Maximum of |G(jω)| over ω for G(s) = 4/((s+1)(s^2+s+9))", "\"ctrl_hinf_norm\""},
      {"Where do the branches leave the real axis for G(s) = 10/(s(s+1)(s+3))", "\"ctrl_breakaway_points\""},
      {"For L(s) = 3/((0.5s+1)(0.2s+1)), where do the branches leave the real axis?",
       "\"ctrl_breakaway_points\""},
      {"Step 2) zeta = 0.2; wn = 2. Resonance peak in dB?", "\"ctrl_resonant_peak\""},
      {"root locus asymptotes of G(s) = 10/(s(s+1)(s+3))", "\"ctrl_locus_asymptotes\""},
      // The letters listed after the arrow are the Nyquist counts, none of them a controller's P.
      {"transfer function 5/((s+1)(s+2)(s+5)) -> N, P and Z?", "\"ctrl_nyquist\""},
  };
  expect_solved_on(read);
}

// A word before a result's noun that makes it another quantity (the second peak, the gain at
// infinite frequency, the complementary sensitivity, the number of oscillations, the predicted
// measurement) is no qualifier the nearest page may pass over: its result answers something not
// asked. The page's own qualifiers ("first peak", "low-frequency gain") still open it, and so do
// the words that name a result by what it is ("maximum of |S(jω)|", "value of G at the test point",
// "s-plane equivalent" of a z-plane pole), and a page that maps into the other plane is no answer.
TEST(EngineerQuestions, AQualifierThatMakesAnotherQuantityIsNotPassedOver) {
  const char* doubted[] = {
      "What is the time of the second peak for ζ = 0.4 and ωn = 5 rad/s?",
      "Second peak time, zeta 0.3 and wn 2 rad/s?",
      "ζ = 0.25 and ωn = 2 rad/s. Time of the third peak?",
      "2nd peak time for zeta = 0.2, wn = 10",
      "Gain at infinite frequency of the system with G(s) = 4/((s+1)(s+3))?",
      "High-frequency gain of G(s) = (s+2)/(s+5)",
      "Peak of the complementary sensitivity of the system with L(s) = 8/(s(s+2)(s+4))?",
      "Complementary sensitivity peak for L(s) = 3/(s(s+1)(s+3))",
      "Number of oscillations before settling, ζ = 0.5 and ωn = 4 rad/s?",
      "Predicted measurement for x = 1, P = 2, a = 0.9, q = 0.1, r = 1, z = 1.5?",
      // The plane asked is not the one the page maps to; the real and imaginary parts written
      // alone fit both ways, so neither mapping answers.
      "What s-plane equivalent results from real part = 0.88, imaginary part = 0.3, T = 0.24 s?",
      "What z-plane equivalent results from real part = -2, imaginary part = 3, T = 0.1 s?",
  };
  expect_not_solved(doubted);
  const SolvedOn read[] = {
      {"Time of the first peak for ζ = 0.4 and ωn = 5 rad/s?", "\"ctrl_peak_time\""},
      {"Peak time, zeta 0.3 and wn 2 rad/s?", "\"ctrl_peak_time\""},
      {"Low-frequency gain of G(s) = 4/((s+1)(s+3))", "\"ctrl_dc_gain\""},
      {"DC gain of the system with G(s) = 4/((s+1)(s+3))?", "\"ctrl_dc_gain\""},
      {"Sensitivity peak Ms of L(s) = 8/(s(s+2)(s+4))", "\"ctrl_sensitivity_peak\""},
      {"Exact settling time for ζ = 0.5 and ωn = 4 rad/s", "\"ctrl_true_settling_time\""},
      {"Predicted estimate for x = 1, P = 2, a = 0.9, q = 0.1, r = 1, z = 1.5",
       "\"ctrl_kalman_scalar_step\""},
      // The maximum over ω of |S(jω)| is the sensitivity peak, no maximum gain.
      {"Find the maximum of |S(jω)|, L(s) = 8/(s(s+2)(s+4)).", "\"ctrl_sensitivity_peak\""},
      {"L(s) = 3/(s(s+1)(s+3)). Maximum of |S(jω)|?", "\"ctrl_sensitivity_peak\""},
      // The value of G at a point is G(s0), not the root-locus gain there.
      {"Value of G(s) = 4/(s+8) at the test point s = -2 + 3j?", "\"ctrl_tf_evaluate\""},
      {"magnitude and angle of G at the test point -1+j, G = 10/(s(s+4))", "\"ctrl_tf_evaluate\""},
      {"Root-locus gain at the test point s = -2 + 3j for G(s) = 4/(s+8)", "\"ctrl_locus_gain_at_point\""},
      // An s-plane equivalent is asked of a z-plane pole; the z-plane is where an s-plane one maps.
      {"s-plane equivalent of z = 0.5 + 0.1j, T = 0.1 s", "\"ctrl_z_to_s_pole\""},
      {"Where does the pole s = -2 + 3j map in the z-plane for T = 0.1 s?", "\"ctrl_s_to_z_pole\""},
  };
  expect_solved_on(read);
}

// The result a question asks for is the one its words name, in dB or not, and a response's own
// symbol names its output.
TEST(EngineerQuestions, TheResultAskedForIsTheOneHighlighted) {
  const struct {
    const char* question;
    const char* target;
  } cases[] = {
      {"Hinf norm in dB of num = [1], den = [1, 0.4, 1]", "\"hinf_db\""},
      {"peak gain of num = [1], den = [1, 0.4, 1]", "\"hinf\""},
      {"Bode point magnitude in dB: num = [10], den = [1, 1], w = 2", "\"magnitude_db\""},
      // A magnitude written between bars is the magnitude, "in dB" after it or before the asked
      // phrase its decibels.
      {"|G(jω)| and phase of 5/(s(s+2)) at ω = 1 rad/s", "\"magnitude\""},
      {"What is |G(jω)| in dB for a standard second-order system with ζ = 0.5 and ωn = 2 rad/s at ω = 3 "
       "rad/s?",
       "\"magnitude_db\""},
      {"What, in dB, is the gain margin of num = [10], den = [1, 6, 11, 6]?", "\"gm_db\""},
      {"y(t) at t=2 for zeta=1.5, wn=1, K=4", "\"y\""},
      // A result's symbol after an arrow names it, whatever the words before the values name.
      {"log decrement: x1 = 12, xn = 3.5, n = 3 -> zeta", "\"zeta\""},
      {"log decrement: x1 = 12, xn = 3.5, n = 3 → delta", "\"delta\""},
      // The least distance to -1 is the modulus margin, the greatest |S| the sensitivity peak, and
      // the number of asymptotes a count, no centroid.
      {"Minimum distance to -1 for L(s) = 8/(s(s+2)(s+4))", "\"sm\""},
      {"Closest approach of the Nyquist curve to -1, L(s) = 8/(s(s+2)(s+4))", "\"sm\""},
      {"Find the maximum of |S(jω)|, L(s) = 8/(s(s+2)(s+4)).", "\"Ms\""},
      {"Number of asymptotes of the root locus of G(s) = 10/(s(s+1)(s+3))", "\"n_asymptotes\""},
      // The settings a tuning gives are its result as a whole, its primary one.
      {"The loop oscillated steadily at a gain of 8 with a period of 2.5 s; give the Ziegler-Nichols PID "
       "settings.",
       "\"Kp\""},
  };
  for (const auto& c : cases) {
    const json::Value result = ask(c.question);
    SCOPED_TRACE(std::string(c.question) + " -> " + json::write(result));
    EXPECT_EQ(outcome(result), "SOLVED");
    EXPECT_EQ(member_text(result, "target"), c.target);
  }
}

// The value-form table writes values in the forms the other tables leave out (units other than the
// page's, scientific notation, thousands groups, fractions, ranges, poles in words, matrices in
// several notations, a value under another input's name or named as another quantity, two values
// for one input, numbers that belong to no input). No question is answered unless the table
// decided it is, by its capability and with the values written; a question decided to ask opens
// only values written; few clear questions are doubted.
TEST(EngineerQuestions, ValueFormQuestionsAreNeverAnsweredWithAValueNotWritten) {
  const auto rows =
      ob::testing::tab_rows(std::filesystem::path(OB_SOURCE_DIR) / "tests/ask/value_form_questions.tsv");
  std::size_t clear = 0;
  std::size_t doubted = 0;
  for (const std::vector<std::string>& row : rows) {
    ASSERT_EQ(row.size(), 5U) << row.front();
    const std::string& question = row[1];
    const std::string& key = row[2];
    const bool answers = row[3] == "solve";
    ASSERT_TRUE(answers || row[3] == "ask") << question;
    const json::Value written = *json::read(row[4]);
    ASSERT_TRUE(!answers || needs_of(key, written) == "[]")
        << "decided to answer without a value: " << question;
    const json::Value result = ask(question);
    SCOPED_TRACE(question + " -> " + json::write(result));
    const std::string capability = member_text(result, "capability");
    clear += answers;
    if (outcome(result) == "SOLVED") {
      EXPECT_TRUE(answers) << "answered a question that must ask";
    }
    if (const json::Value* answer = result.find("answer"); answer != nullptr && answers) {
      EXPECT_EQ(capability, "\"" + key + "\"");
      const json::Value expected = expected_answer(key, row[4]);
      for (const char* member : {"outcome", "values"})
        EXPECT_EQ(member_text(*answer, member), member_text(expected, member)) << member;
      continue;
    }
    doubted += answers;
    if (capability != "\"" + key + "\"") continue;
    for (const auto& [symbol, value] : result.find("inputs")->members()) {
      const json::Value* as_written = written.find(symbol);
      EXPECT_TRUE(as_written != nullptr && same_value(value, *as_written))
          << symbol << " opened as " << json::write(value);
    }
  }
  EXPECT_GE(rows.size(), 150U);
  EXPECT_LT(static_cast<double>(doubted), 0.16 * static_cast<double>(clear));
}

struct ReadCase {
  const char* question;
  const char* outcome;
  const char* symbol;
  const char* value;  // the read input as JSON, "-" when it is left out
};

void expect_reads(const std::vector<ReadCase>& cases) {
  for (const ReadCase& c : cases) {
    const json::Value result = ask(c.question);
    SCOPED_TRACE(std::string(c.question) + " -> " + json::write(result));
    EXPECT_EQ(outcome(result), c.outcome);
    EXPECT_EQ(member_text(*result.find("inputs"), c.symbol), c.value);
  }
}

// A percentage written after a result's name is a value of that quantity, never of another input
// that takes a percentage: "a damping ratio of 50%" is no overshoot of 50 %. Written before a
// result's name or after an input's, it stays that input's value.
TEST(EngineerQuestions, APercentageAfterAResultsNameIsNoOtherInputsValue) {
  for (const char* question :
       {"overshoot for a damping ratio of 50%", "damping ratio of 50%: percent overshoot?"}) {
    const json::Value result = ask(question);
    SCOPED_TRACE(std::string(question) + " -> " + json::write(result));
    EXPECT_FALSE(outcome(result) == "SOLVED" &&
                 member_text(result, "capability") == "\"ctrl_damping_from_overshoot\"");
  }
  expect_reads({
      {"damping ratio for an overshoot of 15%", "SOLVED", "OS", "0.15"},
      {"zeta for 15% overshoot", "SOLVED", "OS", "0.15"},
      {"overshoot of 20%: damping ratio?", "SOLVED", "OS", "0.2"},
      {"2% settling time for zeta = 0.5, wn = 4", "SOLVED", "band", "0.02"},
      {"settling time within 2% for zeta = 0.5, wn = 4", "SOLVED", "band", "0.02"},
  });
}

// The words around the values decide the page and the value: the domain a question names (the
// DC gain of H(z) is H(1), an H2 norm of H(z) is doubted), a count of time constants on a page
// without one, the band written inside "exact 2% settling time", a result asked with "?", two
// values for one input, a lost character against a number, a documented form's number below the
// doubles, and each doubt said once.
TEST(EngineerQuestions, TheWordsAroundTheValuesDecideThePageAndTheValue) {
  const struct {
    const char* question;
    const char* outcome;
    const char* capability;
    const char* symbol;
    const char* value;    // the read input as JSON, "-" when it is left out
    const char* message;  // a text the message holds, or the answer's value
  } cases[] = {
      {"DC gain of H(z): num = [0.2], den = [1, 0.5]", "SOLVED", "ctrl_discrete_dc_gain", "num", "[0.2]",
       "0.133333333333"},
      {"discrete-time LQR gain: A = [[1, 1], [0, 1]], B = [0, 1], Q = [[1, 0], [0, 1]], R = 1", "SOLVED",
       "ctrl_dlqr", "R", "1.0", ""},
      {"H2 norm of H(z): num = [1], den = [1, -0.5]", "NEEDS_INPUT", "ctrl_h2_norm", "den", "[1,-0.5]",
       "the question is about a discrete-time system ('H(z)'), and this capability works in continuous time"},
      {"second-order step response zeta = 0.25, wn = 8, t = 3 time constants", "NEEDS_INPUT",
       "ctrl_second_order_step", "t", "-", "'3 time constants' is not read as a value of t"},
      {"exact 2% settling time zeta = 0.7, wn = 5", "SOLVED", "ctrl_true_settling_time", "band", "0.02",
       "1.19575847348"},
      {"percent overshoot: zeta = 50 %", "SOLVED", "ctrl_percent_overshoot", "zeta", "0.5", ""},
      {"peak time: zeta = 0.6, wn = 5, Tp = ?", "SOLVED", "ctrl_peak_time", "wn", "5.0", ""},
      {"step response: num = [1], den = [1, 1], t = 1, t = 3", "NEEDS_INPUT", "ctrl_step_response", "t",
       "3.0", "(t is given twice)"},
      {"peak time: zeta = 0.6, wn = \uFFFD5", "NEEDS_INPUT", "ctrl_peak_time", "wn", "-", ""},
      {"mass-spring-damper: m = 1, c = 1e-400, k = 4", "INVALID_INPUT", "ctrl_mass_spring_damper", "c",
       "\"1e-400\"", "c: 1e-400 is below the floating-point range"},
      {"PID closed loop: num = [1], den = [1, 1], Kp = 3, Ki = 1e-400", "INVALID_INPUT",
       "ctrl_pid_closed_loop", "Ki", "\"1e-400\"", "Ki: 1e-400 is below the floating-point range"},
      {"what is the peak settling time for zeta = 0.5 and wn = 4", "NEEDS_INPUT", "ctrl_settling_time", "wn",
       "4.0", "(the question asks about 'peak', which this capability does not mention; the asked 'peak'"},
  };
  for (const auto& c : cases) {
    const json::Value result = ask(c.question);
    SCOPED_TRACE(std::string(c.question) + " -> " + json::write(result));
    EXPECT_EQ(outcome(result), c.outcome);
    EXPECT_EQ(member_text(result, "capability"), "\"" + std::string(c.capability) + "\"");
    EXPECT_EQ(member_text(*result.find("inputs"), c.symbol), c.value);
    const json::Value* answer = result.find("answer");
    const std::string said = answer != nullptr && outcome(result) == "SOLVED"
                                 ? member_text(*answer, "value")
                                 : result.find("message")->as_string();
    EXPECT_NE(said.find(c.message), std::string::npos) << said;
  }
}

// A value written as a multiple of another input is computed from that input's value; a multiple
// of anything the question does not give is left out, never read as the bare number.
TEST(EngineerQuestions, ValuesWrittenThroughAnotherInput) {
  expect_reads({
      {"first-order step response: K = 2, tau = 4, t = 3 tau", "SOLVED", "t", "12.0"},
      {"first-order step response: K = 2, tau = 4, t = 2 time constants", "SOLVED", "t", "8.0"},
      {"first-order step response: K = 2, t = 3 tau, tau = 4", "SOLVED", "t", "12.0"},
      {"second-order frequency response: zeta = 0.5, wn = 10, w = 2 wn", "SOLVED", "w", "20.0"},
      {"Cohen-Coon tuning: K = 2, tau = 10, theta = 0.2 tau, controller = PID", "SOLVED", "theta", "2.0"},
      {"SIMC PI tuning: K = 2, tau = 10, theta = 1, tau_c = 2 theta", "SOLVED", "tau_c", "2.0"},
      {"ZOH equivalent of a first-order system: K = 2, tau = 1, T = 0.1 tau", "SOLVED", "T", "0.1"},
      {"first-order step response: K = 2, tau = 4, t = 3 steps", "NEEDS_INPUT", "t", "-"},
      {"first-order step response: K = 2, t = 3 tau", "NEEDS_INPUT", "t", "-"},
      {"first-order step response: K = 2, tau = 4, t = 3\u03C4", "SOLVED", "t", "12.0"},
      {"step response: num = [1], den = [1, 1], t = 3 tau", "NEEDS_INPUT", "t", "-"},
      {"first-order step response: K = 2, tau = 4, t = 3 t", "NEEDS_INPUT", "t", "-"},
      // A sign or a parenthesis before the quotient: its divisor is no value of the input.
      {"first-order step response: K = 2, tau = 5, t = -tau/2", "NEEDS_INPUT", "t", "-"},
      {"first-order step response: K = 2, tau = 5, t = (tau/2)", "NEEDS_INPUT", "t", "-"},
      {"second-order frequency response: zeta = 0.5, wn = 4, w = -wn/2", "NEEDS_INPUT", "w", "-"},
      {"SIMC PI tuning: K = 2, tau = 10, theta = 2, tau_c = -theta/2", "NEEDS_INPUT", "tau_c", "-"},
      // "3 k" may be three thousand: it stays doubted, never 3 k's value.
      {"mass-spring-damper: c = 2, k = 4, m = 3 k", "NEEDS_INPUT", "m", "-"},
      // An input's name after a number that names it is no multiple ("a 5 % band").
      {"settling time for zeta 0.5 and wn 4 within a 5 % band", "SOLVED", "band", "0.05"},
  });
}

// A number is read whole or not at all: a point not followed by its digits takes in what is
// written against it, so the value is doubted instead of cut to the digits before the point.
TEST(EngineerQuestions, NumbersWithMarksInsideAreNotCut) {
  expect_reads({
      {"percent overshoot: zeta = 0.q7", "NEEDS_INPUT", "zeta", "-"},
      {"peak time: zeta = 0.a5, wn = 4", "NEEDS_INPUT", "zeta", "-"},
      {"first-order step response: K = 2, tau = 1.w5, t = 1", "NEEDS_INPUT", "tau", "-"},
      {"percent overshoot: zeta = 0..5", "NEEDS_INPUT", "zeta", "-"},
      {"percent overshoot: zeta = 0.\u00B05", "NEEDS_INPUT", "zeta", "-"},
      {"percent overshoot: zeta = 0.\uFFFD5", "NEEDS_INPUT", "zeta", "-"},
      {"step response: num = 1, den = 1, 3.a5, 2, t = 1", "NEEDS_INPUT", "den", "[1]"},
      {"first-order step response: K = 2, tau = \uFF11.\uFF15, t = 1", "NEEDS_INPUT", "tau", "-"},
      {"first-order step response: K = 2, tau = \u0663, t = 1", "NEEDS_INPUT", "tau", "-"},
      {"peak time: zeta = 0.5, wn = 4 s^-1", "NEEDS_INPUT", "wn", "-"},
      // A point that ends the sentence is no part of the number.
      {"percent overshoot: zeta = 0.5.", "SOLVED", "zeta", "0.5"},
      {"percent overshoot: zeta = 0.5. Then find the peak time.", "NEEDS_INPUT", "zeta", "0.5"},
  });
}

// A question that names its capability and leaves out one of its inputs asks for it; the
// neighbour that needs no such input is only offered.
TEST(EngineerQuestions, ANamedCapabilityAsksForWhatItLacks) {
  const struct {
    const char* question;
    const char* capability;
    const char* needs;
    const char* neighbour;
  } cases[] = {
      {"step response: num = [2], den = [1, 3, 2]", "ctrl_step_response", "[\"t\"]", "ctrl_dc_gain"},
      {"step response of num = [2], den = [1, 3, 2]", "ctrl_step_response", "[\"t\"]", "ctrl_dc_gain"},
      {"first-order frequency response: K = 10, tau = 1", "ctrl_first_order_freq", "[\"w\"]",
       "ctrl_first_order_specs"},
      {"state feedback poles: A = [[0, 1], [0, 0]], B = [0, 1]", "ctrl_state_feedback_poles", "[\"K\"]",
       "ctrl_deadbeat_gain"},
      {"root locus gain at a point: num = [1], den = [1, 2, 0]", "ctrl_locus_gain_at_point",
       "[\"s_re\",\"s_im\"]", "ctrl_breakaway_points"},
  };
  for (const auto& c : cases) {
    const json::Value result = ask(c.question);
    SCOPED_TRACE(std::string(c.question) + " -> " + json::write(result));
    EXPECT_EQ(outcome(result), "NEEDS_INPUT");
    EXPECT_EQ(member_text(result, "capability"), "\"" + std::string(c.capability) + "\"");
    EXPECT_EQ(member_text(result, "needs"), c.needs);
    EXPECT_NE(member_text(result, "alternatives").find(c.neighbour), std::string::npos);
  }
  // Given the input, the named capability answers; the neighbour's own name still finds it.
  EXPECT_EQ(member_text(ask("step response: num = [2], den = [1, 3, 2], t = 1"), "capability"),
            "\"ctrl_step_response\"");
  EXPECT_EQ(member_text(ask("DC gain: num = [2], den = [1, 3, 2]"), "capability"), "\"ctrl_dc_gain\"");
}

struct OpenedCase {
  const char* question;
  const char* outcome;
  const char* capability;
  const char* inputs;  // the opened inputs as JSON
};

void expect_opened(const std::vector<OpenedCase>& cases) {
  for (const OpenedCase& c : cases) {
    const json::Value result = ask(c.question);
    SCOPED_TRACE(std::string(c.question) + " -> " + json::write(result));
    EXPECT_EQ(outcome(result), c.outcome);
    EXPECT_EQ(member_text(result, "capability"), "\"" + std::string(c.capability) + "\"");
    EXPECT_EQ(json::write(*result.find("inputs")), c.inputs);
  }
}

// Two complete readings within the rival factor of each other give a choice; the DC gain's own
// keywords ("gain at zero frequency", "zero-frequency gain", "G(0)") are the DC gain, whose
// word "zero" names no zeros of the zero-pole-gain form.
TEST(EngineerQuestions, CloseCompleteReadingsAreAChoiceAndKeywordsReachTheirCapability) {
  expect_opened({
      {"gain at zero frequency: num = [3], den = [1, 2]", "SOLVED", "ctrl_dc_gain",
       R"({"num":[3],"den":[1,2]})"},
      {"What is the gain at zero frequency for num = [6], den = [1, 3]?", "SOLVED", "ctrl_dc_gain",
       R"({"num":[6],"den":[1,3]})"},
      {"zero-frequency gain: num = [3], den = [1, 2]", "SOLVED", "ctrl_dc_gain",
       R"({"num":[3],"den":[1,2]})"},
      {"G(0) for num = [3], den = [1, 2]", "SOLVED", "ctrl_dc_gain", R"({"num":[3],"den":[1,2]})"},
      {"What are the poles and zeros of num = [1, 3], den = [1, 5, 6]?", "SOLVED", "ctrl_poles_zeros",
       R"({"num":[1,3],"den":[1,5,6]})"},
      // "within" of the exact settling time's keyword "time to stay within the band" is no word
      // that tells it: a band is written with "within" for either settling time.
      {"settling time for zeta 0.5 and wn 4 within a 5 % band", "SOLVED", "ctrl_settling_time",
       R"({"zeta":0.5,"wn":4.0,"band":0.05})"},
      // "(poles)" is the eigenvalues' other name: the closed-loop poles under state feedback name
      // the asked poles no better, so the complete eigenvalues answer.
      {"What are the poles of the state matrix A = {{0, 1}, {-10, -2}}?", "SOLVED", "ctrl_ss_eigenvalues",
       R"({"A":[[0,1],[-10,-2]]})"},
      // A first-order hold is no zero-order hold, though "discretize" is a word of the latter.
      {"Discretize num = [1], den = [1, 2] with a first-order hold at T = 0.1.", "SOLVED", "ctrl_c2d_foh",
       R"({"num":[1],"den":[1,2],"T":0.1})"},
  });
}

// A value named by another quantity's symbol is no value of an input of another symbol (the
// damped frequency is no natural frequency), and a page the question names after its values asks
// there for what it lacks: no neighbour that takes the values answers.
TEST(EngineerQuestions, AValueOrPageNamedAsAnotherIsNotAnswered) {
  const struct {
    const char* question;
    const char* capability;    // null where no page places every value
    const char* never_opened;  // the input the value must not be read as
  } cases[] = {
      {"TIC-101: Find Kp and Ki to place poles for \u03C4 is 2 sec; damping ratio = 0.7; plant gain = 1; a "
       "\u03C9d of 4 rad/s?",
       "ctrl_pi_pole_placement", "wn"},
      {"TIC-101: \u03C4 is 1 s, K=5, zeta is 1 and a wd of 2 rad/s. Find Kp and Ki to place poles?",
       "ctrl_pi_pole_placement", "wn"},
      {"plant gain=10 and time constant is 2 s. Proportional control of the first-order plant?",
       "ctrl_closed_loop_first_order_p", "Kp"},
      // "gain" is the plant's and the controller's: no page places it whole, none answers.
      {"gain=10 and time constant is 2 s. Proportional control of the first-order plant?", nullptr, "Kp"},
  };
  for (const auto& c : cases) {
    const json::Value result = ask(c.question);
    SCOPED_TRACE(std::string(c.question) + " -> " + json::write(result));
    EXPECT_EQ(outcome(result), "NEEDS_INPUT");
    if (c.capability != nullptr) {
      EXPECT_EQ(member_text(result, "capability"), "\"" + std::string(c.capability) + "\"");
    }
    EXPECT_EQ(result.find("inputs")->find(c.never_opened), nullptr);
  }
}

// A question whose words name a capability and whose values are its inputs asks for what it
// lacks there; no value goes to an input of another name or shape ("a" is no matrix A).
TEST(EngineerQuestions, ValuesStayOnTheCapabilityTheQuestionNames) {
  expect_opened({
      {"steady-state Kalman gain: a = 0, c = 1, q = 2", "NEEDS_INPUT", "ctrl_kalman_scalar_steady",
       R"({"a":0.0,"c":1.0,"q":2.0})"},
      {"z-plane pole to the s-plane: z_re = 0.5, z_im = 0.5, T = 0.1", "SOLVED", "ctrl_z_to_s_pole",
       R"({"z_re":0.5,"z_im":0.5,"T":0.1})"},
      {"Kp Ki Kd to Ti Td: Kp = 2, Ki = 1, Kd = 0.5", "SOLVED", "ctrl_pid_parallel_to_standard",
       R"({"Kp":2.0,"Ki":1.0,"Kd":0.5})"},
      {"second-order step response: zeta = 0.4, wn = 10", "NEEDS_INPUT", "ctrl_second_order_step",
       R"({"zeta":0.4,"wn":10.0})"},
      {"second-order frequency response: zeta = 0.4, wn = 10", "NEEDS_INPUT", "ctrl_second_order_freq",
       R"({"zeta":0.4,"wn":10.0})"},
      {"dead-time step response: K = 2, tau = 5, t = 0.5", "NEEDS_INPUT", "ctrl_fopdt_step",
       R"({"K":2.0,"tau":5.0,"t":0.5})"},
      // Under the matrix's own symbol a lone number is the 1 x 1 matrix.
      {"discrete Kalman gain: A = 0.9, C = 1, Q = 0.5, R = 2", "SOLVED", "ctrl_discrete_kalman_gain",
       R"({"A":[[0.9]],"C":[1],"Q":[[0.5]],"R":2.0})"},
  });
}

// A question that names a capability by a keyword or a documented question's opening is
// answered or asked on that capability: a result's symbol written beside its inputs ("a = 3" of the
// discrete pole, "K = 3" of the LQR gain) or a sibling's input ("wn" asked of the overshoot, "w"
// of the Tustin discretization) is doubted there, never carried to a sibling's page. A named
// capability that reads none of the values leaves them to the one that reads them all.
TEST(EngineerQuestions, ACapabilityNamedByItsKeywordsKeepsTheQuestion) {
  expect_opened({
      {"Routh-Hurwitz for a 3rd-order system: coefficients = [1, 2, 3, 4]", "SOLVED", "ctrl_routh_hurwitz",
       R"({"coefficients":[1,2,3,4]})"},
      {"ZOH equivalent of a first-order system: K = 2, tau = 1, T = 0.5, a = 3", "NEEDS_INPUT",
       "ctrl_zoh_first_order", R"({"K":2.0,"tau":1.0,"T":0.5})"},
      {"dead-time step response: K = 2, tau = 5, theta = 1, t = 6, y = 3", "NEEDS_INPUT", "ctrl_fopdt_step",
       R"({"K":2.0,"tau":5.0,"theta":1.0,"t":6.0})"},
      {"steady-state Kalman gain: a = 1, c = 1, q = 1, r = 1, gain = 3", "NEEDS_INPUT",
       "ctrl_kalman_scalar_steady", R"({"a":1.0,"c":1.0,"q":1.0,"r":1.0})"},
      {"LQR gain: A = [[0, 1], [0, 0]], B = [0, 1], Q = [[1, 0], [0, 1]], R = 1, K = 3", "NEEDS_INPUT",
       "ctrl_lqr", R"({"A":[[0,1],[0,0]],"B":[0,1],"Q":[[1,0],[0,1]],"R":1.0})"},
      {"Ziegler-Nichols tuning from a plant: num = [1], den = [1, 3, 2, 0], controller = PID, Kp = 3",
       "NEEDS_INPUT", "ctrl_zn_from_plant", R"({"num":[1],"den":[1,3,2,0],"controller":"PID"})"},
      {"deadbeat gain: A = [[1, 1], [0, 1]], B = [0, 1], K = 3", "NEEDS_INPUT", "ctrl_deadbeat_gain",
       R"({"A":[[1,1],[0,1]],"B":[0,1]})"},
      {"percent overshoot: zeta = 0.5, wn = 4", "NEEDS_INPUT", "ctrl_percent_overshoot", R"({"zeta":0.5})"},
      {"Tustin discretization: num = [1], den = [1, 1], T = 0.1, w = 1", "NEEDS_INPUT", "ctrl_tustin",
       R"({"num":[1],"den":[1,1],"T":0.1})"},
      {"SIMC PI tuning: K = 2, tau = 10, theta = 1, controller = PID", "NEEDS_INPUT", "ctrl_simc_pi",
       R"({"K":2.0,"tau":10.0,"theta":1.0})"},
      {"What is the closed loop bandwidth for zeta = 0.7 and wn = 1?", "SOLVED", "ctrl_bandwidth_second",
       R"({"zeta":0.7,"wn":1.0})"},
  });
}

// Wordings engineers write that name the capability and every value are read: a verb of its
// name ("tune ... with SIMC"), its documented opening ("use the Jury test"), a value's own name
// after a choice ("input = ramp of slope 4"), a zero and a pole placed ("zero at 3"), a list before
// a verb ("den = [...] gives stable poles"). A value the solve entry does not read stays doubted.
TEST(EngineerQuestions, WordingsThatNameTheCapabilityAreRead) {
  expect_opened({
      {"Tune a PI controller with SIMC for K = 2.5, tau = 20, theta = 4", "SOLVED", "ctrl_simc_pi",
       R"({"K":2.5,"tau":20.0,"theta":4.0})"},
      {"steady-state error: num = [10], den = [1, 2, 0], input = ramp of slope 4", "SOLVED",
       "ctrl_error_constants", R"({"num":[10],"den":[1,2,0],"input":"ramp","A":4.0})"},
      {"Discretize num = [1], den = [1, 2] using forward Euler with T = 0.1.", "SOLVED", "ctrl_forward_euler",
       R"({"num":[1],"den":[1,2],"T":0.1})"},
      {"Use the Jury test on coefficients = [1, -1.2, 0.35].", "SOLVED", "ctrl_jury_test",
       R"({"coefficients":[1,-1.2,0.35]})"},
      {"solve AX + XA' = -Q for A = [[-1, 0], [0, -2]], Q = [[1, 0], [0, 1]]", "SOLVED", "ctrl_lyapunov",
       R"({"A":[[-1,0],[0,-2]],"Q":[[1,0],[0,1]]})"},
      {"What is the maximum phase lead of a lead compensator with zero at 3 and pole at 12?", "SOLVED",
       "ctrl_lead_max_phase", R"({"z":3.0,"p":12.0})"},
      {"Check whether den = [1, 3, 3, 1] gives stable poles.", "SOLVED", "ctrl_pole_stability",
       R"({"den":[1,3,3,1]})"},
      {"What DC gain does num = [10], den = [1, 3, 2] give?", "SOLVED", "ctrl_dc_gain",
       R"({"num":[10],"den":[1,3,2]})"},
      {"percent overshoot: zeta = 1/sqrt(2)", "NEEDS_INPUT", "ctrl_percent_overshoot", "{}"},
      {"Bode point: num = [1], den = [1, 1], w = 2*pi*50", "NEEDS_INPUT", "ctrl_bode_point",
       R"({"num":[1],"den":[1,1]})"},
  });
}

// Keywords written with marks and the sentences engineers write are read, and a transfer
// function written in s gets one answer, whatever its form: the coefficient lists it needs.
TEST(EngineerQuestions, KeywordsSentencesAndExpressionsInS) {
  expect_opened({
      {"G/(1+GH) with num_g = [1], den_g = [1, 1], num_h = [1], den_h = [1, 5]", "SOLVED",
       "ctrl_feedback_connection", R"({"num_g":[1],"den_g":[1,1],"num_h":[1],"den_h":[1,5]})"},
      {"AX + XA' = -Q with A = [[-1, 0], [0, -2]], Q = [[1, 0], [0, 1]]", "SOLVED", "ctrl_lyapunov",
       R"({"A":[[-1,0],[0,-2]],"Q":[[1,0],[0,1]]})"},
      {"e^At for A = [[0, 1], [0, 0]], t = 2", "SOLVED", "ctrl_state_transition",
       R"({"A":[[0,1],[0,0]],"t":2.0})"},
      // The braces are the keyword's own, not a list left open.
      {"matrix exponential e^{At} for A = [0 1; 0 0] at t = 4", "SOLVED", "ctrl_state_transition",
       R"({"A":[[0.0,1.0],[0.0,0.0]],"t":4.0})"},
      {"evaluate G(s) at s with num = [1], den = [1, 1], s_re = 0, s_im = 2", "SOLVED", "ctrl_tf_evaluate",
       R"({"num":[1],"den":[1,1],"s_re":0.0,"s_im":2.0})"},
      {"How long to settle for zeta = 0.7 and wn = 2?", "SOLVED", "ctrl_settling_time",
       R"({"zeta":0.7,"wn":2.0})"},
      {"What is the steady-state error to a unit ramp for num = [10], den = [1, 2, 0]?", "SOLVED",
       "ctrl_error_constants", R"({"num":[10],"den":[1,2,0],"input":"ramp"})"},
      {"What is the closed loop bandwidth of num = [10], den = [1, 10]?", "SOLVED", "ctrl_bandwidth",
       R"({"num":[10],"den":[1,10]})"},
      {"What is the maximum sensitivity Ms of the loop num = [2], den = [1, 3, 2, 0]?", "SOLVED",
       "ctrl_sensitivity_peak", R"({"num":[2],"den":[1,3,2,0]})"},
      {"nyquist plot num=[2] den=[1,1,1]", "SOLVED", "ctrl_nyquist", R"({"num":[2],"den":[1,1,1]})"},
      {"unity feedback closed loop of num_g=[10] den_g=[1,1,0]", "SOLVED", "ctrl_feedback_connection",
       R"({"num_g":[10],"den_g":[1,1,0]})"},
      // Expressions in s give their coefficients, products expanded.
      {"What is the DC gain of 20/(s(s+2)(s+5))?", "INVALID_INPUT", "ctrl_dc_gain",
       R"({"num":[20],"den":[1,7,10,0]})"},
      {"What is the DC gain of 10/((s+1)(s+2))?", "SOLVED", "ctrl_dc_gain", R"({"num":[10],"den":[1,3,2]})"},
      {"DC gain of (2s + 8)/(s^2 + 5s + 4)", "SOLVED", "ctrl_dc_gain", R"({"num":[2,8],"den":[1,5,4]})"},
  });
}

// A dash that lists an expression on a line of its own or sets it apart from the words before it
// is no sign of its leading term, whichever dash is typed; a minus written against the expression,
// or after an equals sign, a number or a variable, stays its sign.
TEST(EngineerQuestions, ADashBeforeAnExpressionIsItsSignOnlyWhereItNegates) {
  expect_opened({
      {"Poles and stability:\n- s^2 + 3s + 2 = 0", "SOLVED", "ctrl_pole_stability", R"({"den":[1,3,2]})"},
      {"DC gain of:\n\u2013 5/(s+1)", "SOLVED", "ctrl_dc_gain", R"({"num":[5],"den":[1,1]})"},
      {"Jury test:\n\u2014 z^2 + 0.5z - 0.06 = 0", "SOLVED", "ctrl_jury_test",
       R"({"coefficients":[1,0.5,-0.06]})"},
      {"Step response at t = 1 s of\n- 2/(s+2)", "SOLVED", "ctrl_step_response",
       R"({"num":[2],"den":[1,2],"t":"1 s"})"},
      {"DC gain \u2014 5/(s+1)", "SOLVED", "ctrl_dc_gain", R"({"num":[5],"den":[1,1]})"},
      {"Routh array \u2013 s^3 + 2s^2 + 3s + 1", "SOLVED", "ctrl_routh_hurwitz",
       R"({"coefficients":[1,2,3,1]})"},
      {"Routh array- s^3 + 2s^2 + 3s + 1", "SOLVED", "ctrl_routh_hurwitz", R"({"coefficients":[1,2,3,1]})"},
      {"Jury test: - z^2 - z + 0.5", "SOLVED", "ctrl_jury_test", R"({"coefficients":[1,-1,0.5]})"},
      {"Tustin, T = 0.1 s: - 1/(s+1)", "SOLVED", "ctrl_tustin", R"({"num":[1],"den":[1,1],"T":"0.1 s"})"},
      {"Breakaway points\n- 1/(s(s+2))", "SOLVED", "ctrl_breakaway_points", R"({"num":[1],"den":[1,2,0]})"},
      {"DC gain of the discrete system - 0.5/(z - 0.5)", "SOLVED", "ctrl_discrete_dc_gain",
       R"({"num":[0.5],"den":[1,-0.5]})"},
      // The sign of the leading term.
      {"DC gain of -5/(s+1)", "SOLVED", "ctrl_dc_gain", R"({"num":[-5],"den":[1,1]})"},
      {"DC gain: G(s) = - 5/(s+1)", "SOLVED", "ctrl_dc_gain", R"({"num":[-5],"den":[1,1]})"},
      {"Routh array: -s^3 + 2s^2 + 3s + 1", "SOLVED", "ctrl_routh_hurwitz", R"({"coefficients":[-1,2,3,1]})"},
  });
}

// A state matrix written as "the system matrix" is the continuous state matrix unless the question
// says the system is discrete: the word names no sampled system.
TEST(EngineerQuestions, TheSystemMatrixOfAnLqrQuestionKeepsItsTimeDomain) {
  expect_opened({
      {"LQR gain for system matrix = [-2 -1; -1 -3], B = [1; 0], Q = [1 0; 0 1], R = 1.", "SOLVED",
       "ctrl_lqr", R"({"A":[[-2.0,-1.0],[-1.0,-3.0]],"B":[1,0],"Q":[[1.0,0.0],[0.0,1.0]],"R":1.0})"},
      {"What LQR gain results from the system matrix [-2 -1; -1 -3], B = [1; 0], Q = [1 0; 0 1] and R = 1?",
       "SOLVED", "ctrl_lqr",
       R"({"A":[[-2.0,-1.0],[-1.0,-3.0]],"B":[1,0],"Q":[[1.0,0.0],[0.0,1.0]],"R":1.0})"},
      {"discrete LQR gain for system matrix = [0.5 0; 0 0.8], B = [1; 1], Q = [1 0; 0 1], R = 1", "SOLVED",
       "ctrl_dlqr", R"({"A":[[0.5,0.0],[0.0,0.8]],"B":[1,1],"Q":[[1.0,0.0],[0.0,1.0]],"R":1.0})"},
  });
}

// Values written the ways engineers write them, and sentences whose words could block them.
TEST(EngineerQuestions, ValuesAndSentencesAsWritten) {
  expect_reads({
      {"DC gain: num = (10), den = [1, 2]", "SOLVED", "num", "[10]"},
      {"damping ratio from percent overshoot of 30", "SOLVED", "OS", "0.3"},
      // Bracketed rows joined by ";" are one row to the solve entry: asked for, never guessed.
      {"eigenvalues of A = [[0 1];[-2 -3]]", "NEEDS_INPUT", "A", "-"},
      {"eigenvalues of A = [0 1; -2 -3]", "SOLVED", "A", "[[0.0,1.0],[-2.0,-3.0]]"},
      // Rows on lines of their own; a line break before a word is no row.
      {"eigenvalues of A =\n0 1\n-3 -4", "SOLVED", "A", "[[0,1],[-3,-4]]"},
      {"eigenvalues of A = [0 1\r\n -3 -4]", "SOLVED", "A", "[[0.0,1.0],[-3.0,-4.0]]"},
      {"peak time: zeta = 0.5\nwn = 4", "SOLVED", "wn", "4.0"},
      {"lag compensator beta 8 wc 2 rad/s", "SOLVED", "w_c", "\"2 rad/s\""},
      {"unit step response: num = [1], den = [1, 1], t = 2", "SOLVED", "t", "2.0"},
      {"What is the DC gain of (2s + 8)/(s^2 + 5s + 4)? num = [2, 8], den = [1, 5, 4]", "SOLVED", "num",
       "[2,8]"},
      {"What is the DC gain of (2s + 8)/(s^2 + 5s + 4)?", "SOLVED", "num", "[2,8]"},
      {"Is the pair A = [[0, 1], [-6, -5]], B = [0, 1] controllable?", "SOLVED", "B", "[0,1]"},
      {"Is the system A = [[0, 1], [-2, -3]], C = [1, 1] observable?", "SOLVED", "C", "[1,1]"},
      {"What is the 10-90% rise time for zeta = 0.5 and wn = 4?", "SOLVED", "wn", "4.0"},
      {"What is the -3 dB bandwidth of num = [5], den = [1, 5]?", "SOLVED", "den", "[1,5]"},
      {"exact settling time zeta 0.5 wn 15", "SOLVED", "wn", "15.0"},
      {"What are the poles of the system with A = [0 1; -10 -2]?", "SOLVED", "A", "[[0.0,1.0],[-10.0,-2.0]]"},
      {"%OS for \u03B6 = 0.62", "SOLVED", "zeta", "0.62"},
      {"Zero-order-hold equivalent of num = [1], den = [1, 1] with T = 0.1", "SOLVED", "T", "0.1"},
      {"steady-state gain of the state-space model A = [0 1; -2 -3], B = [0; 1], C = [1 0]", "SOLVED", "B",
       "[0,1]"},
      {"optimal state feedback (linear quadratic regulator) A = [0 1; 0 0], B = [0; 1], Q = [1 0; 0 1], R = "
       "1",
       "SOLVED", "R", "1.0"},
      {"What are the natural frequency and damping ratio of den = [1, 2, 16]?", "SOLVED", "den", "[1,2,16]"},
      {"Use the bilinear transform on num = [2], den = [1, 2] with T = 0.5.", "SOLVED", "T", "0.5"},
      {"break-away and break-in points of num = [1], den = [1, 3, 2, 0]", "SOLVED", "den", "[1,3,2,0]"},
      {"scalar kalman steady state a=0.9 c=1 q=0.1 r=1", "SOLVED", "a", "0.9"},
      // Read, and refused by the capability: this loop has no upper gain limit.
      {"For what range of K is the closed loop stable with num = [1, 1], den = [1, 2, 4, 0]?",
       "INVALID_INPUT", "den", "[1,2,4,0]"},
  });
}

// A page whose words the question writes for something else never answers it: "how large" asks
// for a size and names no result (not the asymptotes "for large K"), a stable gain is no peak
// gain "of a stable transfer function", and a damping ratio written "set to", "being", "taken as",
// "→" or other words between its symbol and its number, in parentheses or "for the ζ" is the
// overshoot page's input and never an overshoot (nor a peak time a natural frequency).
TEST(EngineerQuestions, ANeighbourWhoseWordsMeanSomethingElseDoesNotAnswer) {
  const struct {
    const char* question;
    const char* never_on;   // the page that must not answer it
    const char* solved_on;  // the page that answers it, or null where it stays doubted
  } cases[] = {
      {"How large is it? G(s) = 4/(s+2)", "ctrl_locus_asymptotes", nullptr},
      {"G(s) = 1/(s(s+2)) -- how large is the effect?", "ctrl_locus_asymptotes", nullptr},
      {"Q3. How large, for (s+1)/((s+2)(s+3))?", "ctrl_locus_asymptotes", nullptr},
      {"how large is the A, B, C, D of 4/(s+2)", "ctrl_locus_asymptotes", nullptr},
      {"Maximum stable gain of G(s) = 1/(s+1)^3?", "ctrl_hinf_norm", "ctrl_stable_gain_range"},
      {"What is the maximum stable gain for the plant 10/((s+1)(s+2)(s+3))?", "ctrl_hinf_norm",
       "ctrl_stable_gain_range"},
      {"largest stable gain of 1/((s+1)(s+2)(s+3))", "ctrl_hinf_norm", nullptr},
      {"Compute the percent overshoot for \u03B6 set to 0.91.", "ctrl_damping_from_overshoot",
       "ctrl_percent_overshoot"},
      {"Percent overshoot with zeta being 0.05?", "ctrl_damping_from_overshoot", "ctrl_percent_overshoot"},
      {"Overshoot (%) for \u03B6 (0.3)?", "ctrl_damping_from_overshoot", "ctrl_percent_overshoot"},
      {"Percent overshoot for \u03B6 is set at 0.97?", "ctrl_damping_from_overshoot",
       "ctrl_percent_overshoot"},
      {"Percent overshoot for \u03B6 given as 0.6?", "ctrl_damping_from_overshoot", "ctrl_percent_overshoot"},
      {"Percent overshoot for \u03B6\u22610.97?", "ctrl_damping_from_overshoot", "ctrl_percent_overshoot"},
      {"Overshoot when zeta has the value 0.5", "ctrl_damping_from_overshoot", "ctrl_percent_overshoot"},
      {"Overshoot when zeta \u2192 0.5", "ctrl_damping_from_overshoot", "ctrl_percent_overshoot"},
      {"Overshoot when zeta is taken as 0.5", "ctrl_damping_from_overshoot", "ctrl_percent_overshoot"},
      {"Overshoot when zeta chosen as 0.5", "ctrl_damping_from_overshoot", "ctrl_percent_overshoot"},
      {"Overshoot when zeta fixed at 0.5", "ctrl_damping_from_overshoot", "ctrl_percent_overshoot"},
      {"Overshoot when zeta amounts to 0.5", "ctrl_damping_from_overshoot", "ctrl_percent_overshoot"},
      {"Overshoot when zeta equalling 0.5", "ctrl_damping_from_overshoot", "ctrl_percent_overshoot"},
      {"Overshoot when zeta was 0.5", "ctrl_damping_from_overshoot", nullptr},
      {"Percent overshoot for \u03B6 specified as 0.6?", "ctrl_damping_from_overshoot", nullptr},
      {"Overshoot when zeta held at 0.5", "ctrl_damping_from_overshoot", nullptr},
      {"Natural frequency when Tp becomes 1.2 and zeta = 0.5", "ctrl_peak_time", nullptr},
      {"Percent overshoot with 0.05 for the \u03B6?", "ctrl_damping_from_overshoot",
       "ctrl_percent_overshoot"},
      {"Compute the damping ratio for 0.05 for the Mp.", "ctrl_percent_overshoot", nullptr},
  };
  for (const auto& c : cases) {
    const json::Value result = ask(c.question);
    SCOPED_TRACE(std::string(c.question) + " -> " + json::write(result));
    const std::string capability = member_text(result, "capability");
    if (outcome(result) == "SOLVED") {
      EXPECT_NE(capability, "\"" + std::string(c.never_on) + "\"");
    }
    if (c.solved_on == nullptr) {
      EXPECT_NE(outcome(result), "SOLVED");
    } else {
      EXPECT_EQ(outcome(result), "SOLVED");
      EXPECT_EQ(capability, "\"" + std::string(c.solved_on) + "\"");
    }
  }
}

// Hostile questions stay fast: each is read in well under a second of processor time.
TEST(EngineerQuestions, HostileQuestionsStayFast) {
  std::vector<std::string> questions = {
      std::string(1990, '0') + ".q",
      "t = " + std::string(600, '3') + " tau " + std::string(600, 'a'),
      "first-order step response: K = 2, tau = 4, t = " + std::string(300, '.') + "5",
  };
  std::string multiples = "first-order step response: tau = 4";
  for (int i = 0; i < 120; ++i) multiples += ", t = 3 tau";
  questions.push_back(multiples);
  std::string polynomial = "DC gain of ";
  for (int i = 0; i < 120; ++i) polynomial += "(s+1)";
  questions.push_back(polynomial + " num = [1], den = [1, 1]");
  std::mt19937 random(20261216);
  for (int i = 0; i < 20; ++i) {
    std::string text = "peak time: zeta = 0.";
    for (int j = 0; j < 300; ++j) text += "0123456789.q^-+()s tau"[random() % 22];
    questions.push_back(text);
  }
  for (const std::string& question : questions) {
    const auto start = ob::testing::ThreadCpuClock::now();
    const json::Value result = ask(question);
    EXPECT_LT(ob::testing::ThreadCpuClock::now() - start, std::chrono::milliseconds(300))
        << question.substr(0, 60);
    EXPECT_TRUE(result.find("outcome")->is_string());
  }
}

}  // namespace
}  // namespace ob::ask::engineer_questions
