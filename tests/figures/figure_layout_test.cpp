// Every figure an engineer can read: over the worked example of every capability and over the
// largest inputs the capabilities accept, no text leaves the canvas or runs into another, no two
// figures of one answer share a title, and no plane figure draws a list of roots or coefficients
// as one vector.

#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "core/solve_json.h"
#include "embedded/model_document_json.h"
#include "figure_fixture.h"
#include "figures/figure_entry.h"
#include "figures/sampling/figure_clock.h"
#include "framework/model_record.h"
#include "json/reader.h"
#include "json/writer.h"
#include "text_layout.h"

namespace ob::figures {
namespace {

std::string request_of(const std::string& key,
                       const std::vector<std::pair<std::string, std::string>>& inputs) {
  json::Object members;
  for (const auto& [name, value] : inputs) members.emplace_back(name, json::Value::string(value));
  json::Object request;
  request.emplace_back("key", json::Value::string(key));
  request.emplace_back("inputs", json::Value::object(std::move(members)));
  request.emplace_back("target", json::Value());
  return json::write(json::Value::object(std::move(request)));
}

std::vector<std::string> worked_example_requests() {
  std::vector<std::string> requests;
  const json::Value document = json::read(model_document_json()).value();
  for (const auto& [key, cap] : document.find("caps")->members()) {
    std::vector<std::pair<std::string, std::string>> inputs;
    for (const auto& [name, pair] : cap.find("example")->members())
      inputs.emplace_back(name, pair.items()[0].as_string());
    requests.push_back(request_of(key, inputs));
  }
  return requests;
}

const char* const kIdentity6 = "1 0 0 0 0 0; 0 1 0 0 0 0; 0 0 1 0 0 0; 0 0 0 1 0 0; 0 0 0 0 1 0; 0 0 0 0 0 1";
const char* const kChain6 = "0 1 0 0 0 0; 0 0 1 0 0 0; 0 0 0 1 0 0; 0 0 0 0 1 0; 0 0 0 0 0 1; 0 0 0 0 0 0";
const char* const kStable6 =
    "-1 1 0 0 0 0; 0 -2 1 0 0 0; 0 0 -3 1 0 0; 0 0 0 -4 1 0; 0 0 0 0 -5 1; 0 0 0 0 0 -6";
const char* const kDegree8 = "1, 5464.5, 22400, 1.5e5, 3e5, 1e4, 2.5e5, 7e3, 3e2";
const char* const kStableDegree8 = "1, 8, 28, 56, 70, 56, 28, 8, 1";

// The largest inputs the capabilities accept: degree-8 polynomials, 6 x 6 matrices, numbers near
// 1e+300 and 1e-300.
std::vector<std::string> largest_input_requests() {
  return {
      request_of("ctrl_tf_to_ss", {{"num", "1"}, {"den", kDegree8}}),
      request_of("ctrl_lqr", {{"A", kChain6}, {"B", "0, 0, 0, 0, 0, 1"}, {"Q", kIdentity6}, {"R", "1"}}),
      request_of("ctrl_lyapunov", {{"A", kStable6}, {"Q", kIdentity6}}),
      request_of("ctrl_controllability", {{"A", kChain6}, {"B", "0, 0, 0, 0, 0, 1"}}),
      request_of("ctrl_state_transition", {{"A", kStable6}, {"t", "2"}}),
      request_of("ctrl_pole_stability", {{"den", kStableDegree8}}),
      request_of("ctrl_routh_hurwitz", {{"coefficients", kDegree8}}),
      request_of("ctrl_step_response", {{"num", "1"}, {"den", kStableDegree8}, {"t", "3"}}),
      request_of("ctrl_stability_margins", {{"num", "100"}, {"den", kStableDegree8}}),
      request_of("ctrl_poles_zeros", {{"num", "1, 2, 3, 4, 5, 6, 7, 8, 9"}, {"den", kDegree8}}),
      request_of("ctrl_second_order_step", {{"zeta", "0.5"}, {"wn", "20000"}, {"t", "0.0001"}}),
      request_of("ctrl_first_order_freq", {{"K", "1e300"}, {"tau", "1e-300"}, {"w", "1e300"}}),
      request_of("ctrl_first_order_step", {{"K", "1e-300"}, {"tau", "1e300"}, {"t", "1e300"}}),
      request_of("ctrl_dc_gain", {{"num", "1e300"}, {"den", "1, 1e-300"}}),
      request_of("ctrl_percent_overshoot", {{"zeta", "1e-300"}}),
      request_of("ctrl_mass_spring_damper", {{"m", "1e-300"}, {"c", "1e300"}, {"k", "1e300"}}),
  };
}

// The vector names a plane figure lists in its caption ("name = (x, y)").
std::vector<std::string> plane_vector_names(const std::string& caption) {
  std::vector<std::string> names;
  const std::regex listed(R"(([A-Za-z_][A-Za-z_0-9]*) = \()");
  for (auto it = std::sregex_iterator(caption.begin(), caption.end(), listed); it != std::sregex_iterator();
       ++it) {
    names.push_back((*it)[1]);
  }
  return names;
}

class FigureLayout : public testing::Test {
 protected:
  // The window's processor-time budget would make the figures depend on machine load.
  ScopedFigureClock clock_{[]() -> std::uint64_t { return 5'000'000; }};
};

TEST_F(FigureLayout, EveryFigureKeepsItsTextsApartAndOnTheCanvas) {
  std::vector<std::string> requests = worked_example_requests();
  ASSERT_EQ(requests.size(), 97u);
  for (const std::string& request : largest_input_requests()) requests.push_back(request);
  // The lists of roots and polynomial coefficients of this model, by the symbols it gives them.
  const std::set<std::string> lists = {
      "num",          "den",         "numz",   "denz",  "poles",      "zeros",       "char_poly",
      "coefficients", "alpha",       "num_g",  "den_g", "num1",       "den1",        "num2",
      "den2",         "eigenvalues", "points", "gains", "angles_deg", "first_column"};
  for (const std::string& request : requests) {
    core::engine_solve_json(control::model(), request);
    const FigureList figures = test::parsed_figures(figure_entry(control::model, request));
    std::set<std::string> titles;
    for (const FigureRecord& figure : figures) {
      for (const std::string& fault : test::text_layout_faults(figure.svg))
        ADD_FAILURE() << figure.slug << ": " << fault;
      EXPECT_TRUE(titles.insert(figure.title).second)
          << figure.slug << " repeats the title \"" << figure.title << "\"";
      if (figure.title != "The vectors in the plane") continue;
      for (const std::string& name : plane_vector_names(figure.caption)) {
        EXPECT_FALSE(lists.count(name)) << figure.slug << " draws the list " << name << " as a vector";
      }
    }
  }
}

}  // namespace
}  // namespace ob::figures
