// The figure requests the figure tests read: the worked example of every capability, and the
// hardest inputs the capabilities accept (degree-8 polynomials, 6 x 6 matrices, numbers near
// 1e+300 and 1e-300, sweeps of monic polynomials). Both the SVG and the raster tests draw them.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "embedded/model_document_json.h"
#include "json/reader.h"
#include "json/writer.h"

namespace ob::test {

// Every input travels as a JSON string, numbers and matrices included: {"R", "1"} becomes the text
// "1", not the number 1. Inputs are appended in the order given.
inline std::string figure_request(const std::string& key,
                                  const std::vector<std::pair<std::string, std::string>>& inputs) {
  json::Object members;
  for (const auto& [name, value] : inputs) members.emplace_back(name, json::Value::string(value));
  json::Object request;
  request.emplace_back("key", json::Value::string(key));
  request.emplace_back("inputs", json::Value::object(std::move(members)));
  request.emplace_back("target", json::Value());
  return json::write(json::Value::object(std::move(request)));
}

inline std::vector<std::string> worked_example_requests() {
  std::vector<std::string> requests;
  // The document stays in a named local because the loop below walks references into it; chaining
  // the calls on a temporary could leave them dangling.
  const json::Value document = json::read(model_document_json()).value();
  for (const auto& [key, cap] : document.find("caps")->members()) {
    std::vector<std::pair<std::string, std::string>> inputs;
    // Each example member must be an array whose first item is a string. Only that item is sent;
    // the lookups are dereferenced unchecked, so each capability needs an example.
    for (const auto& [name, pair] : cap.find("example")->members())
      inputs.emplace_back(name, pair.items()[0].as_string());
    requests.push_back(figure_request(key, inputs));
  }
  return requests;
}

inline constexpr const char* kIdentity6 =
    "1 0 0 0 0 0; 0 1 0 0 0 0; 0 0 1 0 0 0; 0 0 0 1 0 0; 0 0 0 0 1 0; 0 0 0 0 0 1";
// Ones above the diagonal make each state the derivative of the one before. With B = (0, 0, 0, 0,
// 0, 1), the columns B, AB, ..., A^5 B are the unit vectors from last to first, so the pair is
// controllable.
inline constexpr const char* kChain6 =
    "0 1 0 0 0 0; 0 0 1 0 0 0; 0 0 0 1 0 0; 0 0 0 0 1 0; 0 0 0 0 0 1; 0 0 0 0 0 0";
// Upper triangular, so its eigenvalues are the diagonal, -1 to -6: all negative, which gives the
// Lyapunov equation a unique solution.
inline constexpr const char* kStable6 =
    "-1 1 0 0 0 0; 0 -2 1 0 0 0; 0 0 -3 1 0 0; 0 0 0 -4 1 0; 0 0 0 0 -5 1; 0 0 0 0 0 -6";
inline constexpr const char* kDegree8 = "1, 5464.5, 22400, 1.5e5, 3e5, 1e4, 2.5e5, 7e3, 3e2";
// The coefficients of (s + 1)^8: one root at -1, eight times over. Such a root is ill-conditioned:
// a relative error of 1e-16 in a coefficient can move it by about 1e-16^(1/8) = 0.01.
inline constexpr const char* kStableDegree8 = "1, 8, 28, 56, 70, 56, 28, 8, 1";

// Keys may repeat: ctrl_lqr comes twice, with R of 1 and 0.001. In the series connection, the
// numerators' roots -1 to -7 all cancel against den1, whose roots are -1 to -8.
inline std::vector<std::string> hard_input_requests() {
  // Several extremes combine to ordinary values, as tau * w = 1e-300 * 1e300 = 1; others leave the
  // range of a double, as the DC gain 1e300 / 1e-300 = 1e600.
  return {
      figure_request("ctrl_tf_to_ss", {{"num", "1"}, {"den", kDegree8}}),
      figure_request("ctrl_lqr", {{"A", kChain6}, {"B", "0, 0, 0, 0, 0, 1"}, {"Q", kIdentity6}, {"R", "1"}}),
      figure_request("ctrl_lyapunov", {{"A", kStable6}, {"Q", kIdentity6}}),
      figure_request("ctrl_controllability", {{"A", kChain6}, {"B", "0, 0, 0, 0, 0, 1"}}),
      figure_request("ctrl_state_transition", {{"A", kStable6}, {"t", "2"}}),
      figure_request("ctrl_pole_stability", {{"den", kStableDegree8}}),
      figure_request("ctrl_routh_hurwitz", {{"coefficients", kDegree8}}),
      figure_request("ctrl_step_response", {{"num", "1"}, {"den", kStableDegree8}, {"t", "3"}}),
      figure_request("ctrl_stability_margins", {{"num", "100"}, {"den", kStableDegree8}}),
      figure_request("ctrl_poles_zeros", {{"num", "1, 2, 3, 4, 5, 6, 7, 8, 9"}, {"den", kDegree8}}),
      figure_request("ctrl_second_order_step", {{"zeta", "0.5"}, {"wn", "20000"}, {"t", "0.0001"}}),
      figure_request("ctrl_first_order_freq", {{"K", "1e300"}, {"tau", "1e-300"}, {"w", "1e300"}}),
      figure_request("ctrl_first_order_step", {{"K", "1e-300"}, {"tau", "1e300"}, {"t", "1e300"}}),
      figure_request("ctrl_dc_gain", {{"num", "1e300"}, {"den", "1, 1e-300"}}),
      figure_request("ctrl_percent_overshoot", {{"zeta", "1e-300"}}),
      figure_request("ctrl_mass_spring_damper", {{"m", "1e-300"}, {"c", "1e300"}, {"k", "1e300"}}),
      figure_request("ctrl_series_connection",
                     {{"num1", "1, 10, 35, 50, 24"},
                      {"den1", "1, 36, 546, 4536, 22449, 67284, 118124, 109584, 40320"},
                      {"num2", "1, 18, 107, 210"},
                      {"den2", "1, 22, 200.25, 999.25, 3102.75, 6511.75, 9386, 8217, 3060"}}),
      figure_request("ctrl_scalar_lqr", {{"a", "-1e100"}, {"b", "1e-100"}, {"q", "1"}, {"r", "1e300"}}),
      figure_request("ctrl_damping_from_overshoot", {{"OS", "1e-300"}}),
      figure_request("ctrl_lag_design", {{"beta", "1e6"}, {"w_c", "1"}}),
      figure_request("ctrl_tustin", {{"num", "1, 2"}, {"den", "1, 3, 5"}, {"T", "0.2"}}),
      figure_request("ctrl_bode_point", {{"num", "1"}, {"den", kDegree8}, {"w", "1e-3"}}),
      figure_request("ctrl_lqr",
                     {{"A", kChain6}, {"B", "0, 0, 0, 0, 0, 1"}, {"Q", kIdentity6}, {"R", "0.001"}}),
  };
}

}  // namespace ob::test
