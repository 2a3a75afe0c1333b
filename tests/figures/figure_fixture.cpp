/*
 * Runs the figure code against a pack loaded from inline JSON, in which one dispatch function
 * answers every procedure from state that the test sets beforehand. A request goes first to the
 * engine's solve and then to the figure entry, both using the same pack, and any procedure call
 * made on the way lands in that dispatch. The shared state holds the answer, the cost and the call
 * count, so a body must be in place before the first call. The other functions build and read
 * procedure values, or pick texts, classes and titles out of the finished figures by plain string
 * search.
 */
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

// Inputs of type "number" reach the body as doubles and "integer" ones as 64-bit integers, which
// is why number_arg accepts both. Each input of fig_plane is optional, so a test can supply just
// the vectors or matrices it wants drawn. A symbol used in a test's body or request must match its
// spelling here.
const char* const kFixturePack = R"json({
  "kinds": {"time": {"dim": ["0", "0", "1"], "unit": "s"}, "length": {"dim": ["0", "1"], "unit": "m"}},
  "relations": [],
  "procedures": [
    {"key": "fig_line", "name": "Line", "primary": "y", "native": true,
     "inputs": [{"symbol": "x", "kind": "number", "meaning": "the input", "type": "number"}],
     "outputs": [{"symbol": "y", "kind": "time", "meaning": "the output"},
                 {"symbol": "verdict", "kind": "text", "meaning": "the verdict"}]},
    {"key": "fig_poly", "name": "Poly", "primary": "num", "native": true,
     "inputs": [{"symbol": "x", "kind": "number", "meaning": "the input", "type": "number"}],
     "outputs": [{"symbol": "num", "kind": "number", "meaning": "numerator coefficients"}]},
    {"key": "fig_items", "name": "Items", "primary": "items", "native": true,
     "inputs": [{"symbol": "x", "kind": "number", "meaning": "the input", "type": "number"}],
     "outputs": [{"symbol": "items", "kind": "number", "meaning": "the items found"}]},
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
    {"key": "fig_roots", "name": "Roots", "primary": "p", "native": true,
     "inputs": [{"symbol": "k", "kind": "number", "meaning": "the gain", "type": "number"}],
     "outputs": [{"symbol": "p", "kind": "number", "meaning": "the pole"},
                 {"symbol": "z", "kind": "number", "meaning": "the zero"},
                 {"symbol": "g", "kind": "number", "meaning": "the loop gain"}]},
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
     "outputs": [{"symbol": "holds", "kind": "boolean", "meaning": "Whether both hold"}]},
    {"key": "fig_cross", "name": "Cross", "primary": "share", "native": true,
     "inputs": [{"symbol": "P1", "kind": "text", "meaning": "the first parent", "type": "text"},
                {"symbol": "P2", "kind": "text", "meaning": "the second parent", "type": "text"},
                {"symbol": "P3", "kind": "text", "meaning": "the third parent", "type": "text", "required": false}],
     "outputs": [{"symbol": "share", "kind": "number", "meaning": "Dominant share (of the offspring)"}]},
    {"key": "fig_word", "name": "Word", "primary": "score", "native": true,
     "inputs": [{"symbol": "word", "kind": "text", "meaning": "the word", "type": "text"}],
     "outputs": [{"symbol": "score", "kind": "time", "meaning": "Typing time"}]},
    {"key": "fig_words", "name": "Words", "primary": "score", "native": true,
     "inputs": [{"symbol": "first", "kind": "text", "meaning": "the first word", "type": "text"},
                {"symbol": "second", "kind": "text", "meaning": "the second word", "type": "text"},
                {"symbol": "third", "kind": "text", "meaning": "the third word", "type": "text", "required": false}],
     "outputs": [{"symbol": "score", "kind": "time", "meaning": "Typing time"}]},
    {"key": "fig_cipher", "name": "Cipher", "primary": "cipher", "native": true,
     "inputs": [{"symbol": "plain", "kind": "text", "meaning": "the plain text", "type": "text"},
                {"symbol": "rounds", "kind": "number", "meaning": "the rounds", "type": "integer", "required": false},
                {"symbol": "key", "kind": "text", "meaning": "the key", "type": "text", "required": false}],
     "outputs": [{"symbol": "note", "kind": "text", "meaning": "the note"},
                 {"symbol": "cipher", "kind": "text", "meaning": "the cipher text"}]},
    {"key": "fig_plane", "name": "Plane", "primary": "v", "native": true,
     "inputs": [{"symbol": "X", "kind": "number", "meaning": "the samples", "type": "matrix", "required": false},
                {"symbol": "S", "kind": "number", "meaning": "the centres", "type": "matrix", "required": false},
                {"symbol": "u", "kind": "length", "meaning": "a length", "type": "vector", "required": false},
                {"symbol": "t", "kind": "time", "meaning": "two times", "type": "vector", "required": false},
                {"symbol": "w", "kind": "number", "meaning": "the normal", "type": "vector", "required": false},
                {"symbol": "q", "kind": "number", "meaning": "a query", "type": "vector", "required": false},
                {"symbol": "den", "kind": "number", "meaning": "Denominator coefficients, highest power first",
                 "type": "vector", "required": false},
                {"symbol": "b", "kind": "number", "meaning": "the offset", "type": "number", "required": false},
                {"symbol": "E", "kind": "text", "meaning": "the links", "type": "edges", "required": false}],
     "outputs": [{"symbol": "v", "kind": "length", "meaning": "the result"}]}]})json";

// Serves all the procedures of the pack; the body tells them apart by key.
core::ProcedureOutcome fixture_dispatch(std::string_view key, const core::ProcedureArgs& args) {
  FixtureState& state = fixture();
  // Counted before any work is charged, so a call that is later declined still counts.
  ++state.calls;
  // Without a programmed charge a call costs 3000 steps. A charge sees the arguments, so the cost
  // can differ from one sample of a sweep to the next.
  const std::uint64_t steps = state.charge ? state.charge(args) : 3000;
  for (std::uint64_t i = 0; i < steps; ++i) {
    // The first refused step ends the call as declined and the body never runs. With a charge of
    // 5000 and a refusal at step 4001, the loop stops there and no answer is produced.
    if (!rt::work_step().ok()) return core::ProcedureDeclined{};
  }
  // An empty body would throw std::bad_function_call here; unlike the charge, it has no default.
  return state.body(key, args);
}

}  // namespace

FixtureState& fixture() {
  // One object for the whole process: whatever a test sets stays in force until something resets
  // it.
  static FixtureState state;
  return state;
}

const core::Pack& fixture_pack() {
  // Loaded once, on the first call, and shared afterwards, so returned references stay valid
  // between tests.
  static const core::Pack pack = [] {
    core::OrError<core::Pack> loaded = core::load_pack_from_text(kFixturePack);
    // An ASSERT would not compile here, because it returns void from a lambda that returns a Pack.
    EXPECT_TRUE(loaded.ok()) << loaded.error().message;
    core::Pack built = std::move(loaded).value();
    // The JSON can't carry a function, so the dispatch is attached after loading and before the
    // pack becomes const.
    built.dispatch = fixture_dispatch;
    return built;
  }();
  return pack;
}

double number_arg(const core::ProcedureArgs& args, const std::string& name) {
  const rt::TypedInput& input = args.at(name);
  if (const auto* x = std::get_if<double>(&input)) return *x;
  // Reached when the input is not a double; anything but an integer then throws
  // std::bad_variant_access. An integer 3 comes back as 3.0.
  return static_cast<double>(std::get<std::int64_t>(input));
}

json::Value number_json(double x) {
  return json::Value::number(rt::float_repr(x));
}

core::ProcedureOutcome done(std::vector<std::pair<std::string, json::Value>> items) {
  return core::ProcedureDone{std::move(items), 0.0};
}

// The call count is not reset in between, so it covers the solve and the figures together. The
// solve's own answer is dropped.
std::string solve_then_figures(std::string_view request) {
  core::engine_solve_json(fixture_pack(), request);
  // The figure entry takes the function that yields the pack, while the solve takes the pack
  // itself.
  return figure_entry(fixture_pack, request);
}

FigureList figures_after_solve(std::string_view request) {
  core::engine_solve_json(fixture_pack(), request);
  // Must stand between the two calls: earlier it would let the solve's calls in, later it would
  // wipe out the figures' own.
  fixture().calls = 0;
  return parsed_figures(figure_entry(fixture_pack, request));
}

FigureList parsed_figures(std::string_view figures_json) {
  FigureList figures;
  const json::Value list = json::read(figures_json).value();
  for (const json::Value& item : list.items()) {
    // The values follow the field order of FigureRecord. The lookups are used unchecked, so each
    // item must have all four keys.
    figures.push_back({item.find("slug")->as_string(), item.find("title")->as_string(),
                       item.find("svg")->as_string(), item.find("caption")->as_string()});
  }
  return figures;
}

// The reference points into args and must not outlive it.
const std::string& text_arg(const core::ProcedureArgs& args, const std::string& name) {
  return std::get<std::string>(args.at(name));
}

bool has_xml_forbidden_char(std::string_view svg) {
  for (std::size_t i = 0; i < svg.size(); ++i) {
    // Where char is signed, a UTF-8 byte such as 0xE2 would be negative and pass for a control
    // character without this cast.
    const auto c = static_cast<unsigned char>(svg[i]);
    if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') return true;
    // These are the UTF-8 forms of U+FFFE and U+FFFF. Near the end substr returns fewer than three
    // bytes, which simply don't match.
    if (svg.substr(i, 3) == "\xEF\xBF\xBE" || svg.substr(i, 3) == "\xEF\xBF\xBF") return true;
  }
  return false;
}

std::vector<std::string> svg_texts_after(std::string_view svg, std::string_view opening) {
  std::vector<std::string> texts;
  for (std::size_t at = svg.find(opening); at != std::string_view::npos; at = svg.find(opening, at + 1)) {
    const std::size_t start = at + opening.size();
    // The text runs to the next '<', or to the end if there is none. If the opening stops before
    // the tag's '>', the remaining attributes come along: '<text class="obp-ht"' yields ' x="5">3'
    // for a cell showing 3.
    texts.emplace_back(svg.substr(start, svg.find('<', start) - start));
  }
  return texts;
}

std::vector<std::string> bar_classes(std::string_view svg) {
  std::vector<std::string> classes;
  const std::string_view opening = "<rect class=\"";
  for (std::size_t at = svg.find(opening); at != std::string_view::npos; at = svg.find(opening, at + 1)) {
    const std::size_t start = at + opening.size();
    const std::string_view name = svg.substr(start, svg.find('"', start) - start);
    // Rects of other classes, such as obp-hp, are skipped. A legend swatch drawn with a bar class
    // is listed as well.
    if (name.starts_with("obp-b")) classes.emplace_back(name);
  }
  return classes;
}

// The pointer leads into the list, so the list must be kept in a variable while the result is
// used. Matching is case-sensitive, and an empty part matches the first figure.
const FigureRecord* titled(const FigureList& figures, std::string_view part) {
  for (const FigureRecord& figure : figures) {
    if (figure.title.find(part) != std::string::npos) return &figure;
  }
  return nullptr;
}

}  // namespace ob::figures::test
