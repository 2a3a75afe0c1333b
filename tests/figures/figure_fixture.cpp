#include "figure_fixture.h"

#include <gtest/gtest.h>

#include <variant>

#include "core/solve_json.h"
#include "figures/figure_entry.h"
#include "json/reader.h"
#include "runtime/text_forms.h"
#include "runtime/work_meter.h"

namespace ob::figures::test {
namespace {

const char* const kFixturePack = R"json({
  "kinds": {"time": {"dim": ["0", "0", "1"], "unit": "s"}},
  "relations": [],
  "procedures": [
    {"key": "fig_line", "name": "Line", "primary": "y", "native": true,
     "inputs": [{"symbol": "x", "kind": "number", "meaning": "the input", "type": "number"}],
     "outputs": [{"symbol": "y", "kind": "time", "meaning": "the output"},
                 {"symbol": "verdict", "kind": "text", "meaning": "the verdict"}]},
    {"key": "fig_count", "name": "Count", "primary": "y", "native": true,
     "inputs": [{"symbol": "n", "kind": "number", "meaning": "the count", "type": "integer"}],
     "outputs": [{"symbol": "y", "kind": "number", "meaning": "the flag"}]},
    {"key": "fig_mode", "name": "Mode", "primary": "y", "native": true,
     "inputs": [{"symbol": "mode", "kind": "text", "meaning": "Controller type", "type": "choice",
                 "choices": ["P", "PI", "PID"]}],
     "outputs": [{"symbol": "y", "kind": "number", "meaning": "proportional gain"}]},
    {"key": "fig_root", "name": "Root", "primary": "p", "native": true,
     "inputs": [{"symbol": "k", "kind": "number", "meaning": "the gain", "type": "number"}],
     "outputs": [{"symbol": "p", "kind": "number", "meaning": "the pole"},
                 {"symbol": "rho", "kind": "number", "meaning": "spectral radius"}]},
    {"key": "fig_pair", "name": "Pair", "primary": "verdict", "native": true,
     "inputs": [{"symbol": "a", "kind": "number", "meaning": "the first", "type": "number"},
                {"symbol": "b", "kind": "number", "meaning": "the second", "type": "number"}],
     "outputs": [{"symbol": "verdict", "kind": "text", "meaning": "the verdict"}]},
    {"key": "fig_matrix", "name": "Matrix", "primary": "P", "native": true,
     "inputs": [{"symbol": "x", "kind": "number", "meaning": "the input", "type": "number"}],
     "outputs": [{"symbol": "P", "kind": "number", "meaning": "solution P"},
                 {"symbol": "positive_definite", "kind": "boolean", "meaning": "true when P is positive definite"}]},
    {"key": "fig_xor", "name": "Xor", "primary": "y", "native": true,
     "inputs": [{"symbol": "bits", "kind": "text", "meaning": "the assignment", "type": "text"}],
     "outputs": [{"symbol": "y", "kind": "boolean", "meaning": "Odd parity (of the ones)"}]},
    {"key": "fig_holds", "name": "Holds", "primary": "holds", "native": true,
     "inputs": [{"symbol": "f", "kind": "text", "meaning": "the formula", "type": "text"}],
     "outputs": [{"symbol": "holds", "kind": "boolean", "meaning": "Whether it holds"}]},
    {"key": "fig_holds2", "name": "Both hold", "primary": "holds", "native": true,
     "inputs": [{"symbol": "f", "kind": "text", "meaning": "the first formula", "type": "text"},
                {"symbol": "g", "kind": "text", "meaning": "the second formula", "type": "text"}],
     "outputs": [{"symbol": "holds", "kind": "boolean", "meaning": "Whether both hold"}]}]})json";

core::ProcedureOutcome fixture_dispatch(std::string_view key, const core::ProcedureArgs& args) {
  FixtureState& state = fixture();
  ++state.calls;
  const std::uint64_t steps = state.charge ? state.charge(args) : 3000;
  for (std::uint64_t i = 0; i < steps; ++i) {
    if (!rt::work_step().ok()) return core::ProcedureDeclined{};
  }
  return state.body(key, args);
}

}  // namespace

FixtureState& fixture() {
  static FixtureState state;
  return state;
}

const core::Pack& fixture_pack() {
  static const core::Pack pack = [] {
    core::OrError<core::Pack> loaded = core::load_pack_from_text(kFixturePack);
    EXPECT_TRUE(loaded.ok()) << loaded.error().message;
    core::Pack built = std::move(loaded).value();
    built.dispatch = fixture_dispatch;
    return built;
  }();
  return pack;
}

double number_arg(const core::ProcedureArgs& args, const std::string& name) {
  const rt::TypedInput& input = args.at(name);
  if (const auto* x = std::get_if<double>(&input)) return *x;
  return static_cast<double>(std::get<std::int64_t>(input));
}

json::Value number_json(double x) { return json::Value::number(rt::float_repr(x)); }

core::ProcedureOutcome done(std::vector<std::pair<std::string, json::Value>> items) {
  return core::ProcedureDone{std::move(items), 0.0};
}

std::string solve_then_figures(std::string_view request) {
  core::engine_solve_json(fixture_pack(), request);
  return figure_entry(fixture_pack, request);
}

FigureList parsed_figures(std::string_view figures_json) {
  FigureList figures;
  const json::Value list = json::read(figures_json).value();
  for (const json::Value& item : list.items()) {
    figures.push_back({item.find("slug")->as_string(), item.find("title")->as_string(), item.find("svg")->as_string(),
                       item.find("caption")->as_string()});
  }
  return figures;
}

}  // namespace ob::figures::test
