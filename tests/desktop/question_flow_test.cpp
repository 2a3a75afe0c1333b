// The ask flow in the window: a question read on a worker, its outcome opening a prefilled page
// (computed or waiting for an input) or leaving a notice, and the notice cards drawn.

#include "app/question_flow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/frame.h"
#include "app/navigation.h"
#include "app/question_notices.h"
#include "app/result_intake.h"
#include "window_fixtures.h"

namespace question_flow_test {

using namespace window_test;

SearchHit hit_of(std::string key) {
  SearchHit hit;
  hit.key = std::move(key);
  hit.title = hit.key;
  hit.model_id = kOwnModelId;
  return hit;
}

AskPrefill peak_time_reading(std::vector<PrefillInput> inputs, bool answered,
                             std::vector<std::string> needs) {
  AskPrefill prefill;
  prefill.hit = hit_of("ctrl_peak_time");
  prefill.inputs = std::move(inputs);
  prefill.alternatives = {hit_of("ctrl_percent_overshoot"), hit_of("ctrl_settling_time"), hit_of("ctrl_lqr")};
  prefill.answered = answered;
  prefill.needs = std::move(needs);
  prefill.outcome = answered ? "SOLVED" : "NEEDS_INPUT";
  prefill.message = answered ? "" : "Give zeta.";
  return prefill;
}

class QuestionFlow : public ::testing::Test {
 protected:
  HeldWorkers workers;
  std::unique_ptr<App> app = make_app(false, std::make_shared<CountingRepaint>(), workers.starter());

  std::string value_of(std::string_view symbol) {
    const CapabilityPage* page = app->capability_page();
    EXPECT_NE(page, nullptr);
    for (const InputField& field : page->form.fields) {
      if (field.symbol == symbol) return field.value;
    }
    ADD_FAILURE() << "no input " << symbol;
    return {};
  }
};

TEST_F(QuestionFlow, AReadingOpensItsPagePrefilledAndComputesOnlyWhenAnswered) {
  struct Case {
    const char* name;
    AskPrefill prefill;
    bool computes;
    std::optional<std::string> focus;
    const char* zeta;
    const char* wn;
  };
  const std::vector<Case> cases = {
      {"solved", peak_time_reading({{"zeta", "0.6", ""}, {"wn", "5", ""}}, true, {}), true, std::nullopt,
       "0.6", "5"},
      // Unmentioned inputs are emptied, not left at the worked example's values.
      {"needs zeta", peak_time_reading({{"wn", "7", ""}}, false, {"zeta"}), false, "zeta", "", "7"},
      // Without the reader's needs, the first required input without a value.
      {"no needs", peak_time_reading({{"zeta", "0.3", ""}}, false, {}), false, "wn", "0.3", ""},
      // Not answered although complete (an out-of-range value): no computation, nothing focused.
      {"refused value", peak_time_reading({{"zeta", "1", ""}, {"wn", "5", ""}}, false, {}), false,
       std::nullopt, "1", "5"},
  };
  for (const Case& c : cases) {
    app = make_app(false, std::make_shared<CountingRepaint>(), workers.starter());
    workers.bodies.clear();
    apply_ask_outcome(*app, c.prefill);
    const CapabilityPage* page = app->capability_page();
    ASSERT_NE(page, nullptr) << c.name;
    EXPECT_EQ(page->key, "ctrl_peak_time") << c.name;
    EXPECT_EQ(page->busy, c.computes) << c.name;
    EXPECT_EQ(workers.bodies.size(), c.computes ? 1u : 0u) << c.name;
    EXPECT_EQ(app->focus_input, c.focus) << c.name;
    EXPECT_EQ(value_of("zeta"), c.zeta) << c.name;
    EXPECT_EQ(value_of("wn"), c.wn) << c.name;
    EXPECT_EQ(app->asked_capability,
              (std::pair<std::string, std::string>{"control_systems", "ctrl_peak_time"}));
    EXPECT_TRUE(app->ask_prefill) << c.name;
  }
}

TEST_F(QuestionFlow, AnotherReadingComputesWhenCompleteOrGivenNothing) {
  apply_ask_outcome(*app, peak_time_reading({{"zeta", "0.5", ""}}, false, {"wn"}));
  ASSERT_TRUE(workers.bodies.empty());

  // Overshoot reads only zeta: complete, computed with the question's value.
  open_with_prefill(*app, kOwnModelId, "ctrl_percent_overshoot");
  EXPECT_EQ(app->capability_page()->key, "ctrl_percent_overshoot");
  EXPECT_EQ(value_of("zeta"), "0.5");
  EXPECT_TRUE(app->capability_page()->busy);

  // Settling time lacks wn: it waits with wn focused.
  open_with_prefill(*app, kOwnModelId, "ctrl_settling_time");
  EXPECT_FALSE(app->capability_page()->busy);
  EXPECT_EQ(app->focus_input, "wn");
  EXPECT_EQ(value_of("wn"), "");

  EXPECT_EQ(reading_values_line(*app->capability_page(), false, *app->ask_prefill),
            "Read from the question: zeta = 0.5.");

  // LQR is given none of its inputs: its worked example, computed, and the card says so.
  open_with_prefill(*app, kOwnModelId, "ctrl_lqr");
  EXPECT_TRUE(app->capability_page()->busy);
  EXPECT_EQ(value_of("A"), capability_form("ctrl_lqr")->fields.front().example_value);
  EXPECT_EQ(app->asked_capability->second, "ctrl_lqr");
  EXPECT_EQ(reading_values_line(*app->capability_page(), false, *app->ask_prefill), kNoValuesTakenLine);

  // Opening a capability any other way ends the question's reading on the page.
  open_capability(*app, kOwnModelId, "ctrl_peak_time", false);
  EXPECT_FALSE(app->asked_capability);
}

// The reader reads a question for each of its other readings too: a polynomial read as the
// stability test's den is the Jury test's coefficients, and that page computes with them, not
// with its worked example.
TEST_F(QuestionFlow, AnotherReadingTakesTheValuesReadForIt) {
  AskPrefill prefill;
  prefill.question = "characteristic polynomial [1, -0.5, 0.06]";
  prefill.hit = hit_of("ctrl_pole_stability");
  prefill.inputs = {{"den", "1, -0.5, 0.06", ""}};
  prefill.alternatives = {hit_of("ctrl_jury_test"), hit_of("ctrl_routh_hurwitz")};
  prefill.alternative_inputs = {{"ctrl_jury_test", {{"coefficients", "1, -0.5, 0.06", ""}}}};
  apply_ask_outcome(*app, prefill);

  open_with_prefill(*app, kOwnModelId, "ctrl_jury_test");
  EXPECT_EQ(value_of("coefficients"), "1, -0.5, 0.06");
  EXPECT_TRUE(app->capability_page()->busy);
  EXPECT_EQ(reading_values_line(*app->capability_page(), false, *app->ask_prefill),
            "Read from the question: coefficients = [1, -0.5, 0.06].");

  // No values read for the Routh test, and none of the reading's own has its names.
  open_with_prefill(*app, kOwnModelId, "ctrl_routh_hurwitz");
  EXPECT_EQ(value_of("coefficients"), capability_form("ctrl_routh_hurwitz")->fields.front().example_value);
  EXPECT_EQ(reading_values_line(*app->capability_page(), false, *app->ask_prefill), kNoValuesTakenLine);

  open_with_prefill(*app, kOwnModelId, "ctrl_pole_stability");
  EXPECT_EQ(reading_values_line(*app->capability_page(), true, *app->ask_prefill),
            "Read from the question: den = [1, -0.5, 0.06].");
}

TEST_F(QuestionFlow, AChoiceReadFromTheQuestionTakesTheDropDownsOwnEntry) {
  struct Case {
    const char* read;
    const char* shown;
  };
  for (const Case& c : {Case{"pi", "PI"}, Case{" Pid ", "PID"}, Case{"P", "P"}, Case{"pd", "pd"}}) {
    AskPrefill prefill;
    prefill.hit = hit_of("ctrl_zn_ultimate");
    prefill.inputs = {{"Ku", "8", ""}, {"Pu", "3", ""}, {"controller", c.read, ""}};
    prefill.answered = true;
    apply_ask_outcome(*app, prefill);
    EXPECT_EQ(value_of("controller"), c.shown) << c.read;
  }
}

TEST_F(QuestionFlow, ANoticeKeepsThePageAndReplacesTheReading) {
  apply_ask_outcome(*app, peak_time_reading({{"zeta", "0.6", ""}, {"wn", "5", ""}}, true, {}));
  app->page_changed = false;  // the page was drawn and scrolled since
  apply_ask_outcome(*app, AskNotice{kNotReadMessage, {hit_of("ctrl_lqr")}, ""});
  EXPECT_TRUE(app->page_changed) << "the page scrolls back to its top, where the notice stands";
  ASSERT_NE(app->capability_page(), nullptr);
  EXPECT_EQ(app->capability_page()->key, "ctrl_peak_time");
  EXPECT_FALSE(app->ask_prefill);
  ASSERT_TRUE(app->ask_message);
  EXPECT_EQ(app->ask_message->message, kNotReadMessage);

  apply_ask_outcome(*app, peak_time_reading({{"wn", "5", ""}}, false, {"zeta"}));
  EXPECT_FALSE(app->ask_message);
}

TEST_F(QuestionFlow, QuestionsAreReadOnAWorkerAndOnlyTheNewestCounts) {
  app->ask_text = "   ";
  submit_question(*app);
  EXPECT_TRUE(workers.bodies.empty());  // blanks: nothing happens

  app->ask_text = "  xyzzy plugh frobnicate  ";
  submit_question(*app);
  app->ask_text = "peak time: zeta = 0.6, wn = 5";
  submit_question(*app);
  ASSERT_EQ(workers.bodies.size(), 2u);
  EXPECT_TRUE(app->asking);
  EXPECT_TRUE(std::holds_alternative<HomePage>(app->page));  // nothing read on the window's thread

  workers.run(1);
  workers.run(0);  // the superseded question reports last and is dropped
  take_results(*app);
  EXPECT_FALSE(app->asking);
  EXPECT_FALSE(app->ask_message);
  ASSERT_NE(app->capability_page(), nullptr);
  EXPECT_EQ(app->capability_page()->key, "ctrl_peak_time");
  EXPECT_EQ(value_of("zeta"), "0.6");
  EXPECT_EQ(value_of("wn"), "5");        // as typed, not the reader's "5.0"
  ASSERT_EQ(workers.bodies.size(), 3u);  // the page's computation
  workers.run(2);
  take_results(*app);
  ASSERT_TRUE(app->capability_page()->result);
  EXPECT_TRUE(app->capability_page()->result->solved);
}

// Typing after the Enter that sent a question waits while the question is read; the reply ends
// the wait in the frame that takes it, and one that lacks an input asks for that input's focus,
// so the input queue hands the typing to that box.
TEST_F(QuestionFlow, TypingAwaitsTheReplyThenFollowsItsFocus) {
  struct Case {
    const char* question;
    bool focus_requested;
  };
  const Case cases[] = {{"peak time with zeta = 0.6", true}, {"xyzzy plugh frobnicate", false}};
  for (const Case& c : cases) {
    app->focus_input.reset();
    app->ask_text = c.question;
    submit_question(*app);
    EXPECT_TRUE(focus_awaited(*app)) << c.question;
    EXPECT_FALSE(focus_requested(*app)) << c.question;
    workers.run(workers.bodies.size() - 1);
    take_results(*app);
    EXPECT_FALSE(focus_awaited(*app)) << c.question;
    EXPECT_EQ(focus_requested(*app), c.focus_requested) << c.question;
  }
}

TEST_F(QuestionFlow, AnUnreadableQuestionLeavesItsNoticeWithClosestCapabilities) {
  app->ask_text = "xyzzy plugh frobnicate";
  submit_question(*app);
  ASSERT_EQ(workers.bodies.size(), 1u);
  workers.run(0);
  take_results(*app);
  EXPECT_TRUE(std::holds_alternative<HomePage>(app->page));
  ASSERT_TRUE(app->ask_message);
  EXPECT_EQ(app->ask_message->message, kNotReadMessage);
  EXPECT_LE(app->ask_message->hits.size(), kMaxAskHits);
}

TEST_F(QuestionFlow, ATooLongQuestionGetsTheReadersReasonAndKeepsTheQuestionRead) {
  const std::string long_question(3000, 'a');
  app->ask_text = long_question;
  submit_question(*app);
  workers.run(0);
  take_results(*app);
  app->ask_text = "something else";  // the box moves on; the notice is about the question read
  ASSERT_TRUE(app->ask_message);
  EXPECT_EQ(app->ask_message->message, "The question is longer than 2000 characters.");
  EXPECT_EQ(app->ask_message->question, long_question);
}

TEST_F(QuestionFlow, WithoutAThreadTheQuestionIsStillRead) {
  workers.refuse = true;
  app->ask_text = "peak time: zeta = 0.6, wn = 5";
  submit_question(*app);
  EXPECT_FALSE(app->asking);
  ASSERT_NE(app->capability_page(), nullptr);
  EXPECT_EQ(app->capability_page()->key, "ctrl_peak_time");
}

TEST(QuestionNotices, TextsOfTheReadingCard) {
  EXPECT_EQ(read_from_question_line({{"m", "3", "kg"}, {"n", "5", ""}}),
            "Read from the question: m = 3 kg, n = 5.");
  // A list's or a matrix's commas are not the separators between inputs.
  EXPECT_EQ(read_from_question_line(
                {{"A", "0 1; 0 0", ""}, {"B", "0, 1", ""}, {"C", "[2, 3]", ""}, {"R", "1", ""}}),
            "Read from the question: A = [0 1; 0 0], B = [0, 1], C = [2, 3], R = 1.");
  AskPrefill prefill;
  prefill.hit = hit_of("a");
  prefill.alternatives = {hit_of("b"), hit_of("c")};
  const auto keys = [](const std::vector<SearchHit>& hits) {
    std::vector<std::string> out;
    for (const SearchHit& hit : hits) out.push_back(hit.key);
    return out;
  };
  EXPECT_EQ(keys(other_readings(prefill, kOwnModelId, "a")), (std::vector<std::string>{"b", "c"}));
  EXPECT_EQ(keys(other_readings(prefill, kOwnModelId, "b")), (std::vector<std::string>{"a", "c"}));
}

TEST(QuestionNotices, ALongQuestionIsQuotedCutToAFewLines) {
  const std::string greek_200 = [] {
    std::string text;
    for (int i = 0; i < 200; ++i) text += "\u03c9";
    return text;
  }();
  struct Case {
    std::string question;
    std::string quoted;
  };
  const std::vector<Case> cases = {
      {"peak time: wn = 5", "peak time: wn = 5"},
      {std::string(200, 'a'), std::string(200, 'a')},
      {std::string(3000, 'a'), std::string(200, 'a') + "\u2026"},
      {std::string(199, 'a') + "  b", std::string(199, 'a') + "\u2026"},  // no blank before the ellipsis
      {greek_200, greek_200},                                             // 200 characters of two bytes each
      {greek_200 + "\u03c9", greek_200 + "\u2026"},  // cut between characters, never inside one
  };
  for (const Case& c : cases) EXPECT_EQ(quoted_question(c.question), c.quoted) << c.question.size();
}

TEST(QuestionNotices, CardsDrawOnEveryKindOfPage) {
  HeadlessGui gui;
  HeldWorkers workers;
  std::unique_ptr<App> app = make_app(false, std::make_shared<CountingRepaint>(), workers.starter());
  app->ask_text = "peak time: wn = 5";
  app->ask_message = AskNotice{kNotReadMessage, {hit_of("ctrl_lqr")}, ""};
  gui.frame(*app);  // the notice above the home page
  apply_ask_outcome(*app, peak_time_reading({{"wn", "5", ""}}, false, {"zeta"}));
  gui.frame(*app);  // the reading card on its own page, which takes the focus request
  EXPECT_FALSE(app->focus_input);
  open_with_prefill(*app, kOwnModelId, "ctrl_percent_overshoot");
  gui.frame(*app);  // the reading card on another reading
  EXPECT_EQ(app->capability_page()->key, "ctrl_percent_overshoot");
}

}  // namespace question_flow_test
