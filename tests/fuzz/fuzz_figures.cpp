// The figure entry of the built-in model, called as the desktop calls it: the JSON solve entry
// first (it leaves the answer in this thread's cache), then the figure entry on the same text.
// Three in four mutations are structure-aware: a well-formed request for a capability whose
// input values change (structured_requests.h), or whose figure members "target", "budget" and
// "ms" are set, changed or dropped; the fourth is libFuzzer's own byte mutation, so raw texts
// reach the entry too. Whatever the text, the entry must answer with a JSON array of at most
// four figures, each with a slug, a title, a caption and a well-formed SVG document.
//
// The figures' 250 ms window would make a run depend on the machine's speed (and on the
// sanitizers' cost): the figure clock here advances 2 ms at each reading instead, so the
// window closes after a fixed number of readings and every input replays the same way.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "core/solve_json.h"
#include "figures/document/svg_document.h"
#include "figures/figure_entry.h"
#include "figures/sampling/figure_clock.h"
#include "framework/model_record.h"
#include "json/reader.h"
#include "json/writer.h"
#include "structured_requests.h"
#include "xml_check.h"

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t max_size);

namespace {

using ob::core::ProcedureSpec;
using ob::fuzz::below;
using ob::fuzz::one_in;
using ob::fuzz::Random;
using ob::json::Value;

constexpr std::array<std::string_view, 3> kFigureMembers = {"target", "budget", "ms"};

std::uint64_t ticking_clock() {
  static std::uint64_t now = 0;
  return now += 2000;
}

// Sample counts around the entry's clamp to 1..400 and past 64 bits; none is a JSON error.
constexpr const char* kBudgetTexts[] = {"0",
                                        "1",
                                        "2",
                                        "7",
                                        "40",
                                        "399",
                                        "400",
                                        "401",
                                        "-1",
                                        "1.5",
                                        "1e2",
                                        "18446744073709551615",
                                        "18446744073709551616"};
// Milliseconds per solve: tiny, ordinary, huge, subnormal, zero and negative.
constexpr const char* kMsTexts[] = {"0.001",  "0.5", "1",  "16", "450",   "1e308",
                                    "5e-324", "0",   "-0", "-3", "1e-310"};

Value target_value(Random& random, const ProcedureSpec& procedure) {
  if (!procedure.outputs.empty() && !one_in(random, 4)) {
    return Value::string(procedure.outputs[below(random, procedure.outputs.size())].symbol);
  }
  if (!procedure.inputs.empty() && one_in(random, 2)) {
    return Value::string(procedure.inputs[below(random, procedure.inputs.size())].symbol);
  }
  return one_in(random, 2) ? Value() : Value::string("\u03b6 nope");
}

Value figure_member_value(Random& random, const ProcedureSpec& procedure, std::string_view member) {
  if (one_in(random, 8)) return ob::fuzz::any_number(random);
  if (member == "target") return target_value(random, procedure);
  if (member == "budget") return Value::number(kBudgetTexts[below(random, std::size(kBudgetTexts))]);
  return Value::number(kMsTexts[below(random, std::size(kMsTexts))]);
}

void mutate_figure_member(Random& random, const ProcedureSpec& procedure, Value& request) {
  const std::string_view member = kFigureMembers[below(random, kFigureMembers.size())];
  if (request.find(member) != nullptr && one_in(random, 3)) {
    std::erase_if(request.members(), [&](const auto& pair) { return pair.first == member; });
  } else {
    request.set(std::string(member), figure_member_value(random, procedure, member));
  }
}

// The capability of a well-formed request whose other members are figure members.
const ProcedureSpec* figure_procedure(const Value& request) {
  const ProcedureSpec* procedure = ob::fuzz::declared_procedure(request);
  if (procedure == nullptr) return nullptr;
  for (const auto& [name, value] : request.members()) {
    if (name != "key" && name != "inputs" &&
        std::find(kFigureMembers.begin(), kFigureMembers.end(), name) == kFigureMembers.end()) {
      return nullptr;
    }
  }
  return procedure;
}

[[noreturn]] void fail(const char* what, std::string_view figures) {
  std::fprintf(stderr, "figure entry: %s: %.*s\n", what,
               static_cast<int>(figures.size() > 4000 ? 4000 : figures.size()), figures.data());
  std::abort();
}

void check_figures(std::string_view figures) {
  const std::optional<Value> list = ob::json::read(figures);
  if (!list || !list->is_array()) fail("not a JSON array", figures);
  if (list->items().size() > ob::figures::kMostFigures) fail("more figures than the most", figures);
  for (const Value& figure : list->items()) {
    for (const char* member : {"slug", "title", "svg", "caption"}) {
      const Value* found = figure.is_object() ? figure.find(member) : nullptr;
      if (found == nullptr || !found->is_string() || found->as_string().empty())
        fail("a member missing or empty", figures);
    }
    const std::string fault = ob::test::xml_fault(figure.find("svg")->as_string());
    if (!fault.empty()) fail(fault.c_str(), figures);
  }
}

}  // namespace

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t max_size,
                                               unsigned int seed) {
  Random random(seed);
  if (one_in(random, 4)) return LLVMFuzzerMutate(data, size, max_size);
  std::optional<Value> request = ob::json::read(std::string_view(reinterpret_cast<const char*>(data), size));
  const ProcedureSpec* procedure = request ? figure_procedure(*request) : nullptr;
  if (procedure == nullptr || one_in(random, 20)) {
    request = ob::fuzz::fresh_request(random);
  } else if (one_in(random, 4)) {
    mutate_figure_member(random, *procedure, *request);
  } else {
    ob::fuzz::mutate_inputs(random, *procedure, *request->find("inputs"));
  }
  return ob::fuzz::put_text(ob::json::write(*request), data, size, max_size);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const auto* const clock = new ob::figures::ScopedFigureClock(ticking_clock);  // for the whole run
  (void)clock;
  const std::string_view request(reinterpret_cast<const char*>(data), size);
  ob::core::engine_solve_json(ob::control::model(), request);
  check_figures(ob::figures::figure_entry(ob::control::model, request));
  return 0;
}
