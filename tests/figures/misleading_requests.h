// Requests whose figures once misled an engineer: labels cut inside a number, two breakaway
// points drawn as one, unrelated lists drawn as a curve, offset axes, unlabelled bars, a fast
// step between samples, integer counts joined by slopes, one category in two colours and
// vector labels printed over each other, and three spellings of an exponent in one figure
// ("1e+300", "2e301", "6.592e+300"), a turned "Z" that read as "N", a marked "q0 = 50002" that its
// caption wrote "5e4", tick labels "-53.84" and "-53.82" on ticks -53.835 and -53.825; an undamped
// pole drawn as a finite spike of 2.8e13, captions that named a height where the line grows without
// bound, a stretch inside the plot that only the user's mark lay in, "reaching 1" on an axis offset
// to 0.9999994, and titles "det_Wc" and "Closed-loop characteristic polynom…"; a pole shared by two
// gain entries named for one, a logarithmic axis that flattened the user's region, a title that
// kept a meaning's clause after ";". The figure tests draw them beside the worked examples and the
// hardest inputs.
#pragma once

#include <string>
#include <vector>

#include "figure_requests.h"

namespace ob::figures::test {

inline std::vector<std::string> misleading_requests() {
  using ob::test::figure_request;
  return {
      figure_request("ctrl_routh_hurwitz", {{"coefficients", "1, 0.9042169856929884, 0.25, 0.001"}}),
      figure_request("ctrl_first_order_specs", {{"K", "-3620.09"}, {"tau", "150000"}}),
      figure_request("ctrl_rise_time_second", {{"zeta", "0.5"}, {"wn", "1e-300"}}),
      figure_request("ctrl_routh_hurwitz",
                     {{"coefficients", "1, 2, 3e5, 4, 5e10, 6, 7, 8, 9, 1e11, 11, 12"}}),
      figure_request("ctrl_tustin",
                     {{"num", "1"}, {"den", "1, 1e6, 1e9, 1e11, 1e12, 1e12, 1e11, 1e9"}, {"T", "0.001"}}),
      figure_request("ctrl_breakaway_points", {{"num", "1, 3"}, {"den", "1, 1, 0"}}),
      figure_request("ctrl_damping_from_overshoot", {{"OS", "2.2e-302"}}),
      figure_request(
          "ctrl_stability_margins",
          {{"num", "-0.06541"},
           {"den", "1.0, 4.38e-05, 0.1015, 5.639e-06, 0.09182, 11860.0, 4.734e-05, 0.0005742, 3.539e-05"}}),
      figure_request("ctrl_lqr", {{"A", "0 1 0 0; 0 0 1 0; 0 0 0 1; -24 -50 -35 -10"},
                                  {"B", "0, 0, 0, 1"},
                                  {"Q", "1 0 0 0; 0 1 0 0; 0 0 1 0; 0 0 0 1"},
                                  {"R", "1"}}),
      figure_request("ctrl_routh_hurwitz",
                     {{"coefficients", "1.0, 0.0644995871, 0.0121710987, 0.00078444926"}}),
      figure_request("ctrl_ss_response", {{"A", "4.57e-300 -3.3018e-299; 2.4635e-300 -1.6652e-300"},
                                          {"B", "276.1, 1.088"},
                                          {"t", "1e298"},
                                          {"x0", "0.332, 0.0361"},
                                          {"u", "-1.5"}}),
      figure_request("ctrl_routh_hurwitz", {{"coefficients", "1, 6.592e300, 1e300, 2e301"}}),
      figure_request("ctrl_nyquist", {{"num", "1"}, {"den", "1, 2, 1"}}),
      figure_request("ctrl_ss_eigenvalues", {{"A", "1e-298 2e-298; -3e-298 4.5e-298"}}),
      figure_request("ctrl_ss_eigenvalues", {{"A", "-1.2e-298 3e-299; 7e-299 -4.1e-298"}}),
      figure_request("ctrl_parallel_connection",
                     {{"num1", "0.5, 2, 3"}, {"den1", "1, 10, 30"}, {"num2", "1, 1"}, {"den2", "1, 20"}}),
      figure_request("ctrl_discrete_pid", {{"Kp", "2"}, {"Ki", "1"}, {"Kd", "0.5"}, {"T", "1e-5"}}),
      figure_request("ctrl_scalar_lqr", {{"a", "26.91"}, {"b", "-1"}, {"q", "102"}, {"r", "460"}}),
      figure_request("ctrl_bode_point", {{"num", "1440000"}, {"den", "1, 0, 1440000"}, {"w", "1080"}}),
      figure_request("ctrl_discrete_dc_gain", {{"num", "0.278"}, {"den", "1, -0.826, 0"}}),
      figure_request("ctrl_hinf_norm", {{"num", "1"}, {"den", "1, 1, 1, 0.8"}}),
      figure_request("ctrl_sensitivity_peak", {{"num", "0.8"}, {"den", "1, 1, 1, 0"}}),
      figure_request("ctrl_peak_time", {{"zeta", "0.9"}, {"wn", "1"}}),
      figure_request("ctrl_discrete_step", {{"numz", "6.51718e-07"},
                                            {"denz", "1, -2.97398996, 2.94820542, -0.974214811"},
                                            {"k", "449"},
                                            {"A", "22.7"}}),
      figure_request("ctrl_second_order_step", {{"zeta", "1"}, {"wn", "1"}, {"t", "45"}, {"K", "1"}}),
      figure_request("ctrl_controllability", {{"A", "0 1; -2 -3"}, {"B", "0, 1"}}),
      figure_request("ctrl_pid_closed_loop", {{"num", "1"}, {"den", "1, 1"}, {"Kp", "3"}, {"Ki", "2"}}),
      figure_request("ctrl_ackermann",
                     {{"A", "0 1; -1.05033 -2.73175"}, {"B", "0, 1"}, {"alpha", "1, 3.77465, 19.9651"}}),
      figure_request("ctrl_discrete_step",
                     {{"numz", "0.0025"}, {"denz", "1, -1.9972, 0.9997"}, {"k", "120"}}),
      figure_request("ctrl_zn_ultimate", {{"Ku", "8"}, {"Pu", "3"}, {"controller", "pi"}}),
  };
}

}  // namespace ob::figures::test
