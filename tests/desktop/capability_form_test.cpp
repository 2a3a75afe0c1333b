// The capability form: one field per declared input, prefilled with the worked example.

#include "bridge/capability_form.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/pack.h"

namespace capability_form_test {

using namespace ob::desktop;
using ob::core::InputSpec;

// Builds one declared input for the fixture. An input is required with no choices unless the
// caller says otherwise, and its meaning is derived from the symbol, so theta gets "meaning of
// theta" and a test can tell whose meaning reached a field.
InputSpec input(std::string symbol, std::string type, std::string kind, bool required = true,
                std::vector<std::string> choices = {}) {
  InputSpec spec;
  spec.symbol = std::move(symbol);
  // Reads spec.symbol because the symbol parameter has already been moved from; this line has to
  // stay after the move.
  spec.meaning = "meaning of " + spec.symbol;
  spec.type = std::move(type);
  spec.kind = std::move(kind);
  spec.required = required;
  spec.choices = std::move(choices);
  return spec;
}

// Returns a fresh pack on each call, with two procedures and one relation. The tests pass it as a
// temporary that dies at the end of the statement, so a form that referred back into it would
// dangle in the checks that follow.
ob::core::Pack fixture_pack() {
  ob::core::Pack pack;
  // The only kind registered here. "number" and "angular_frequency" are used below without an
  // entry, which gives the tests kinds that have no unit to fall back on.
  pack.kinds["time"] = ob::core::KindSpec{"time", "s", {}, false};
  ob::core::ProcedureSpec pade;
  pade.key = "ctrl_pade";
  pade.inputs = {input("theta", "number", "number"), input("n", "integer", "number")};
  ob::core::ProcedureSpec feedback;
  feedback.key = "ctrl_feedback_connection";
  // The order matters, since the tests index the fields by position. T has an empty type and delay
  // shares its kind, so the pair shows the type default and the unit fallback against an example's
  // own unit.
  feedback.inputs = {input("num_g", "vector", "number"), input("den_g", "vector", "number"),
                     input("sign", "choice", "number", false, {"negative", "positive"}),
                     input("T", "", "time", false), input("delay", "number", "time", false)};
  pack.procedures = {pade, feedback};
  ob::core::RelationSpec relation;
  relation.key = "rel_speed";
  relation.lhs = "v";
  ob::core::SymbolSpec v;
  v.name = "v";
  // v has no description, so its field's meaning comes from the kind with the underscore turned
  // into a space: "angular frequency".
  v.kind = "angular_frequency";
  ob::core::SymbolSpec t;
  t.name = "t";
  t.kind = "time";
  t.desc = "elapsed time";
  // Having a default, even an empty one, is what makes t optional in the form; v has none and
  // stays required.
  t.default_value = ob::core::SymbolDefault{};
  relation.symbols = {v, t};
  pack.relations = {relation};
  return pack;
}

TEST(CapabilityForm, PrefillsEveryDeclaredInputFromTheWorkedExample) {
  CapData pade;
  // Lists n before theta, the reverse of the pack, so fields built in the example's order would
  // fail the checks below.
  pade.example = {{"n", {"1", ""}}, {"theta", {"2", ""}}};
  std::optional<CapabilityForm> form = build_capability_form(fixture_pack(), &pade, "ctrl_pade");
  ASSERT_TRUE(form.has_value());
  EXPECT_EQ(form->key, "ctrl_pade");
  EXPECT_EQ(form->model_id, "control_systems");
  EXPECT_FALSE(form->chooses_target);
  EXPECT_FALSE(form->target.has_value());
  EXPECT_FALSE(form->example_target.has_value());
  // Asserted, not just expected, because indexing a shorter list below would be undefined
  // behaviour.
  ASSERT_EQ(form->fields.size(), 2u);
  const InputField& theta = form->fields[0];  // the pack's order, not the example's
  EXPECT_EQ(theta.symbol, "theta");
  EXPECT_EQ(theta.meaning, "meaning of theta");
  EXPECT_EQ(theta.type, "number");
  EXPECT_EQ(theta.kind_unit, "");
  EXPECT_EQ(theta.value, "2");
  EXPECT_EQ(theta.example_value, "2");
  EXPECT_EQ(theta.unit, "");
  EXPECT_TRUE(theta.required);
  EXPECT_EQ(form->fields[1].symbol, "n");
  EXPECT_EQ(form->fields[1].type, "integer");
  EXPECT_EQ(form->fields[1].value, "1");
}

TEST(CapabilityForm, FallsBackToTheKindsUnitAndLeavesUnexampledInputsEmpty) {
  CapData feedback;
  // T and sign are left out on purpose: both get an empty value, yet T still shows the unit "s" of
  // its kind.
  feedback.example = {{"num_g", {"10", ""}}, {"den_g", {" 1, 2, 0 ", ""}}, {"delay", {"3", "ms"}}};
  std::optional<CapabilityForm> form =
      build_capability_form(fixture_pack(), &feedback, "ctrl_feedback_connection");
  ASSERT_TRUE(form.has_value());
  ASSERT_EQ(form->fields.size(), 5u);
  EXPECT_EQ(form->fields[1].value, " 1, 2, 0 ");  // copied exactly
  const InputField& sign = form->fields[2];
  EXPECT_EQ(sign.value, "");
  EXPECT_EQ(sign.choices, (std::vector<std::string>{"negative", "positive"}));
  EXPECT_FALSE(sign.required);
  const InputField& period = form->fields[3];
  EXPECT_EQ(period.type, "number");  // an empty type reads as a number
  EXPECT_EQ(period.kind_unit, "s");
  EXPECT_EQ(period.value, "");
  EXPECT_EQ(period.unit, "s");
  EXPECT_EQ(period.example_unit, "s");
  const InputField& delay = form->fields[4];
  EXPECT_EQ(delay.value, "3");
  EXPECT_EQ(delay.unit, "ms");  // the example's own unit wins
  EXPECT_EQ(delay.example_unit, "ms");
}

TEST(CapabilityForm, WithoutADocumentEntryEveryFieldStartsEmpty) {
  std::optional<CapabilityForm> form = build_capability_form(fixture_pack(), nullptr, "ctrl_pade");
  ASSERT_TRUE(form.has_value());
  for (const InputField& field : form->fields) EXPECT_EQ(field.value, "") << field.symbol;
}

TEST(CapabilityForm, AKeyThePackDoesNotDeclareHasNoForm) {
  EXPECT_FALSE(build_capability_form(fixture_pack(), nullptr, "ctrl_unknown").has_value());
  // Keys match by exact case, so the upper-case spelling of a declared key finds nothing.
  EXPECT_FALSE(build_capability_form(fixture_pack(), nullptr, "CTRL_PADE").has_value());
  EXPECT_EQ(kind_unit(fixture_pack(), "time"), "s");
  EXPECT_EQ(kind_unit(fixture_pack(), "number"), "");
}

// A relation can be solved for one of its symbols, so every symbol gets a field, and with no
// document entry the target starts as the left-hand side, v.
TEST(CapabilityForm, ARelationFormChoosesItsTarget) {
  std::optional<CapabilityForm> form = build_capability_form(fixture_pack(), nullptr, "rel_speed");
  ASSERT_TRUE(form.has_value());
  EXPECT_TRUE(form->chooses_target);
  EXPECT_EQ(form->target, "v");
  EXPECT_EQ(form->example_target, "v");
  ASSERT_EQ(form->fields.size(), 2u);
  EXPECT_EQ(form->fields[0].meaning, "angular frequency");
  EXPECT_TRUE(form->fields[0].required);
  EXPECT_EQ(form->fields[1].meaning, "elapsed time");
  EXPECT_FALSE(form->fields[1].required);
  EXPECT_EQ(form->fields[1].unit, "s");

  CapData named;
  named.target = "t";
  EXPECT_EQ(build_capability_form(fixture_pack(), &named, "rel_speed")->target, "t");
  // A target that is not one of the relation's symbols falls back to the left-hand side instead of
  // leaving the form without one.
  named.target = "not_a_symbol";
  EXPECT_EQ(build_capability_form(fixture_pack(), &named, "rel_speed")->target, "v");
}

// Goes through the overload that takes only a key, so it checks the program's own data, not the
// fixture.
TEST(BuiltInCapabilityForm, EveryIndexedCapabilityHasOne) {
  std::optional<CapabilityForm> form = capability_form("ctrl_pade");
  ASSERT_TRUE(form.has_value());
  ASSERT_EQ(form->fields.size(), 2u);
  EXPECT_EQ(form->fields[1].type, "integer");
  EXPECT_FALSE(capability_form("ctrl_nothing").has_value());
}

}  // namespace capability_form_test
