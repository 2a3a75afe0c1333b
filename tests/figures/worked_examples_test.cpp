// The figure entry over every capability's worked example of the built-in model: no crash, at
// least one figure each, and every document well-formed with the one style sheet. The figures'
// time window runs on this thread's processor time (stretched under the sanitizers), so a busy
// machine does not use it up before the first figure.

#include <gtest/gtest.h>

#include <chrono>

#include "core/solve_json.h"
#include "embedded/model_document_json.h"
#include "figure_fixture.h"
#include "figures/figure_entry.h"
#include "figures/sampling/figure_clock.h"
#include "framework/model_record.h"
#include "json/reader.h"
#include "json/writer.h"
#include "robustness_dice.h"
#include "thread_cpu_clock.h"
#include "xml_check.h"

namespace ob::figures {
namespace {

// The solve request of a worked example, as the desktop writes it: value, a blank and the unit.
std::string example_request(const std::string& key, const json::Value& example) {
  json::Object inputs;
  for (const auto& [name, pair] : example.members()) {
    std::string value = pair.items()[0].as_string();
    const std::string& unit = pair.items()[1].as_string();
    if (!unit.empty()) value += " " + unit;
    inputs.emplace_back(name, json::Value::string(value));
  }
  json::Object request;
  request.emplace_back("key", json::Value::string(key));
  request.emplace_back("inputs", json::Value::object(std::move(inputs)));
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
// GCC 12 reads the moved null value's variant storage as uninitialised, though a null holds
// nothing to read: a false positive of its inlined variant move.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
  request.emplace_back("target", json::Value());
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
  return json::write(json::Value::object(std::move(request)));
}

std::uint64_t processor_clock() {
  const auto used = ob::testing::ThreadCpuClock::now().time_since_epoch();
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(used).count()) /
         ob::testing::kTimeBoundFactor;
}

TEST(FigureWorkedExamples, EveryCapabilityDrawsWellFormedFigures) {
  ScopedFigureClock clock(processor_clock);
  const json::Value document = json::read(model_document_json()).value();
  std::size_t capabilities = 0;
  for (const auto& [key, cap] : document.find("caps")->members()) {
    ++capabilities;
    const std::string request = example_request(key, *cap.find("example"));
    core::engine_solve_json(control::model(), request);
    const FigureList figures = test::parsed_figures(figure_entry(control::model, request));
    EXPECT_FALSE(figures.empty()) << key;
    EXPECT_LE(figures.size(), kMostFigures) << key;
    for (std::size_t i = 0; i < figures.size(); ++i) {
      std::string slug = key;
      std::replace(slug.begin(), slug.end(), '_', '-');
      EXPECT_EQ(figures[i].slug, slug + "-live-" + std::to_string(i + 1));
      EXPECT_EQ(ob::test::xml_fault(figures[i].svg), "") << key << ": " << figures[i].svg;
      EXPECT_NE(figures[i].svg.find("<style>.obp-g{"), std::string::npos) << key;  // the frame's style sheet
      EXPECT_FALSE(figures[i].title.empty()) << key;
    }
  }
  EXPECT_EQ(capabilities, 97u);
}

}  // namespace
}  // namespace ob::figures
