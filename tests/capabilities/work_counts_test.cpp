// The work meter's step counts of the documented questions' inputs, solved end to end. The
// figures set a work limit around their sampling, so a rewrite of a body that changes how many
// runtime operations it runs changes what the figures draw: these counts must stay as they are.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "framework/model_record.h"
#include "json/writer.h"
#include "runtime/work_meter.h"
#include "solve_answers.h"

namespace work_counts_test {

using namespace ob::capability_tests;
using ob::json::Value;

struct Counted {
  const char* key;
  std::vector<std::uint64_t> steps;  // per documented input set, in the pack's order
};

// Counted with the bodies written as explicit runtime calls, before the formula layer. The
// certified roots of a polynomial charge the meter for their rounds and for FLINT's square-free
// factorisation, priced before each runs (the DC gains, poles and zeros, the PID loop's poles,
// the crossings of the Ziegler-Nichols plant), and so do the passes of the holds' and the step response's
// certified ring and the finisher's passes over the value at a complex point and over the Ziegler-Nichols
// plant's crossing, whose roots are found once to count the crossings and once for the digits shown of
// the table's gains, Ku and Pu, and over each exact result of the tuning rules and the other closed forms
// rounded once (the digits of each decided on the exact value), and the discretizations' coefficients, the
// PID loop's polynomial and the discrete step's exact recursion, priced by the bits of their numbers. The
// value at a point, the connections' products, the loops' polynomials in w, the Ziegler-Nichols table's
// gains and the substitutions are formed in exact fractions, which the meter does not count.
const Counted kCounted[] = {
    {"ctrl_backward_euler", {64, 64, 64, 64, 64, 64, 64, 64}},
    {"ctrl_c2d_foh", {388, 388, 436, 388, 436, 436, 468, 468}},
    {"ctrl_c2d_zoh", {422, 422, 438, 462, 1116, 1116, 1436, 1116}},
    {"ctrl_cohen_coon", {1651, 1651, 1651, 1651, 1003, 1003, 1003, 1003}},
    {"ctrl_dc_gain", {310, 310, 310, 310, 310, 310, 310}},
    {"ctrl_discrete_dc_gain", {98, 98, 98, 310, 310, 150, 310}},
    {"ctrl_discrete_pid", {985, 985, 985, 985, 985, 665, 665, 665, 985, 665}},
    {"ctrl_discrete_step", {49, 49, 49, 57, 57, 57, 57, 65, 57}},
    {"ctrl_feedback_connection", {30, 30, 30, 45, 45, 45, 45, 45}},
    {"ctrl_forward_euler", {64, 64, 64, 64, 86, 86, 86, 86}},
    {"ctrl_pade", {60, 60, 86, 86, 86, 112}},
    {"ctrl_parallel_connection", {47, 47, 47, 47, 47, 47, 47, 47, 47, 47}},
    {"ctrl_pi_pole_placement", {664, 664, 664, 664, 664, 664, 664, 664, 664, 664}},
    {"ctrl_pid_closed_loop", {333, 333, 333, 333, 333, 333, 333, 333, 333}},
    {"ctrl_pid_parallel_to_standard", {652, 652, 652, 652, 332, 332, 332, 652}},
    {"ctrl_pid_standard_to_parallel", {650, 650, 650, 650, 330, 330, 330, 650}},
    {"ctrl_poles_zeros", {374, 374, 170, 303, 303, 303}},
    {"ctrl_s_to_z_pole", {28, 28, 28, 28, 28, 28, 28, 28}},
    {"ctrl_series_connection", {42, 42, 42, 42, 42, 45, 45, 45, 45, 45}},
    {"ctrl_simc_pi", {983, 983, 983, 983, 985, 985, 985, 985, 985}},
    {"ctrl_step_response", {397, 397, 429, 429, 397, 397, 429, 429, 397}},
    {"ctrl_tf_evaluate", {1316, 1316, 1316, 1316, 1316, 1318, 1318, 1318, 1318, 1318}},
    {"ctrl_tustin", {66, 66, 66, 66, 88, 88, 88, 160}},
    {"ctrl_tustin_prewarp", {102, 102, 102, 102, 102, 102, 102, 102, 102, 102}},
    {"ctrl_z_to_s_pole", {26, 26, 24, 26, 24, 24, 24, 24}},
    {"ctrl_zn_from_plant", {1639, 1639, 1639, 1639, 1639, 1639}},
    {"ctrl_zn_reaction", {1627, 1627, 1627, 1627, 985, 985, 985, 985}},
    {"ctrl_zn_ultimate", {1609, 1609, 1609, 969, 969, 969}},
    {"ctrl_zoh_first_order", {16, 16, 16, 16, 16, 16, 16, 16}},
};

// The input sets of a capability's documented forms: each solved form's inputs, then its checks'.
std::vector<std::string> documented_inputs(const std::string& key) {
  std::vector<std::string> inputs;
  for (const Value& form : ob::control::model().forms) {
    const Value* form_key = form.find("key");
    const Value* form_inputs = form.find("inputs");
    if (form_key == nullptr || !form_key->is_string() || form_key->as_string() != key ||
        form_inputs == nullptr) {
      continue;
    }
    inputs.push_back(ob::json::write(*form_inputs));
    if (const Value* checks = form.find("checks")) {
      for (const Value& check : checks->items()) inputs.push_back(ob::json::write(*check.find("inputs")));
    }
  }
  return inputs;
}

std::string listed(const std::vector<std::uint64_t>& steps) {
  std::string text;
  for (std::uint64_t n : steps) text += (text.empty() ? "" : ", ") + std::to_string(n);
  return "{" + text + "}";
}

TEST(WorkCounts, DocumentedInputsTakeTheirCountedSteps) {
  for (const Counted& counted : kCounted) {
    std::vector<std::uint64_t> steps;
    for (const std::string& inputs : documented_inputs(counted.key)) {
      const std::uint64_t before = ob::rt::work_meter().steps;
      solve(counted.key, inputs);
      steps.push_back(ob::rt::work_meter().steps - before);
    }
    EXPECT_FALSE(steps.empty()) << counted.key;
    EXPECT_EQ(steps, counted.steps) << "{\"" << counted.key << "\", " << listed(steps) << "},";
  }
}

}  // namespace work_counts_test
