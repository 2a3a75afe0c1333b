// The self-test: its counting, its verdict and exit code, and its report lines, on fixtures.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bridge/model_table.h"
#include "core/pack.h"
#include "selftest/formula_check.h"
#include "selftest/left_out_figures.h"
#include "selftest/question_check.h"
#include "selftest/selftest_report.h"
#include "selftest/selftest_run.h"

namespace selftest_test {

using namespace ob::desktop;

// Checks the self-test by replacing its slow or variable parts with fixtures and comparing the
// report text and exit code. Most run tests build a small index, pass a callback that plays the
// visit of one capability, and send both through the run helper, which captures the two output
// streams in memory. The remaining tests call the report, question, formula and caption functions
// directly with hand-made counts and documents. Times differ from run to run, so the expected
// texts stop short of them or leave them out.
const ob::core::Pack& empty_model() {
  static const ob::core::Pack pack;
  return pack;
}
std::string_view no_document() {
  return "";
}
// The id equals the default id of index_of. The run finds a model's capabilities by this id, so an
// index under another id leaves nothing to visit.
const ModelEntry kModels[] = {{"control_systems", empty_model, no_document}};

// A FILE* whose text can be read back.
class MemoryStream {
 public:
  // open_memstream keeps the addresses of buffer_ and size_ and updates both as the stream is
  // flushed or closed. Both are declared before file_, so their initialisers have run by the time
  // the stream gets hold of them.
  MemoryStream() : file_(open_memstream(&buffer_, &size_)) {}
  ~MemoryStream() {
    // Close before free: closing may still write to the buffer and move it, and afterwards the
    // buffer belongs to the caller.
    std::fclose(file_);
    std::free(buffer_);
  }
  std::FILE* file() { return file_; }
  std::string text() {
    // The buffer pointer and size are only up to date after a flush, so reading them without it
    // could miss the latest output.
    std::fflush(file_);
    return std::string(buffer_, size_);
  }

 private:
  char* buffer_ = nullptr;
  std::size_t size_ = 0;
  std::FILE* file_;
};

// Builds an index of one model with a single topic holding the keys in the order given. The tests
// that check the order of report lines depend on that order.
std::vector<IndexModel> index_of(std::vector<std::string> keys, std::string id = "control_systems") {
  IndexModel model{id, "Control Systems", "Engineering", "s", "1.0.0", {}};
  model.topics.push_back({"First", {}});
  for (const std::string& key : keys) model.topics[0].caps.push_back({key, key, "procedure"});
  return {model};
}

// A visit that passes needs both flags: the capability is in the model's data and its result is
// solved. Tests start from this and spoil one part at a time.
CapabilityVisit solved_visit() {
  CapabilityVisit visit;
  visit.in_data = true;
  visit.result.outcome = "SOLVED";
  visit.result.solved = true;
  return visit;
}

struct RunOutput {
  int code;
  std::string out;
  std::string err;
};

// Runs the self-test with three workers, so the visit callback can be called from several threads
// at once and must not touch shared state without protection. The setup points to the caller's
// index, which has to live until the run returns. The question check is a stub that counts
// nothing, and the formula check returns the given counts unchanged.
RunOutput run(const std::vector<IndexModel>& index,
              std::function<CapabilityVisit(const ModelEntry&, const std::string&)> visit,
              bool verbose = false, MathCounts math = {}) {
  SelftestSetup setup;
  setup.display_name = "OMBRIX Control Systems";
  setup.models = kModels;
  setup.index = &index;
  setup.visit = std::move(visit);
  setup.check_questions = [] { return AskCounts{}; };
  setup.check_formulas = [math] { return math; };
  setup.threads = 3;
  setup.verbose = verbose;
  MemoryStream out;
  MemoryStream err;
  int code = run_selftest_with(setup, out.file(), err.file());
  return {code, out.text(), err.text()};
}

// Returns everything from "SUMMARY " to the end of the report, so an ends_with check on it also
// proves that the verdict closes the report. Without a summary it returns an empty text, because
// substr would throw on npos.
std::string summary_of(const std::string& report) {
  std::size_t at = report.find("SUMMARY ");
  return at == std::string::npos ? "" : report.substr(at);
}

TEST(SelftestRun, PassesAndExitsZeroWhenEveryCapabilityIsSolved) {
  RunOutput result = run(index_of({"ctrl_a", "ctrl_b", "ctrl_c"}),
                         [](const ModelEntry&, const std::string&) { return solved_visit(); });
  EXPECT_EQ(result.code, 0);
  // The comparison ends right before the milliseconds of the first row, the first value that
  // varies between runs.
  EXPECT_TRUE(
      result.out.starts_with("OMBRIX Control Systems 1.2.0 self-test: 1 models\n"
                             "model                       caps  solved  figures  explain        ms\n"
                             "control_systems                3       3        0        0 "))
      << result.out;
  EXPECT_NE(result.out.find("\nASK example_questions=0 read_as_own_capability=0 (0.0%) own_in_top6=0 (0.0%)\n"
                            "MATH formulas=0 typeset=0 (0.00%) shown_as_text=0 conditions=0 "
                            "conditions_with_typeset_math=0 failed=0\n"),
            std::string::npos)
      << result.out;
  EXPECT_TRUE(summary_of(result.out)
                  .starts_with("SUMMARY models=1 capabilities=3 solved=3 not_answered=0 crashed=0 "
                               "figures=0 (capabilities with figures 0) figures_not_drawn=0 "
                               "explained=0 slowest="))
      << result.out;
  EXPECT_TRUE(summary_of(result.out).ends_with(" threads=3 => PASS\n")) << result.out;
  EXPECT_EQ(result.err, "");
}

TEST(SelftestRun, ACrashIsContainedToItsCapabilityAndFails) {
  RunOutput result =
      run(index_of({"ctrl_a", "ctrl_b", "ctrl_c"}), [](const ModelEntry&, const std::string& key) {
        // The exception leaves the callback on a worker, and the run has to catch it there. The
        // other two capabilities still count as solved, and the crash is counted apart from the
        // unanswered ones.
        if (key == "ctrl_b") throw std::runtime_error("boom");
        return solved_visit();
      });
  EXPECT_EQ(result.code, 1);
  EXPECT_NE(result.out.find("\n  crashed: control_systems/ctrl_b\n"), std::string::npos) << result.out;
  EXPECT_NE(summary_of(result.out).find("capabilities=3 solved=2 not_answered=0 crashed=1 "),
            std::string::npos);
  EXPECT_TRUE(summary_of(result.out).ends_with("=> FAIL\n"));
  EXPECT_EQ(result.err, "");  // quiet unless verbose
}

TEST(SelftestRun, VerboseRunsReportTheStartAndTheFailure) {
  // The lambda names its return type because a body that only throws would be deduced to return
  // void, which does not fit the callback's type.
  RunOutput result = run(
      index_of({"ctrl_a"}),
      [](const ModelEntry&, const std::string&) -> CapabilityVisit { throw std::runtime_error("boom"); },
      /*verbose=*/true);
  EXPECT_EQ(result.err, "start control_systems\ncontrol_systems/ctrl_a stopped: boom\n");
}

TEST(SelftestRun, ListsCapabilitiesThatAreNotAnswered) {
  RunOutput result =
      run(index_of({"ctrl_a", "ctrl_b", "ctrl_c"}), [](const ModelEntry&, const std::string& key) {
        CapabilityVisit visit = solved_visit();
        // The result still says solved, yet the capability is reported as unanswered: being absent
        // from the data outweighs the result.
        if (key == "ctrl_b") visit.in_data = false;
        if (key == "ctrl_c") {
          // Starts again from a fresh result, since the one from solved_visit has its solved flag
          // set.
          visit.result = ComputeResult{};
          visit.result.outcome = "INVALID_INPUT";
          visit.result.message = "Name: theta must be positive.";
        }
        return visit;
      });
  EXPECT_EQ(result.code, 1);
  EXPECT_NE(result.out.find(
                "\n  not answered: control_systems/ctrl_b: not in the model's data\n"
                "  not answered: control_systems/ctrl_c: INVALID_INPUT Name: theta must be positive.\n"),
            std::string::npos)
      << result.out;
  EXPECT_NE(summary_of(result.out).find("capabilities=3 solved=1 not_answered=2 crashed=0 "),
            std::string::npos);
}

TEST(SelftestRun, PrintsFortyNotAnsweredLinesAndCountsThemAll) {
  std::vector<std::string> keys;
  // Gives the distinct keys ctrl_100 to ctrl_144.
  for (int i = 0; i < 45; ++i) keys.push_back("ctrl_" + std::to_string(100 + i));
  RunOutput result = run(index_of(keys), [](const ModelEntry&, const std::string&) {
    CapabilityVisit visit;
    visit.in_data = true;
    visit.result.outcome = "INTERNAL_ERROR";
    return visit;
  });
  std::size_t lines = 0;
  // Stepping one character past each match keeps find from returning the same one again. The
  // summary's "not_answered=" does not match the searched text, so only list lines are counted.
  for (std::size_t at = 0; (at = result.out.find("  not answered: ", at)) != std::string::npos; ++at) ++lines;
  EXPECT_EQ(lines, 40u);
  // The cap of forty limits the printed lines alone; the count includes the five that were not
  // printed.
  EXPECT_NE(summary_of(result.out).find(" not_answered=45 "), std::string::npos);
}

TEST(SelftestRun, FiguresWithoutAPictureFail) {
  RunOutput result = run(index_of({"ctrl_a", "ctrl_b"}), [](const ModelEntry&, const std::string& key) {
    CapabilityVisit visit = solved_visit();
    // Two capabilities with two figures each make four; only the second figure of ctrl_b lacks a
    // picture, which is enough to fail the run.
    visit.figures = {{key + "-live-1", true}, {key + "-live-2", key != "ctrl_b"}};
    return visit;
  });
  EXPECT_EQ(result.code, 1);
  EXPECT_NE(result.out.find("\n  figure not drawn: control_systems/ctrl_b#ctrl_b-live-2\n"),
            std::string::npos);
  EXPECT_NE(summary_of(result.out).find(" figures=4 (capabilities with figures 2) figures_not_drawn=1 "),
            std::string::npos);
}

// A figure left out for time was not checked: it is named, but the run does not fail for the
// machine's load.
TEST(SelftestRun, FiguresLeftOutForTimeAreNamedWithoutFailing) {
  RunOutput result = run(index_of({"ctrl_a", "ctrl_b"}), [](const ModelEntry&, const std::string& key) {
    CapabilityVisit visit = solved_visit();
    visit.figures = {{key + "-live-1", true}};
    if (key == "ctrl_b") visit.figures_left_out = {"Gain as tau varies"};
    return visit;
  });
  EXPECT_EQ(result.code, 0);
  EXPECT_NE(result.out.find("\n  figure left out for time: control_systems/ctrl_b: Gain as tau varies\n"),
            std::string::npos)
      << result.out;
  EXPECT_NE(summary_of(result.out).find(" figures_not_drawn=0 "), std::string::npos);
}

TEST(LeftOutFigures, ReadFromTheCaptionsSentences) {
  EXPECT_EQ(figures_left_out_in("Gain as K varies. Marked: your K = 2 gives g = 4."),
            std::vector<std::string>{});
  // Each left-out sentence yields the title between its quotation marks, in caption order. The
  // ordinary sentence in front yields nothing.
  EXPECT_EQ(
      figures_left_out_in("y as t varies. The figure \"Output as tau varies\" is left out: the figures' time "
                          "ran out before it could be computed. The figure \"Output as K varies\" is left "
                          "out: the figures' time ran out before it could be computed."),
      (std::vector<std::string>{"Output as tau varies", "Output as K varies"}));
  // This sentence names no figure, so a fixed description takes the place of a title.
  EXPECT_EQ(
      figures_left_out_in("y as t varies. The figures' time ran out before every input could be tried for a "
                          "sweep."),
      std::vector<std::string>{"sweeps of inputs not tried"});
}

TEST(SelftestRun, AFormulaFailureFailsTheRun) {
  MathCounts math;
  math.formulas = 1;
  // The run prints the failure text as given and fails because the list is not empty. With one
  // formula and none typeset, the report shows 1 - 0 = 1 as text.
  math.failures = {"control_systems/ctrl_a: empty or not finite: 0 x 12+3"};
  RunOutput result = run(
      index_of({"ctrl_a"}), [](const ModelEntry&, const std::string&) { return solved_visit(); }, false,
      math);
  EXPECT_EQ(result.code, 1);
  EXPECT_NE(result.out.find("\n  formula not typeset: control_systems/ctrl_a: empty or not finite: 0 x 12+3\n"
                            "MATH formulas=1 typeset=0 (0.00%) shown_as_text=1 "),
            std::string::npos)
      << result.out;
}

TEST(SelftestRun, AnIndexWithoutTheModelVisitsNothingAndFails) {
  // The callback would solve anything, but the index holds only another model's id, so it is never
  // needed. A run that visited nothing must not pass.
  RunOutput result = run(index_of({"ctrl_a"}, "other_model"),
                         [](const ModelEntry&, const std::string&) { return solved_visit(); });
  EXPECT_EQ(result.code, 1);
  EXPECT_NE(summary_of(result.out).find("capabilities=0 solved=0 "), std::string::npos);
  EXPECT_TRUE(summary_of(result.out).ends_with("=> FAIL\n"));
}

TEST(SelftestRun, TheSlowestCapabilityIsNamed) {
  RunOutput result = run(index_of({"ctrl_a", "ctrl_b"}), [](const ModelEntry&, const std::string& key) {
    if (key == "ctrl_b") {
      // The volatile variable keeps the loop from being optimised away, so ctrl_b takes clearly
      // longer than ctrl_a, which returns at once.
      volatile double sink = 0;
      for (int i = 0; i < 20'000'000; ++i) sink = sink + i;
    }
    return solved_visit();
  });
  EXPECT_NE(summary_of(result.out).find("ms (control_systems/ctrl_b) total="), std::string::npos)
      << result.out;
}

// The capabilities of the one model are spread over the workers: two visits are under way at
// once, and the lists still follow the index order when later capabilities finish first.
TEST(SelftestRun, CapabilitiesRunSideBySideAndListInIndexOrder) {
  std::atomic<int> under_way{0};
  std::atomic<bool> overlapped{false};
  const std::vector<std::string> keys = {"ctrl_a", "ctrl_b", "ctrl_c", "ctrl_d", "ctrl_e", "ctrl_f"};
  RunOutput result = run(index_of(keys), [&](const ModelEntry&, const std::string& key) {
    ++under_way;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (under_way.load() < 2 && std::chrono::steady_clock::now() < until) std::this_thread::yield();
    if (under_way.load() >= 2) overlapped = true;
    // The first capabilities take longest, so they finish last.
    std::this_thread::sleep_for(std::chrono::milliseconds(key == "ctrl_a" ? 60 : key == "ctrl_b" ? 30 : 0));
    CapabilityVisit visit;
    visit.in_data = key != "ctrl_c";
    visit.result.outcome = "INTERNAL_ERROR";
    return visit;
  });
  EXPECT_TRUE(overlapped.load());
  // The lines follow the index even though ctrl_a sleeps 60 ms and ctrl_b 30 ms while the others
  // do not sleep. The space after INTERNAL_ERROR is the separator before the message, and it is
  // printed even when the message is empty.
  EXPECT_NE(result.out.find("\n  not answered: control_systems/ctrl_a: INTERNAL_ERROR \n"
                            "  not answered: control_systems/ctrl_b: INTERNAL_ERROR \n"
                            "  not answered: control_systems/ctrl_c: not in the model's data\n"
                            "  not answered: control_systems/ctrl_d: INTERNAL_ERROR \n"
                            "  not answered: control_systems/ctrl_e: INTERNAL_ERROR \n"
                            "  not answered: control_systems/ctrl_f: INTERNAL_ERROR \n"),
            std::string::npos)
      << result.out;
  EXPECT_NE(summary_of(result.out).find("capabilities=6 solved=0 not_answered=6 "), std::string::npos);
}

TEST(SelftestReport, ThreadCountFollowsTheProcessors) {
  // Sixteen processors give eight workers while four give four, so the count is not simply halved.
  // Zero, which the standard library reports when the number of processors is unknown, still gives
  // two workers.
  EXPECT_EQ(selftest_thread_count(16), 8u);
  EXPECT_EQ(selftest_thread_count(4), 4u);
  EXPECT_EQ(selftest_thread_count(1), 1u);
  EXPECT_EQ(selftest_thread_count(0), 2u);
}

TEST(SelftestReport, ColumnsWidenForLongValuesAndPercentagesRound) {
  SelftestRow row;
  row.capabilities = 123456;
  row.ms = 1234567890.4;
  // The id is 31 characters long, wider than its column, and pushes the rest to the right instead
  // of being cut. The fraction .4 of the milliseconds is rounded away.
  EXPECT_EQ(table_lines({row}, {"a_model_id_longer_than_26_chars"}),
            "model                       caps  solved  figures  explain        ms\n"
            "a_model_id_longer_than_26_chars 123456       0        0        0 1234567890\n");
  // 90 of 97 is 92.78 percent and 95 of 97 is 97.94 percent, shown with one decimal as 92.8 and
  // 97.9.
  EXPECT_EQ(ask_line({97, 90, 95}),
            "ASK example_questions=97 read_as_own_capability=90 (92.8%) own_in_top6=95 (97.9%)\n");
  MathCounts math;
  math.formulas = 97;
  math.typeset = 96;
  math.conditions = 167;
  math.conditions_with_typeset_math = 93;
  // The share of typeset formulas has two decimals: 96 of 97 is 98.969 percent, shown as 98.97.
  // The number shown as text is the difference, 97 - 96 = 1.
  EXPECT_EQ(
      math_lines(math),
      "MATH formulas=97 typeset=96 (98.97%) shown_as_text=1 conditions=167 conditions_with_typeset_math=93 "
      "failed=0\n");
}

TEST(SelftestReport, AddsUpRowsAndKeepsTheFirstOfEqualSlowest) {
  SelftestRow first;
  first.capabilities = 2;
  first.solved = 1;
  first.not_answered = {"a"};
  first.slowest_ms = 5;
  first.slowest_label = "m/first";
  // Copying the first row gives both the same slowest time of 5, so only the labels tell which one
  // was kept. The counts double to 4 and 2, and the lists are joined in row order.
  SelftestRow second = first;
  second.not_answered = {"b"};
  second.slowest_label = "m/second";
  SelftestTotals totals = add_up({first, second});
  EXPECT_EQ(totals.capabilities, 4u);
  EXPECT_EQ(totals.solved, 2u);
  EXPECT_EQ(totals.not_answered, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(totals.slowest_label, "m/first");
}

ModelDocument document_with_questions() {
  ModelDocument document;
  document.caps["ctrl_a"].question = "question a";
  document.caps["ctrl_b"].question = "question b";
  document.caps["ctrl_c"].question = "question c";
  // The subscript alone creates the entry. It has an empty question, so three of the four
  // capabilities count as example questions.
  document.caps["ctrl_d"];  // no question
  return document;
}

TEST(QuestionCheck, CountsOwnReadingsAndOwnAlternatives) {
  // Covers three outcomes: "question a" is read as its own capability, "question b" is read as
  // another one but offers its own among the alternatives, and "question c" is not read at all.
  ReadQuestion read = [](std::string_view question) -> std::optional<QuestionReading> {
    if (question == "question a") return QuestionReading{{"control_systems", "ctrl_a"}, {}};
    if (question == "question b") {
      return QuestionReading{{"control_systems", "ctrl_x"},
                             {{"other", "ctrl_b"}, {"control_systems", "ctrl_b"}}};
    }
    return std::nullopt;
  };
  AskCounts counts = check_questions(document_with_questions(), "control_systems", read);
  EXPECT_EQ(counts.example_questions, 3u);
  EXPECT_EQ(counts.read_as_own_capability, 1u);
  // Counts both a and b: a question read as its own capability is also counted here, as is one
  // whose own capability appears only among the alternatives.
  EXPECT_EQ(counts.own_in_top6, 2u);
}

TEST(QuestionCheck, WithoutAQuestionReaderNothingIsRead) {
  // A default-constructed ReadQuestion holds no function to call. The questions are still counted,
  // but none is read.
  AskCounts counts = check_questions(document_with_questions(), "control_systems", ReadQuestion());
  EXPECT_EQ(counts.example_questions, 3u);
  EXPECT_EQ(counts.read_as_own_capability, 0u);
  EXPECT_EQ(counts.own_in_top6, 0u);
  // With no questions at all the percentages come out as 0.0 instead of dividing by zero.
  EXPECT_EQ(ask_line(check_questions(ModelDocument{}, "control_systems", ReadQuestion())),
            "ASK example_questions=0 read_as_own_capability=0 (0.0%) own_in_top6=0 (0.0%)\n");
}

// The check reads each question as the window's ask box does: a reading names its capability in
// the own model with the alternatives offered; a question the box does not read counts nothing.
TEST(QuestionCheck, ReadsThroughTheWindowsAsk) {
  // Writes a reading as "model/key |" followed by its alternatives. It dereferences the optional,
  // so each use comes after an assertion that there is a reading.
  const auto keys = [](const std::optional<QuestionReading>& reading) {
    std::string text = reading->capability.model_id + "/" + reading->capability.key + " |";
    for (const CapabilityRef& ref : reading->alternatives) text += " " + ref.model_id + "/" + ref.key;
    return text;
  };
  const std::optional<QuestionReading> form = read_with_ask("peak time: zeta = 0.6, wn = 5");
  ASSERT_TRUE(form.has_value());
  // Nothing follows the bar: this question is read without alternatives.
  EXPECT_EQ(keys(form), "control_systems/ctrl_peak_time |");
  const std::optional<QuestionReading> words = read_with_ask("damping ratio");
  ASSERT_TRUE(words.has_value());
  EXPECT_EQ(keys(words),
            "control_systems/ctrl_damping_from_overshoot | control_systems/ctrl_log_decrement "
            "control_systems/ctrl_second_order_params control_systems/ctrl_mass_spring_damper "
            "control_systems/ctrl_percent_overshoot");
  // Blank text and text about something else both give no reading.
  EXPECT_FALSE(read_with_ask(" \t ").has_value());
  EXPECT_FALSE(read_with_ask("banana smoothie recipe").has_value());
}

// ctrl_x has a formula tree and three conditions; ctrl_y has only an equation text and one
// condition, without any trees. That makes two formulas and four conditions, of which two
// conditions carry a tree.
ModelDocument document_with_formulas() {
  ModelDocument document;
  CapData& x = document.caps["ctrl_x"];
  x.math = ob::json::Value::string("zero width");
  x.conditions = {"a", "b", "c"};
  // The trees match the conditions by position, and the empty optional marks "b" as having none.
  // ctrl_y leaves its list empty, so this list may be shorter than the conditions.
  x.cond_math = {ob::json::Value::string("fine"), std::nullopt, ob::json::Value::string("malformed")};
  CapData& y = document.caps["ctrl_y"];
  y.eq = {{"y", 0}};
  y.conditions = {"d"};
  return document;
}

TEST(FormulaCheck, TypesetsTreesAndListsTheFailures) {
  LayOutFormula lay_out = [](const ob::json::Value& tree,
                             float size) -> std::variant<FormulaBox, std::string> {
    const std::string& text = tree.as_string();
    if (text == "malformed") return std::string("not a node: \"malformed\"");
    if (text == "zero width") return FormulaBox{0.0f, 12.0f, 3.0f};
    return FormulaBox{size, 1.5f, 0.25f};
  };
  MathCounts counts = check_formulas(document_with_formulas(), "control_systems", lay_out);
  EXPECT_EQ(counts.formulas, 2u);
  // Neither formula is typeset: the tree of ctrl_x gives a box of zero width, and ctrl_y has no
  // tree. Only the first is listed as a failure, since there was nothing to lay out for the
  // second.
  EXPECT_EQ(counts.typeset, 0u);
  EXPECT_EQ(counts.conditions, 4u);
  // Only "fine" gives a usable box; "malformed" goes to the failures and "b" has no tree.
  EXPECT_EQ(counts.conditions_with_typeset_math, 1u);
  std::vector<std::string> failures = counts.failures;
  // Sorting makes the comparison independent of the order in which failures are found. The line
  // with "(condition)" comes first because a space sorts before a colon.
  std::sort(failures.begin(), failures.end());
  EXPECT_EQ(failures, (std::vector<std::string>{
                          "control_systems/ctrl_x (condition): not a node: \"malformed\"",
                          "control_systems/ctrl_x: empty or not finite: 0 x 12+3",
                      }));
}

TEST(FormulaCheck, ABoxMustBeWideAndFinite) {
  // Captures the sizes by value, because the returned function is called after these parameters
  // are gone. The box ignores both the tree and the requested size.
  auto box = [](float w, float h, float d) {
    return LayOutFormula([=](const ob::json::Value&, float) { return FormulaBox{w, h, d}; });
  };
  const float inf = std::numeric_limits<float>::infinity();
  EXPECT_TRUE(std::holds_alternative<FormulaBox>(check_formula(box(10.5f, 2, 1), {}, 21)));
  // The message reads width x height+depth. A negative width fails just as a zero width does.
  EXPECT_EQ(std::get<std::string>(check_formula(box(-1, 2, 1), {}, 21)), "empty or not finite: -1 x 2+1");
  EXPECT_EQ(std::get<std::string>(check_formula(box(inf, 2, 1), {}, 21)), "empty or not finite: inf x 2+1");
  // The width is fine here; an infinite depth alone is enough to reject the box.
  EXPECT_EQ(std::get<std::string>(check_formula(box(1, 2.5f, inf), {}, 21)),
            "empty or not finite: 1 x 2.5+inf");
  // The sizes are written out in full, never with an exponent.
  EXPECT_EQ(std::get<std::string>(check_formula(box(0, 1e20f, 1e-5f), {}, 21)),
            "empty or not finite: 0 x 100000000000000000000+0.00001");
  // The plus sign is a fixed part of the text, so a depth of minus infinity reads as "+-inf".
  EXPECT_EQ(std::get<std::string>(check_formula(box(std::nanf(""), 2, -inf), {}, 21)),
            "empty or not finite: NaN x 2+-inf");
}

TEST(FormulaCheck, WithoutATypesetterFormulasAreCountedButNotTypeset) {
  MathCounts counts = check_formulas(document_with_formulas(), "control_systems", LayOutFormula());
  EXPECT_EQ(counts.formulas, 2u);
  EXPECT_EQ(counts.typeset, 0u);
  EXPECT_EQ(counts.conditions, 4u);
  EXPECT_EQ(counts.conditions_with_typeset_math, 0u);
  // Without a typesetter nothing was tried, so no failure is listed, although the formulas and
  // conditions are still counted.
  EXPECT_TRUE(counts.failures.empty());
}

}  // namespace selftest_test
