/*
 * Checks how a procedure key becomes a run body: the lookup finds the key's entry, absent optional
 * inputs are filled with defaults, and the body gets the values in declared order or the run
 * declines. Most default checks go through a body that records its inputs as text in one shared
 * global, which the runner clears before each call. The remaining tests compare the declared table
 * with the topic bodies and with the model's pack, hold the repeated run to its own work budget,
 * and compare the JSON entry's error messages with texts built from the pack.
 */
#include "framework/dispatcher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <thread>

#include "core/solve_json.h"
#include "framework/body_registry.h"
#include "framework/model_record.h"
#include "json/reader.h"
#include "numerics/certified_work.h"
#include "procedures/topic_bodies.h"
#include "runtime/text_forms.h"
#include "runtime/work_meter.h"

namespace ob::control {
namespace {

using rt::PyValue;

// The repr of the inputs the recording body was last called with.
std::string g_inputs_seen;

// Assigns the text rather than appending to it, so when the check runs the body a second time the
// global still holds one list. The result depends on the input count alone, so both runs agree.
rt::PyResult recording_body(const rt::ValueList& inputs) {
  g_inputs_seen = rt::value_repr(rt::make_list(inputs));
  return rt::make_dict({{rt::make_str("n"), PyValue::from_int(static_cast<std::int64_t>(inputs.size()))}});
}

// EXPECT_NE records a failure but does not stop the test, so an unknown key must still yield an
// empty span here instead of a dereferenced null.
std::span<const DeclaredInput> inputs_of(std::string_view key) {
  const ProcedureEntry* entry = find_procedure_entry(key);
  EXPECT_NE(entry, nullptr) << key;
  return entry != nullptr ? entry->declared->inputs : std::span<const DeclaredInput>();
}

// Returns the recorded repr, or "declined", which cannot be mistaken for a repr because a list's
// text starts with a bracket. Clearing first keeps an earlier call's inputs from passing as this
// one's.
std::string run_recording(std::string_view key, core::ProcedureArgs args) {
  g_inputs_seen.clear();
  const core::ProcedureOutcome outcome = run_procedure(recording_body, inputs_of(key), args);
  if (std::holds_alternative<core::ProcedureDeclined>(outcome)) return "declined";
  EXPECT_EQ(std::get<core::ProcedureDone>(outcome).residual, 0.0);
  return g_inputs_seen;
}

TEST(Dispatcher, FillsDefaultsOfAbsentOptionalInputs) {
  const rt::TypedInput vector(rt::Vector{1.0});
  // Only num and den are given, so the third value, 1.0, is the declared default; the next call
  // gives A as 2.5 and that replaces it.
  EXPECT_EQ(run_recording("ctrl_dc_gain", {{"num", vector}, {"den", vector}}), "[[1.0], [1.0], 1.0]");
  EXPECT_EQ(run_recording("ctrl_dc_gain", {{"num", vector}, {"den", vector}, {"A", rt::TypedInput(2.5)}}),
            "[[1.0], [1.0], 2.5]");
  // Three inputs are absent here: two arrive as None and the last as its default string, so the
  // body still gets all five positions.
  EXPECT_EQ(run_recording("ctrl_feedback_connection", {{"num_g", vector}, {"den_g", vector}}),
            "[[1.0], [1.0], None, None, 'negative']");
  EXPECT_EQ(run_recording("ctrl_second_order_params", {{"den", rt::TypedInput(rt::Vector{1, 2, 3})}}),
            "[[1.0, 2.0, 3.0], None]");
  EXPECT_EQ(run_recording("ctrl_lag_design", {{"beta", rt::TypedInput(2.0)}, {"w_c", rt::TypedInput(1.0)}}),
            "[2.0, 1.0, 10.0]");
  // The kinds survive the filling: the double shows as 2.0 and the 64-bit integer as 3, not 3.0.
  EXPECT_EQ(
      run_recording("ctrl_pade", {{"theta", rt::TypedInput(2.0)}, {"n", rt::TypedInput(std::int64_t{3})}}),
      "[2.0, 3]");
}

TEST(Dispatcher, MissingRequiredInputDeclines) {
  const rt::TypedInput matrix(rt::Matrix{{1.0}});
  core::ProcedureArgs args{
      {"A", matrix}, {"B", rt::TypedInput(rt::Vector{1.0})}, {"Q", matrix}, {"R", rt::TypedInput(1.0)}};
  // The full set must run first, so that the decline below can only come from the erased R. The
  // runner takes its arguments by value, which leaves this map whole for the erase.
  EXPECT_EQ(run_recording("ctrl_lqr", args), "[[[1.0]], [1.0], [[1.0]], 1.0]");
  args.erase("R");
  EXPECT_EQ(run_recording("ctrl_lqr", args), "declined");
}

TEST(Dispatcher, UnknownKeysAndKeysWithoutBodiesDecline) {
  // Near misses of a real key: ctrl_lqr in capitals and with one letter added, so neither case
  // folding nor prefix matching may find an entry.
  for (const char* key : {"CTRL_LQR", "ctrl_lqrx", "ctrl_abcde", "", "ctrl_nope"}) {
    EXPECT_EQ(find_procedure_entry(key), nullptr) << key;
    EXPECT_TRUE(std::holds_alternative<core::ProcedureDeclined>(dispatch_procedure(key, {}))) << key;
  }
  for (const DeclaredProcedure& declared : declared_procedures()) {
    const ProcedureEntry* entry = find_procedure_entry(declared.key);
    ASSERT_NE(entry, nullptr);
    // A declared key may have no body yet still has an entry, so a lookup that succeeds does not
    // mean the procedure can run.
    if (entry->body == nullptr) {
      EXPECT_TRUE(std::holds_alternative<core::ProcedureDeclined>(dispatch_procedure(declared.key, {})));
    }
  }
}

TEST(Dispatcher, EveryTopicBodyNamesOneDeclaredKey) {
  std::set<std::string_view> seen;
  // The braced list deduces a single function pointer type, so a new topic's function needs the
  // same signature as the others. It must also be added here, or its bodies go unchecked.
  for (auto topic :
       {compensators_bodies, design_bodies, discretization_bodies, estimation_bodies,
        frequency_response_bodies, identification_bodies, modelling_bodies, optimal_control_bodies,
        pid_tuning_bodies, root_locus_bodies, stability_bodies, state_space_bodies, steady_state_error_bodies,
        time_delay_bodies, time_response_bodies, transfer_functions_bodies}) {
    for (const BodyEntry& entry : topic()) {
      EXPECT_NE(find_procedure_entry(entry.key), nullptr) << entry.key;
      // The set is shared by all the topics, so a key given a body in two different topics fails
      // just as one repeated within a topic does.
      EXPECT_TRUE(seen.insert(entry.key).second) << entry.key << " has two bodies";
      EXPECT_NE(entry.body, nullptr) << entry.key;
    }
  }
}

// The generated table and the pack are assembled from the same files by different readers: every
// pack procedure has its entry, with the same inputs in the same order, and a default that suits
// its input (a float for a number, one of the choices for a choice).
TEST(Dispatcher, EveryPackProcedureHasItsDeclaredInputs) {
  const core::Pack& pack = model();
  // A fixed count: adding or removing a declared procedure means changing this number too.
  EXPECT_EQ(declared_procedures().size(), 97u);
  EXPECT_EQ(pack.procedures.size(), declared_procedures().size());
  for (const DeclaredProcedure& declared : declared_procedures()) {
    const core::ProcedureSpec* spec = core::find_procedure(pack.procedures, declared.key);
    ASSERT_NE(spec, nullptr) << declared.key;
    // Must be an ASSERT, because the loop below indexes the pack's inputs by the declared count.
    ASSERT_EQ(spec->inputs.size(), declared.inputs.size()) << declared.key;
    for (std::size_t i = 0; i < declared.inputs.size(); ++i) {
      const core::InputSpec& input = spec->inputs[i];
      const DeclaredInput& entry = declared.inputs[i];
      EXPECT_EQ(input.symbol, entry.name) << declared.key;
      EXPECT_EQ(input.required, entry.when_absent == WhenAbsent::Required) << declared.key;
      if (entry.when_absent == WhenAbsent::Float) {
        EXPECT_EQ(input.type, "number") << declared.key;
      }
      if (entry.when_absent == WhenAbsent::Str) {
        EXPECT_EQ(input.type, "choice") << declared.key;
        EXPECT_NE(std::ranges::find(input.choices, entry.text), input.choices.end()) << declared.key;
      }
    }
  }
}

// Swaps its arguments so that the result shows which input landed in which parameter: 1 and 'x'
// come back as ['x', 1].
rt::PyResult two_inputs(const PyValue& a, const PyValue& b) {
  return rt::make_list({b, a});
}

// A body whose certified work takes more than half a request's budget.
rt::PyResult costly_body(const rt::ValueList&) {
  // Three quarters of the budget: one run fits, but two on a shared budget would need one and a
  // half times it. With a budget of 100, each run charges 75 and both together 150.
  OB_CHECK(charge_certified_work(kRequestWorkBudget / 2 + kRequestWorkBudget / 4));
  return rt::make_dict({{rt::make_str("n"), PyValue::from_int(1)}});
}

// The check's re-run is held to a budget of its own, as the first run is: it answers as the
// first run did, never refused for the work that run took.
TEST(Dispatcher, TheChecksRerunHasTheBudgetOfTheFirstRun) {
  const rt::RequestWork request;
  const core::ProcedureOutcome outcome =
      run_procedure(costly_body, inputs_of("ctrl_dc_gain"),
                    {{"num", rt::TypedInput(rt::Vector{1.0})}, {"den", rt::TypedInput(rt::Vector{1.0})}});
  ASSERT_TRUE(std::holds_alternative<core::ProcedureDone>(outcome));
  EXPECT_EQ(std::get<core::ProcedureDone>(outcome).residual, 0.0);
}

TEST(ProcedureBody, WithInputsPassesTheInputsInOrder) {
  const ProcedureBody body = with_inputs<two_inputs>;
  const rt::PyResult result = body({PyValue::from_int(1), rt::make_str("x")});
  EXPECT_EQ(rt::value_repr(result.value()), "['x', 1]");
}

TEST(ModelRecord, OneRecordForAllThreadsWithTheDispatcher) {
  // Each thread writes its own element and both are joined before the reads, so the array needs no
  // lock.
  const core::Pack* seen[2] = {nullptr, nullptr};
  std::thread first([&] { seen[0] = &model(); });
  std::thread second([&] { seen[1] = &model(); });
  first.join();
  second.join();
  EXPECT_EQ(seen[0], seen[1]);
  EXPECT_EQ(seen[0], &model());
  EXPECT_EQ(model().dispatch, &dispatch_procedure);
}

// The request must be one that is answered with a message, since the found member is dereferenced
// directly.
std::string solve_message(std::string_view request) {
  return json::read(core::engine_solve_json(model(), request))->find("message")->as_string();
}

// The model record answers bad requests through the JSON solve entry with their fixed messages.
TEST(ModelRecord, SolveEntryAnswersBadRequests) {
  // The expected texts are built from the pack's own meanings and example, so rewording those does
  // not break the test; the names A, B and alpha are spelled out below and do have to match.
  const core::ProcedureSpec& ackermann = *core::find_procedure(model().procedures, "ctrl_ackermann");
  std::string takes;
  std::string meanings;
  for (std::size_t i = 0; i < ackermann.inputs.size(); ++i) {
    takes += (i > 0 ? ", " : "") + ackermann.inputs[i].symbol + " (" + ackermann.inputs[i].meaning + ")";
    meanings += (i > 0 ? "; " : "") + ackermann.inputs[i].meaning;
  }
  EXPECT_EQ(solve_message(R"({"key":"ctrl_nope","inputs":{}})"), "unknown capability 'ctrl_nope'");
  EXPECT_EQ(
      solve_message(R"({"key":"ctrl_ackermann","inputs":{}})"),
      "ctrl_ackermann needs A, B, alpha (" + meanings + "). Example: " + ackermann.structured_example + ".");
  // A, B and alpha are missing here as well, yet the unknown name K is what gets reported: that
  // check takes precedence over the one for missing inputs.
  EXPECT_EQ(solve_message(R"({"key":"ctrl_ackermann","inputs":{"K":"1"}})"),
            "'K' is not an input of ctrl_ackermann. It takes: " + takes + ".");
}

}  // namespace
}  // namespace ob::control
